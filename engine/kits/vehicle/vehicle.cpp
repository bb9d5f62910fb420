/*
 * Describes the vehicle kit to the reflection layer, so that scene data can reach fields and
 * operations by name. The record and component registrations give a builder whose chained calls
 * tie a string to a member pointer; a `range` applies to the field just before it. The strings are
 * separate from the C++ names: renaming a member leaves scenes as they are, while changing a
 * string changes what they must write. Enums and settings records are registered ahead of the
 * components, and one helper adds the vehicle measures to both the record and the car.
 */
#include "engine/kits/vehicle/vehicle.hpp"

#include "engine/runtime/reflection.hpp"

namespace engine {

namespace {

constexpr float kMaxLength = 100;  // metres: longer is a typing error in the scene

// The VehicleSettings fields, on `T` (the record itself or a type derived from it).
template <class T>
void vehicleMeasures(TypeBuilder<T>& type) {
    using V = VehicleSettings;
    // T is deduced from the builder passed in. A pointer to a VehicleSettings member converts
    // implicitly to a member pointer of a class derived from it, and the conversion accounts for
    // where that base lies in the object, so the same lines serve both types. The two lengths
    // start at 0, but the mount height may be negative, down to -100.
    type.field("wheelBase", &V::wheelBase)
        .range(0, kMaxLength)
        .field("trackWidth", &V::trackWidth)
        .range(0, kMaxLength)
        .field("wheelMountHeight", &V::wheelMountHeight)
        .range(-kMaxLength, kMaxLength);
}

}  // namespace

void registerVehicleTypes() {
    registerEnum<DriveType>("DriveType", {"FrontWheels", "RearWheels", "AllWheels"});
    // The names follow the order in which PedalKind declares its values; a new kind needs its name
    // here at the same position.
    registerEnum<PedalKind>("PedalKind", {"Gas", "Brake", "Left", "Right", "Handbrake"});

    using W = WheelSettings;
    // The lower bounds of radius (0.01) and suspensionStiffness (0.1) shut out zero, while the
    // suspension lengths, damping and friction may be 0. The mount has the same 100 metre limit as
    // the vehicle's measures, in both directions.
    registerRecord<W>("WheelSettings")
        .field("mount", &W::mount)
        .range(-kMaxLength, kMaxLength)
        .field("front", &W::front)
        .field("radius", &W::radius)
        .range(0.01f, 10)
        .field("suspensionRestLength", &W::suspensionRestLength)
        .range(0, 10)
        .field("suspensionTravel", &W::suspensionTravel)
        .range(0, 10)
        .field("suspensionStiffness", &W::suspensionStiffness)
        .range(0.1f, 1000)
        .field("suspensionDamping", &W::suspensionDamping)
        .range(0, 100)
        .field("friction", &W::friction)
        .range(0, 100)
        .field("rollInfluence", &W::rollInfluence)
        .range(0, 1);
    using V = VehicleSettings;
    auto measures = registerRecord<V>("VehicleSettings");
    vehicleMeasures(measures);

    using C = CarController;
    auto car = registerComponent<C>("CarController");
    // The measures are the car's second base, at an address of their own inside the car: they are
    // registered on the car itself rather than inherited as a base type's fields.
    vehicleMeasures(car);
    // Continues on the builder that took the measures, so a car's wheelBase and maxSpeed are
    // fields of one type.
    car.field("maxSpeed", &C::maxSpeed)
        .field("maxReverseSpeed", &C::maxReverseSpeed)
        .field("acceleration", &C::acceleration)
        .field("brakeDeceleration", &C::brakeDeceleration)
        .field("handbrakeDeceleration", &C::handbrakeDeceleration)
        .field("rollingDrag", &C::rollingDrag)
        .field("maxSteerAngle", &C::maxSteerAngle)
        .field("steerSpeed", &C::steerSpeed)
        .field("driveType", &C::driveType)
        .field("wheel", &C::wheel)
        .field("wheels", &C::wheels)
        .field("wheelObjects", &C::wheelObjects)
        .field("semiAutomaticGear", &C::semiAutomaticGear)
        .field("gearCount", &C::gearCount)
        .field("gearShiftingDelay", &C::gearShiftingDelay)
        .field("currentGear", &C::currentGear)
        .field("neutralGear", &C::neutralGear)
        .field("minEngineRpm", &C::minEngineRpm)
        .field("maxEngineRpm", &C::maxEngineRpm)
        .field("engineRunning", &C::engineRunning)
        .field("lowBeamHeadlightsOn", &C::lowBeamHeadlightsOn)
        .field("highBeamHeadlightsOn", &C::highBeamHeadlightsOn)
        .field("indicatorsOn", &C::indicatorsOn)
        .field("fuelTankCapacity", &C::fuelTankCapacity)
        .field("fuelTank", &C::fuelTank)
        .field("fuelConsumptionRate", &C::fuelConsumptionRate)
        .field("useFuelConsumption", &C::useFuelConsumption)
        .field("canControl", &C::canControl)
        .field("speed", &C::speed)
        .field("steerAngle", &C::steerAngle)
        .field("throttleInput", &C::throttleInput)
        .field("brakeInput", &C::brakeInput)
        .field("steerInput", &C::steerInput)
        .field("handbrakeInput", &C::handbrakeInput)
        .op("startEngine", &C::startEngine)
        .op("killEngine", &C::killEngine)
        .op("changeGear", &C::changeGear)
        .op("fuelStop", &C::fuelStop)
        .op("setSpeed", &C::setSpeed)
        .op("clearInputs", &C::clearInputs);

    registerComponent<ChaseCamera>("ChaseCamera")
        .field("playerCar", &ChaseCamera::playerCar)
        .field("distance", &ChaseCamera::distance)
        .field("height", &ChaseCamera::height)
        .field("lookHeight", &ChaseCamera::lookHeight)
        .field("followSpeed", &ChaseCamera::followSpeed)
        .op("resetCamera", &ChaseCamera::resetCamera);

    using P = PedalButton;
    // `held` and `input` are plain members, so setting them by name does not run press() or
    // release(). With the default rates input rises from 0 to 1 in 1 / 4 = 0.25 seconds and falls
    // back in 1 / 6, about 0.17. Under slowStart it rises at 4 * 0.45 = 1.8 per second, about 0.56
    // seconds in all if the car stays below the speed limit for it.
    registerComponent<P>("PedalButton")
        .field("kind", &P::kind)
        .field("held", &P::held)
        .field("pressFeedback", &P::pressFeedback)
        .field("slowStart", &P::slowStart)
        .field("key", &P::key)
        .field("sensitivity", &P::sensitivity)
        .field("gravity", &P::gravity)
        .field("input", &P::input)
        .op("press", &P::press)
        .op("release", &P::release);

    registerComponent<MobileButtons>("MobileButtons")
        .field("gasPedal", &MobileButtons::gasPedal)
        .field("brakePedal", &MobileButtons::brakePedal)
        .field("leftButton", &MobileButtons::leftButton)
        .field("rightButton", &MobileButtons::rightButton)
        .field("handbrakeButton", &MobileButtons::handbrakeButton);

    registerComponent<DashboardInputs>("DashboardInputs").field("buttons", &DashboardInputs::buttons);

    registerComponent<EngineSound>("EngineSound")
        .field("idlePitch", &EngineSound::idlePitch)
        .field("topPitch", &EngineSound::topPitch);

    registerComponent<DashboardDisplay>("DashboardDisplay")
        .field("speedText", &DashboardDisplay::speedText)
        .field("gearText", &DashboardDisplay::gearText)
        .field("rpmNeedle", &DashboardDisplay::rpmNeedle)
        .field("needleMinAngle", &DashboardDisplay::needleMinAngle)
        .field("needleMaxAngle", &DashboardDisplay::needleMaxAngle)
        .field("fuelGauge", &DashboardDisplay::fuelGauge);
}

}  // namespace engine
