#pragma once
// The settings of a car's wheels and of the car as a whole (vehicle_body.hpp), each field with its
// unit. The defaults written here are the only ones: scene files, the car controller and the
// vehicle body all start from these structs.
#include <vector>

#include "engine/base/math.hpp"

namespace engine {

// One wheel: a spring and damper from its mount down to the wheel's centre, and a tyre.
struct WheelSettings {
    Vec3 mount{};                       // metres, car's local space: where the spring meets the body
    bool front = false;                 // front axle: steers, driven by front- and all-wheel drive
    float radius = 0.35f;               // metres
    float suspensionRestLength = 0.4f;  // metres from the mount to the wheel's centre without load
    float suspensionTravel = 0.3f;      // metres the spring may compress or stretch from its rest length
    float suspensionStiffness = 20;     // newtons per metre per kilogram of the car (1/s^2)
    float suspensionDamping = 2.5f;     // newton-seconds per metre per kilogram of the car (1/s)
    float friction = 4;                 // tyre grip: the largest ground force as a share of the wheel's load
    float rollInfluence = 0.1f;         // share of the sideways tyre force that rolls the body (0 .. 1)
};

// The car as a whole: where its four standard wheels sit.
struct VehicleSettings {
    float wheelBase = 2.6f;   // metres between the front and rear axles, centred on the origin
    float trackWidth = 1.6f;  // metres between the left and right wheels
    // Metres above the car's origin where the springs are mounted: with the standard wheels evenly
    // loaded under 9.81 m/s^2 the springs sag g / (4 x stiffness), 0.1226 m, and the origin rests at
    // the ground.
    float wheelMountHeight = 0.627375f;
};

// Four wheels laid out by `vehicle`, each with `wheel`'s settings: front left, front right, rear left,
// rear right (the car faces +z, +x is its right).
std::vector<WheelSettings> standardWheels(const VehicleSettings& vehicle, const WheelSettings& wheel);

}  // namespace engine
