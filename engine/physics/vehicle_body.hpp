#pragma once
// The wheels of a car: a raycast vehicle riding on the car's dynamic RigidBody. Each wheel casts a
// ray from its mount straight down the car's local y axis, as far as its spring's rest length and
// travel plus its radius reach; where the ray meets a solid collider (not a trigger, not the car
// itself, on a layer the car meets) the wheel stands on it. A standing wheel's spring and damper push
// the body up, and its tyre pushes along the ground: the engine force forwards, the brake against the
// roll, and sideways against sliding, all within the tyre's grip (friction x the wheel's load). The
// front wheels turn by their steering angle. The tyres' pull along the car (engine and brakes) acts
// as if at the height of the body's centre of mass, so it does not pitch the car onto one axle's
// tyres: the car brakes and accelerates at the asked rate as long as the tyres grip. A wheel that meets nothing hangs
// at full stretch and pushes nothing: a car off a ramp flies.
//
// The wheels act only while the body takes part in the physics world and is dynamic; a kinematic
// body carries them along without any force. The wheel settings are read when the VehicleBody is
// made.
#include <memory>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/vehicle_settings.hpp"

namespace engine {

// Where one wheel is, in the world.
struct WheelPose {
    Vec3 position{};         // the wheel's centre
    Quat rotation{};         // the car's, turned by the steering angle and the wheel's roll
    bool grounded = false;   // whether the wheel stands on something
    float springLength = 0;  // metres from the mount to the centre now
};

class VehicleBody {
public:
    VehicleBody(RigidBody& chassis, std::vector<WheelSettings> wheels);
    ~VehicleBody();
    VehicleBody(const VehicleBody&) = delete;
    VehicleBody& operator=(const VehicleBody&) = delete;

    int wheelCount() const;
    const WheelSettings& settings(int wheel) const;
    // The controls of one wheel from the next physics step on: the engine force in newtons (negative
    // drives backwards), the brake force in newtons (0 or more), the steering angle in degrees
    // (positive to the right).
    void setControls(int wheel, float engineForce, float brakeForce, float steerDegrees);
    // The wheel as the last step left it; before the first step, hanging at rest length.
    WheelPose pose(int wheel) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine
