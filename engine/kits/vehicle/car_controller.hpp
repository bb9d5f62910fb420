#pragma once
// The player's car: an arcade driving model on the ground plane (x, z; y up), with an engine, a
// gearbox, lights, indicators and a fuel tank. Speeds are km/h, angles degrees, times game seconds.
//
// Driving. Every frame with game time passing (the physics step runs once per frame, over the
// frame's game time), and only while `canControl` is set and the car's RigidBody is not kinematic:
//   - the steering angle follows `steerInput` (-1 full left .. 1 full right) at `steerSpeed`, up to a
//     largest angle that shrinks with speed (the handling preset says how much);
//   - the speed (signed: negative is backwards) gains from `throttleInput` in the selected direction
//     while the engine runs, the gearbox is in gear and no gear change is under way, and loses to
//     `brakeInput`, `handbrakeInput` and, with no drive, to rolling drag; it never passes the top
//     speed of its direction (`maxSpeed` forwards, `maxReverseSpeed` backwards) and drops back to it
//     when a lower top speed is set while faster;
//   - the car turns about y like a two-axle car with `wheelBase` (turn rate = speed x tan(steering
//     angle) / wheel base, capped by the preset), then moves along its forward axis;
//   - the car's first solid collider (not a trigger, on the car or below it) is pushed out of every
//     static collider through Physics::pushOut; the part of the speed that went into the obstacle is
//     lost, so a head-on hit stops the car against the obstacle's face.
// The car moves its own transform: it is the BodyDriver of its RigidBody, which the physics world
// then moves only with the transform; the body marks the car for trigger contacts and freezes it
// when kinematic.
// Otherwise (no control, kinematic body, no game time) the car stays where it is with its speed.
//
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
// angle left at top speed, turns of up to 90 degrees per second. Simulator: three quarters of the
// acceleration, 85% of the braking, 20% of the steering angle at top speed, up to 60 degrees per
// second.
//
// Class-wide state of the kit: the handling preset that every car drives with (Arcade, the "fun"
// one, by default) and the active player vehicle (a handle: empty once that car is destroyed) that
// the pedals, the dashboard and the slow-start rule read.
#include "engine/base/math.hpp"
#include "engine/physics/rigid_body.hpp"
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

class CarController : public Component, public BodyDriver {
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
    float wheelBase = 2.6f;            // metres
    // Front wheels: a tenth less turn rate; rear wheels: the hand brake swings the tail (up to half as
    // much turn rate again); all wheels: a sixth more acceleration.
    DriveType driveType = DriveType::RearWheels;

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
    float steerAngle = 0;  // degrees, positive to the right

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
    void onUpdate() override;

private:
    Routine gearChange(int gear);
    void selectGear(int gear);
    void shiftAutomatically();
    void integrate(float dt);
    float topSpeedOf(int gear) const;

    bool changingGear_ = false;
    int pendingGear_ = 0;
    RoutineHandle gearRoutine_;

    static inline HandlingPreset preset_ = HandlingPreset::Arcade;
    static inline Handle<CarController> activeVehicle_;
};

}  // namespace engine
