#pragma once
// The player's car: a dynamic RigidBody on four (or more) wheels with springs and tyres
// (engine/physics/vehicle_body.hpp), with an engine, a gearbox, lights, indicators and a fuel tank.
// Speeds are km/h, angles degrees, times game seconds; the car faces its local +z, y up.
//
// Wheels. `wheels` lists them (mount points in the car's local space); when it is empty the car has
// the four standard wheels of its VehicleSettings, each with `wheel`'s settings. The list is read when
// the car is enabled on an object that already has its RigidBody (as a scene file builds it), so a
// car placed on the ground stands there from its first physics step; otherwise when it first drives. The i-th object of
// `wheelObjects` is put where the i-th wheel is every frame, turned by its steering and its roll, so rims turn. The
// car's mass is its RigidBody's; the forces below scale with it, so a car's handling does not depend on its weight.
//
// Driving. Every frame with game time passing, while the car's RigidBody is dynamic (not kinematic):
//   - `speed` reads the body's velocity along the car's forward axis (negative is backwards), 0
//     below 0.1 km/h, where the car stands and only rocks on its springs; a value set by code is
//     given to the body instead, along that axis;
//   - with `canControl` off the car holds on all its brakes (full brake force), with no drive and
//     no steering change; otherwise:
//   - the steering angle of the front wheels follows `steerInput` (-1 full left .. 1 full right) at
//     `steerSpeed`, up to a largest angle that shrinks with speed (the handling preset says how much);
//   - while the engine runs, the gearbox is in gear, no gear change is under way and the drive pedal
//     (`throttleInput`) is pressed, the engine drives the wheels the drive type names (front, rear or
//     all) with a force giving `acceleration` from a standstill, half of it at top speed, and less as
//     the speed nears the top speed of the direction (`maxSpeed` forwards, `maxReverseSpeed`
//     backwards), none at it: the car reaches its top speed and no more;
//   - `brakeInput` brakes every wheel at up to `brakeDeceleration`, `handbrakeInput` the rear wheels
//     at up to `handbrakeDeceleration`; without drive the wheels roll against `rollingDrag`; above the
//     top speed of its direction (a lower top speed set while faster, downhill) the car brakes at
//     `brakeDeceleration` down to it. The tyres' grip caps every force, so a hard brake may skid.
// Everything else is the physics world's: gravity, the springs, turning through the steered wheels,
// hitting walls and other bodies, flying off ramps. The body takes part in trigger contacts as any
// body does. A kinematic body holds the car where the game puts it, with its speed as it is; the
// wheels then hang at rest length and the car keeps its speed.
// Gearbox. `currentGear` is -1 for reverse and 0 .. gearCount-1 for the forward gears. In drive
// the forward gear follows the speed: each gear covers an equal share of `maxSpeed`. changeGear(g)
// starts the gear-change routine: for `gearShiftingDelay` seconds `changingGear` is set and the engine
// does not drive, then the gear becomes reverse (g < 0) or drive (g >= 0, starting in first). With
// `semiAutomaticGear` off the gearbox is automatic: braking at a standstill (below 1 km/h) selects
// reverse, where the brake pedal drives backwards and the gas pedal brakes; gas at a standstill
// selects drive again. With it on, only changeGear changes the direction, gas always drives and
// the brake always brakes. `neutralGear` disconnects the engine (the car coasts, the engine revs).
//
// Engine. Off, it turns at 0 rpm and does not drive. Running, in neutral or during a gear change
// it turns at idle plus the throttle's share of the range; in gear at idle plus the share of the
// current gear's top speed that the car is going (reverse: share of `maxReverseSpeed`).
//
// Fuel. While `useFuelConsumption` is set, every step lowers the tank by
// (rpm / 10000) x `fuelConsumptionRate` x step seconds, kept within [0, `fuelTankCapacity`]; when the
// tank then reads 0.1 or less, consumption is switched off, so it happens once per drain and the car
// never stalls for lack of fuel (the engine runs on whatever the tank says). fuelStop() sets the
// capacity and the tank to 1 and switches consumption off. Fuel is used even while the car is held
// (no control, kinematic) as long as the engine runs.
//
// Handling presets. Arcade: the car's own acceleration and braking, 35% of the largest steering
// angle left at top speed. Simulator: three quarters of the acceleration, 85% of the braking, 20% of
// the steering angle at top speed.
//
// Class-wide state of the kit: the handling preset that every car drives with (Arcade, the "fun"
// one, by default) and the active player vehicle (a handle: empty once that car is destroyed) that
// the pedals, the dashboard and the slow-start rule read.
#include <memory>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/vehicle_body.hpp"
#include "engine/physics/vehicle_settings.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"

namespace engine {

enum class DriveType { FrontWheels, RearWheels, AllWheels };
enum class HandlingPreset { Arcade, Simulator };

// Indicator states (`CarController::indicatorsOn`).
inline constexpr int kIndicatorsOff = 0;
inline constexpr int kIndicatorsRight = 1;
inline constexpr int kIndicatorsLeft = 2;
inline constexpr int kIndicatorsAll = 3;

// The fuel rule for one step: the new tank and whether consumption stays on.
struct FuelStep {
    float tank = 0;
    bool consumptionOn = false;
};
FuelStep consumeFuel(float tank, float capacity, float rpm, float rate, float stepSeconds);

class CarController : public Component, public VehicleSettings {
public:
    // Performance.
    float maxSpeed = 150;              // km/h forwards
    float maxReverseSpeed = 40;        // km/h backwards
    float acceleration = 20;           // km/h per second at full throttle from a standstill
    float brakeDeceleration = 60;      // km/h per second at full brake
    float handbrakeDeceleration = 40;  // km/h per second at full hand brake
    float rollingDrag = 5;             // km/h per second without drive
    float maxSteerAngle = 35;          // degrees at a standstill
    float steerSpeed = 150;            // degrees per second the steering angle turns
    // The driven wheels; all-wheel drive also gets a sixth more engine force.
    DriveType driveType = DriveType::RearWheels;

    // Wheels (see Wheels).
    WheelSettings wheel;                // each standard wheel
    std::vector<WheelSettings> wheels;  // the car's own wheels instead, when not empty
    std::vector<ObjectRef> wheelObjects;

    // Gearbox and engine.
    bool semiAutomaticGear = false;
    int gearCount = 5;               // forward gears
    float gearShiftingDelay = 0.3f;  // seconds without drive while a gear change runs
    int currentGear = 0;             // -1 reverse, 0 .. gearCount-1 forward
    bool neutralGear = false;
    float minEngineRpm = 800;  // idle
    float maxEngineRpm = 7000;
    bool engineRunning = true;

    // Lights.
    bool lowBeamHeadlightsOn = false;
    bool highBeamHeadlightsOn = false;
    int indicatorsOn = kIndicatorsOff;  // kIndicatorsOff .. kIndicatorsAll

    // Fuel.
    float fuelTankCapacity = 1;
    float fuelTank = 1;
    float fuelConsumptionRate = 0.1f;
    bool useFuelConsumption = false;

    // Control and state.
    bool canControl = true;
    float speed = 0;       // km/h along the car's forward axis; may be set (e.g. to 0)
    float steerAngle = 0;  // degrees of the front wheels, positive to the right

    // Inputs, fed every frame by the dashboard inputs (or by code).
    float throttleInput = 0;   // 0..1
    float brakeInput = 0;      // 0..1
    float steerInput = 0;      // -1..1
    float handbrakeInput = 0;  // 0..1

    // The RigidBody on the car's object; a scene-data error when there is none.
    RigidBody& rigidBody() const;
    float engineRpm() const;
    bool changingGear() const { return changingGear_; }
    // Metres per second in the world, along the car's forward axis.
    Vec3 velocity() const;
    // The car's wheels, once it has driven (nullptr before).
    const VehicleBody* vehicleBody() const { return vehicle_.get(); }

    void startEngine() { engineRunning = true; }
    void killEngine() { engineRunning = false; }
    // Starts the gear-change routine (see Gearbox). On an inactive car the gear is set at once.
    void changeGear(int gear);
    void fuelStop();
    void setSpeed(float kmh) { speed = kmh; }
    void clearInputs();

    static HandlingPreset handlingPreset() { return preset_; }
    static void setHandlingPreset(HandlingPreset preset) { preset_ = preset; }
    static Handle<CarController> activePlayerVehicle() { return activeVehicle_; }
    static void setActivePlayerVehicle(Handle<CarController> car) { activeVehicle_ = car; }

    void onDisabled() override;
    void onEnabled() override;
    void onUpdate() override;

private:
    Routine gearChange(int gear);
    void selectGear(int gear);
    void shiftAutomatically();
    void readSpeed(RigidBody& body);
    void drive(float dt);
    void hold();
    void mountWheels(RigidBody& body);
    void placeWheelObjects();
    float topSpeedOf(int gear) const;

    bool changingGear_ = false;
    int pendingGear_ = 0;
    RoutineHandle gearRoutine_;
    std::unique_ptr<VehicleBody> vehicle_;
    float lastSpeed_ = 0;  // `speed` as the car last wrote it, to tell a value set by code

    static inline HandlingPreset preset_ = HandlingPreset::Arcade;
    static inline Handle<CarController> activeVehicle_;
};

}  // namespace engine
