#include "engine/kits/vehicle/car_controller.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/errors.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/solid_collider.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"

namespace engine {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
constexpr float kKmhToMps = 1.0f / 3.6f;
constexpr float kStandstill = 1.0f;    // km/h below which the automatic gearbox may change direction
constexpr float kPedalPressed = 0.1f;  // a pedal counts as pressed above this
constexpr float kFuelReserve = 0.1f;

struct Handling {
    float acceleration;     // factor on the car's acceleration
    float braking;          // factor on its brake deceleration
    float steerAtTopSpeed;  // share of the largest steering angle left at top speed
    float maxTurnRate;      // degrees per second
};

Handling handlingOf(HandlingPreset preset) {
    switch (preset) {
    case HandlingPreset::Arcade: return {1.0f, 1.0f, 0.35f, 90.0f};
    case HandlingPreset::Simulator: return {0.75f, 0.85f, 0.2f, 60.0f};
    }
    return {1.0f, 1.0f, 0.35f, 90.0f};
}

float towards(float value, float target, float maxStep) {
    if (value < target) return std::min(value + maxStep, target);
    return std::max(value - maxStep, target);
}

}  // namespace

FuelStep consumeFuel(float tank, float capacity, float rpm, float rate, float stepSeconds) {
    const float next = std::clamp(tank - (rpm / 10000.0f) * rate * stepSeconds, 0.0f, std::max(capacity, 0.0f));
    return {next, next > kFuelReserve};
}

RigidBody& CarController::rigidBody() const {
    RigidBody* body = object().getComponent<RigidBody>();
    if (!body) throw SceneDataError("the car " + object().name() + " has no RigidBody");
    return *body;
}

float CarController::topSpeedOf(int gear) const {
    if (gear < 0) return maxReverseSpeed;
    const int gears = std::max(gearCount, 1);
    return maxSpeed * static_cast<float>(std::clamp(gear, 0, gears - 1) + 1) / static_cast<float>(gears);
}

float CarController::engineRpm() const {
    if (!engineRunning) return 0;
    const float range = maxEngineRpm - minEngineRpm;
    if (neutralGear || changingGear_) return minEngineRpm + range * clamp01(throttleInput);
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
    stopRoutine(gearRoutine_);
    pendingGear_ = gear;
    gearRoutine_ = startRoutine(gearChange(gear));
}

Routine CarController::gearChange(int gear) {
    changingGear_ = true;
    co_await WaitSeconds{gearShiftingDelay};
    selectGear(gear);
}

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

void CarController::onUpdate() {
    const float dt = world().time().deltaTime;
    if (dt <= 0) return;
    if (useFuelConsumption) {
        const FuelStep step = consumeFuel(fuelTank, fuelTankCapacity, engineRpm(), fuelConsumptionRate, dt);
        fuelTank = step.tank;
        useFuelConsumption = step.consumptionOn;
    }
    const RigidBody* body = object().getComponent<RigidBody>();
    if (!canControl || (body && body->isKinematic)) return;
    shiftAutomatically();
    integrate(dt);
}

void CarController::shiftAutomatically() {
    if (changingGear_) return;
    if (currentGear >= 0) {
        const int gears = std::max(gearCount, 1);
        const float band = maxSpeed / static_cast<float>(gears);
        const int byspeed = band > 0 ? static_cast<int>(std::abs(speed) / band) : 0;
        currentGear = std::clamp(byspeed, 0, gears - 1);
    }
    if (semiAutomaticGear || std::abs(speed) >= kStandstill) return;
    const bool gas = throttleInput > kPedalPressed, brake = brakeInput > kPedalPressed;
    if (currentGear >= 0 && brake && !gas)
        changeGear(-1);
    else if (currentGear < 0 && gas && !brake)
        changeGear(0);
}

void CarController::integrate(float dt) {
    const Handling handling = handlingOf(preset_);
    const float direction = currentGear < 0 ? -1.0f : 1.0f;

    float drivePedal = clamp01(throttleInput), brakePedal = clamp01(brakeInput);
    if (!semiAutomaticGear && currentGear < 0) std::swap(drivePedal, brakePedal);
    const float handbrake = clamp01(handbrakeInput);
    const bool driving = engineRunning && !neutralGear && !changingGear_ && drivePedal > 0;

    // Speed in the selected direction: drive up to the top speed, then brakes and drag towards 0.
    const float top = std::max(direction > 0 ? maxSpeed : maxReverseSpeed, 0.0f);
    float along = speed * direction;
    if (driving && along < top) {
        const float driveFactor = driveType == DriveType::AllWheels ? 7.0f / 6.0f : 1.0f;
        const float falloff = 1.0f - 0.5f * clamp01(along / std::max(top, 1.0f));
        along = std::min(along + drivePedal * acceleration * handling.acceleration * driveFactor * falloff * dt, top);
    }
    if (along > top) along = std::max(top, along - brakeDeceleration * dt);
    const float resistance = brakePedal * brakeDeceleration * handling.braking + handbrake * handbrakeDeceleration +
                             (driving ? 0.0f : rollingDrag);
    speed = towards(along * direction, 0.0f, resistance * dt);

    // Steering and turning.
    const float speedShare = maxSpeed > 0 ? clamp01(std::abs(speed) / maxSpeed) : 0.0f;
    const float steerLimit = maxSteerAngle * lerp(1.0f, handling.steerAtTopSpeed, speedShare);
    steerAngle = towards(steerAngle, std::clamp(steerInput, -1.0f, 1.0f) * steerLimit, steerSpeed * dt);
    float turnRate = wheelBase > 0 ? speed * kKmhToMps * std::tan(steerAngle * kDegToRad) / wheelBase * kRadToDeg : 0;
    if (driveType == DriveType::FrontWheels) turnRate *= 0.9f;
    if (driveType == DriveType::RearWheels) turnRate *= 1.0f + 0.5f * handbrake;
    turnRate = std::clamp(turnRate, -handling.maxTurnRate, handling.maxTurnRate);

    Transform& t = transform();
    t.setRotation(Quat::angleAxis(turnRate * dt, {0, 1, 0}) * t.rotation());
    const Vec3 motion = velocity() * dt;
    Vec3 next = t.position() + motion;
    if (const Collider* collider = solidCollider(object())) {
        if (const auto corrected = world().system<Physics>().pushOut(*collider, next)) {
            const Vec3 push{corrected->x - next.x, 0, corrected->z - next.z};
            const float into = -dot(push.normalized(), motion.normalized());  // 1 head-on, 0 grazing
            if (into > 0) speed *= 1.0f - std::min(into, 1.0f);
            next = *corrected;
        }
    }
    t.setPosition(next);
}

}  // namespace engine
