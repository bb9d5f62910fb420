/*
 * Drives a physics car from pedal and steering inputs. Each frame onUpdate() burns fuel, lets
 * readSpeed() match `speed` with the body, then runs shiftAutomatically() and drive(), or hold()
 * when control is off, and last places the wheel objects. Speeds stay in km/h and are converted
 * where they meet the body. The wheels must be mounted before the driving steps, because those
 * work through `vehicle_`.
 */
#include "engine/kits/vehicle/car_controller.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/errors.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"

namespace engine {
namespace {

constexpr float kKmhToMps = 1.0f / 3.6f;
constexpr float kStandstill = 1.0f;    // km/h below which the automatic gearbox may change direction
constexpr float kPedalPressed = 0.1f;  // a pedal counts as pressed above this
constexpr float kFuelReserve = 0.1f;
constexpr float kTopSpeedBand = 5.0f;  // km/h below the top speed over which the drive fades out
constexpr float kStanding = 0.1f;      // km/h below which the car reads as standing (it rocks on its springs)

struct Handling {
    float acceleration;     // factor on the car's acceleration
    float braking;          // factor on its brake deceleration
    float steerAtTopSpeed;  // share of the largest steering angle left at top speed
};

Handling handlingOf(HandlingPreset preset) {
    switch (preset) {
    case HandlingPreset::Arcade: return {1.0f, 1.0f, 0.35f};
    case HandlingPreset::Simulator: return {0.75f, 0.85f, 0.2f};
    }
    return {1.0f, 1.0f, 0.35f};
}

float towards(float value, float target, float maxStep) {
    if (value < target) return std::min(value + maxStep, target);
    return std::max(value - maxStep, target);
}

}  // namespace

// At 7000 rpm with rate 0.1, a 0.02 s step takes 0.7 * 0.1 * 0.02 = 0.0014 from the tank. The
// inner max keeps the upper bound at 0 or more, since std::clamp needs its bounds in order.
FuelStep consumeFuel(float tank, float capacity, float rpm, float rate, float stepSeconds) {
    const float next = std::clamp(tank - (rpm / 10000.0f) * rate * stepSeconds, 0.0f, std::max(capacity, 0.0f));
    return {next, next > kFuelReserve};
}

RigidBody& CarController::rigidBody() const {
    RigidBody* body = object().getComponent<RigidBody>();
    if (!body) throw SceneDataError("the car " + object().name() + " has no RigidBody");
    return *body;
}

// With 150 km/h and 5 gears, gear 1 tops out at 150 * 2 / 5 = 60. The clamp covers a `currentGear`
// left too high after `gearCount` was lowered.
float CarController::topSpeedOf(int gear) const {
    if (gear < 0) return maxReverseSpeed;
    const int gears = std::max(gearCount, 1);
    return maxSpeed * static_cast<float>(std::clamp(gear, 0, gears - 1) + 1) / static_cast<float>(gears);
}

float CarController::engineRpm() const {
    if (!engineRunning) return 0;
    const float range = maxEngineRpm - minEngineRpm;
    if (neutralGear || changingGear_) return minEngineRpm + range * clamp01(throttleInput);
    // In first gear with the defaults the top is 30 km/h, so 15 km/h gives 800 + 6200 * 0.5 = 3900
    // rpm.
    const float top = topSpeedOf(currentGear);
    return minEngineRpm + range * (top > 0 ? clamp01(std::abs(speed) / top) : 0.0f);
}

Vec3 CarController::velocity() const {
    Vec3 forward = transform().forward();
    forward.y = 0;
    return forward.normalized() * (speed * kKmhToMps);
}

void CarController::changeGear(int gear) {
    if (!isActiveAndEnabled()) {
        selectGear(gear);
        return;
    }
    // An earlier change still waiting must be stopped first, or it would select its gear in the
    // middle of this one. `pendingGear_` lets onDisabled() finish the change without the routine.
    stopRoutine(gearRoutine_);
    pendingGear_ = gear;
    gearRoutine_ = startRoutine(gearChange(gear));
}

Routine CarController::gearChange(int gear) {
    changingGear_ = true;
    co_await WaitSeconds{gearShiftingDelay};
    selectGear(gear);
}

// Only the sign of `gear` counts: 3 gives 0, and shiftAutomatically() then raises it to suit the
// speed.
void CarController::selectGear(int gear) {
    currentGear = gear < 0 ? -1 : 0;
    changingGear_ = false;
    gearRoutine_ = {};
}

void CarController::fuelStop() {
    fuelTankCapacity = 1;
    fuelTank = 1;
    useFuelConsumption = false;
}

void CarController::clearInputs() { throttleInput = brakeInput = steerInput = handbrakeInput = 0; }

void CarController::onDisabled() {
    // A routine stops with its object: a gear change cut short by switching the car off completes now.
    if (changingGear_ && !object().activeInHierarchy()) {
        stopRoutine(gearRoutine_);
        selectGear(pendingGear_);
    }
}

// Builds the wheels once; later edits to `wheels` or `wheel` do not rebuild them.
void CarController::mountWheels(RigidBody& body) {
    if (!vehicle_)
        vehicle_ = std::make_unique<VehicleBody>(body, wheels.empty() ? standardWheels(*this, wheel) : wheels);
}

void CarController::onEnabled() {
    if (RigidBody* body = object().getComponent<RigidBody>()) mountWheels(*body);
}

void CarController::onUpdate() {
    const float dt = world().time().deltaTime;
    if (dt <= 0) return;
    // Fuel comes before the body checks, so a car that is kinematic or has no body still uses it.
    if (useFuelConsumption) {
        const FuelStep step = consumeFuel(fuelTank, fuelTankCapacity, engineRpm(), fuelConsumptionRate, dt);
        fuelTank = step.tank;
        useFuelConsumption = step.consumptionOn;
    }
    RigidBody* body = object().getComponent<RigidBody>();
    if (!body) return;
    mountWheels(*body);
    if (body->simulated()) {
        // Must run first: the gear choice and the drive both work from the `speed` it updates.
        readSpeed(*body);
        if (canControl) {
            shiftAutomatically();
            drive(dt);
        } else {
            hold();
        }
    }
    placeWheelObjects();
}

void CarController::readSpeed(RigidBody& body) {
    const Vec3 forward = transform().forward();
    const float along = dot(body.velocity, forward);
    // A difference means code wrote `speed` since the last frame. Only the missing part along the
    // axis is added, so motion across it stays: at 20 m/s, setting 0 adds -20 along forward.
    if (speed != lastSpeed_)
        body.velocity += forward * (speed * kKmhToMps - along);
    else
        speed = std::abs(along) < kStanding * kKmhToMps ? 0.0f : along / kKmhToMps;
    lastSpeed_ = speed;
}

void CarController::shiftAutomatically() {
    if (changingGear_) return;
    if (currentGear >= 0) {
        const int gears = std::max(gearCount, 1);
        const float band = maxSpeed / static_cast<float>(gears);
        // Bands of 150 / 5 = 30 km/h put 75 km/h in gear 2; 150 gives 5, clamped to 4.
        const int byspeed = band > 0 ? static_cast<int>(std::abs(speed) / band) : 0;
        currentGear = std::clamp(byspeed, 0, gears - 1);
    }
    if (semiAutomaticGear || std::abs(speed) >= kStandstill) return;
    // Both pedals together select nothing, so the direction cannot flip back and forth at a
    // standstill.
    const bool gas = throttleInput > kPedalPressed, brake = brakeInput > kPedalPressed;
    if (currentGear >= 0 && brake && !gas)
        changeGear(-1);
    else if (currentGear < 0 && gas && !brake)
        changeGear(0);
}

void CarController::drive(float dt) {
    const Handling handling = handlingOf(preset_);
    const float direction = currentGear < 0 ? -1.0f : 1.0f;

    float drivePedal = clamp01(throttleInput), brakePedal = clamp01(brakeInput);
    if (!semiAutomaticGear && currentGear < 0) std::swap(drivePedal, brakePedal);
    const float handbrake = clamp01(handbrakeInput);
    const bool driving = engineRunning && !neutralGear && !changingGear_ && drivePedal > 0;

    // Accelerations in km/h per second, turned into forces on the whole car below.
    const float top = std::max(direction > 0 ? maxSpeed : maxReverseSpeed, 0.0f);
    // Positive when moving the way the gear points; a car rolling backwards in a forward gear has
    // a negative value and gets no falloff.
    const float along = speed * direction;
    float drive = 0;
    if (driving && along < top) {
        const float driveFactor = driveType == DriveType::AllWheels ? 7.0f / 6.0f : 1.0f;
        // At 75 of 150 km/h the falloff is 0.75 and `nearTop` is 1; at 148 `nearTop` drops to 0.4,
        // fading the force to nothing at the top.
        const float falloff = 1.0f - 0.5f * clamp01(along / std::max(top, 1.0f));
        const float nearTop = clamp01((top - along) / kTopSpeedBand);
        drive = drivePedal * acceleration * handling.acceleration * driveFactor * falloff * nearTop;
    }
    float braking = brakePedal * brakeDeceleration * handling.braking + (driving ? 0.0f : rollingDrag);
    if (along > top) braking = std::max(braking, brakeDeceleration);

    const float speedShare = maxSpeed > 0 ? clamp01(std::abs(speed) / maxSpeed) : 0.0f;
    const float steerLimit = maxSteerAngle * lerp(1.0f, handling.steerAtTopSpeed, speedShare);
    steerAngle = towards(steerAngle, std::clamp(steerInput, -1.0f, 1.0f) * steerLimit, steerSpeed * dt);

    const float newtonsPerKmhs = rigidBody().mass * kKmhToMps;
    // With rear drive the right-hand comparison is false, so the wheels with `front` false match.
    const auto isDriven = [this](const WheelSettings& w) {
        return driveType == DriveType::AllWheels || w.front == (driveType == DriveType::FrontWheels);
    };
    int driven = 0, rear = 0;
    const int count = vehicle_->wheelCount();
    for (int i = 0; i < count; ++i) {
        driven += isDriven(vehicle_->settings(i)) ? 1 : 0;
        rear += vehicle_->settings(i).front ? 0 : 1;
    }
    for (int i = 0; i < count; ++i) {
        const WheelSettings& w = vehicle_->settings(i);
        // `driven` is at least 1 whenever it divides, as this wheel was counted above; the same
        // holds for `rear` below. A 1200 kg car gaining 20 km/h per second needs 6667 N, or 3333 N
        // on each of two driven wheels.
        const float engine = isDriven(w) ? direction * drive * newtonsPerKmhs / static_cast<float>(driven) : 0.0f;
        float brake = braking * newtonsPerKmhs / static_cast<float>(count);
        if (!w.front) brake += handbrake * handbrakeDeceleration * newtonsPerKmhs / static_cast<float>(rear);
        vehicle_->setControls(i, engine, brake, w.front ? steerAngle : 0.0f);
    }
}

// Keeps the last steering angle, and brakes without the preset's factor.
void CarController::hold() {
    const float brake = brakeDeceleration * rigidBody().mass * kKmhToMps / static_cast<float>(vehicle_->wheelCount());
    for (int i = 0; i < vehicle_->wheelCount(); ++i)
        vehicle_->setControls(i, 0, brake, vehicle_->settings(i).front ? steerAngle : 0.0f);
}

void CarController::placeWheelObjects() {
    // The shorter list decides, so surplus wheels go without an object and surplus objects stay
    // put.
    const int count = std::min(vehicle_->wheelCount(), static_cast<int>(wheelObjects.size()));
    for (int i = 0; i < count; ++i) {
        SceneObject* o = wheelObjects[static_cast<std::size_t>(i)].get();
        if (!o) continue;
        const WheelPose pose = vehicle_->pose(i);
        o->transform().setPosition(pose.position);
        o->transform().setRotation(pose.rotation);
    }
}

}  // namespace engine
