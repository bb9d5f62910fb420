#pragma once
// The car controls' three dashboard components. The HUD enables them together while the player
// drives and disables them on foot; each acts on the kit's active player vehicle
// (CarController::activePlayerVehicle()).
//
//   MobileButtons     the on-screen pedal and steering buttons as one set of car inputs: throttle =
//                     gas, brake = brake, steer = right - left, hand brake = hand brake (0 for a
//                     missing button). Disabled, it reports no input and releases its buttons.
//   DashboardInputs   every frame, writes the inputs of its MobileButtons into the active player
//                     vehicle. A car that stops being the active one gets its inputs cleared, and so
//                     does the active car when the component is disabled, so no car drives on alone.
//   DashboardDisplay  every late frame, shows the active player vehicle: the speed in whole km/h
//                     (without sign), the gear ("R", "N", or the forward gear counted from 1), the
//                     rev counter's needle (turned about z from `needleMinAngle` at 0 rpm to
//                     `needleMaxAngle` at the engine's top rpm) and the fuel gauge's fill (tank /
//                     capacity). Missing parts are skipped; without an active vehicle nothing changes.
#include "engine/kits/vehicle/car_controller.hpp"
#include "engine/kits/vehicle/pedal_button.hpp"
#include "engine/media/ui.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"

namespace engine {

struct CarInputs {
    float throttle = 0, brake = 0, steer = 0, handbrake = 0;
};

class MobileButtons : public Component {
public:
    Handle<PedalButton> gasPedal, brakePedal, leftButton, rightButton, handbrakeButton;

    CarInputs inputs() const;

    void onDisabled() override;
};

class DashboardInputs : public Component {
public:
    Handle<MobileButtons> buttons;

    void onDisabled() override;
    void onUpdate() override;

private:
    Handle<CarController> fed_;  // the car written last frame
};

class DashboardDisplay : public Component {
public:
    Handle<Text> speedText;
    Handle<Text> gearText;
    ObjectRef rpmNeedle;
    float needleMinAngle = 120;
    float needleMaxAngle = -120;
    Handle<Image> fuelGauge;

    static std::string gearLabel(const CarController& car);

    void onLateUpdate() override;
};

}  // namespace engine
