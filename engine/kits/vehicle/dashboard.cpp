/*
 * Moves button values into the active player car and shows that car's state on the HUD.
 * DashboardInputs pulls MobileButtons::inputs() in onUpdate() and writes the car; DashboardDisplay
 * reads the car later, in onLateUpdate(). Both look the active car up afresh each frame, so it may
 * change between frames.
 */
#include "engine/kits/vehicle/dashboard.hpp"

#include <cmath>
#include <string>

#include "engine/runtime/scene_object.hpp"

namespace engine {
namespace {
float valueOf(const Handle<PedalButton>& button) {
    const PedalButton* b = button.get();
    return b ? b->input : 0.0f;
}
void releaseButton(const Handle<PedalButton>& button) {
    if (PedalButton* b = button.get(); b && b->held) b->release();
}
}  // namespace

CarInputs MobileButtons::inputs() const {
    if (!isActiveAndEnabled()) return {};
    return {valueOf(gasPedal), valueOf(brakePedal), valueOf(rightButton) - valueOf(leftButton),
            valueOf(handbrakeButton)};
}

void MobileButtons::onDisabled() {
    for (const auto* button : {&gasPedal, &brakePedal, &leftButton, &rightButton, &handbrakeButton})
        releaseButton(*button);
}

void DashboardInputs::onDisabled() {
    if (CarController* car = fed_.get()) car->clearInputs();
    fed_.reset();
}

void DashboardInputs::onUpdate() {
    const Handle<CarController> active = CarController::activePlayerVehicle();
    // The old car is cleared before `fed_` is overwritten, while it can still be reached;
    // otherwise it would keep its last throttle.
    if (!(fed_ == active))
        if (CarController* previous = fed_.get()) previous->clearInputs();
    fed_ = active;
    CarController* car = active.get();
    if (!car) return;
    // Without buttons zeros are written, so the car does not keep an old input.
    const CarInputs in = buttons ? buttons->inputs() : CarInputs{};
    car->throttleInput = in.throttle;
    car->brakeInput = in.brake;
    car->steerInput = in.steer;
    car->handbrakeInput = in.handbrake;
}

std::string DashboardDisplay::gearLabel(const CarController& car) {
    if (car.neutralGear) return "N";
    if (car.currentGear < 0) return "R";
    return std::to_string(car.currentGear + 1);
}

void DashboardDisplay::onLateUpdate() {
    const CarController* car = CarController::activePlayerVehicle().get();
    if (!car) return;
    if (Text* t = speedText.get()) t->setText(std::to_string(static_cast<int>(std::lround(std::abs(car->speed)))));
    if (Text* t = gearText.get()) t->setText(gearLabel(*car));
    if (SceneObject* needle = rpmNeedle.get()) {
        // The share starts from 0 rpm, not from idle: 800 of 7000 is 0.114, which turns the needle
        // from 120 to about 92.6 degrees.
        const float share = car->maxEngineRpm > 0 ? clamp01(car->engineRpm() / car->maxEngineRpm) : 0.0f;
        needle->transform().setLocalEulerAngles({0, 0, lerp(needleMinAngle, needleMaxAngle, share)});
    }
    if (Image* gauge = fuelGauge.get())
        gauge->setFillAmount(car->fuelTankCapacity > 0 ? car->fuelTank / car->fuelTankCapacity : 0.0f);
}

}  // namespace engine
