#pragma once
// The driving camera: follows a car from behind and above, every late frame (after the car moved).
//
// Its place is `distance` metres behind the car along the car's forward axis (flattened onto the
// ground) and `height` metres above the car's origin; it looks at the car's origin raised by
// `lookHeight`. It closes in on that place exponentially at `followSpeed` per second of game time
// (0 or less: it sits there rigidly), so it swings round behind a turning car and stands still while
// the game is paused. resetCamera() puts it in place at once; so does enabling it (switching to the
// driving view) and changing the followed car. Without a car it stays where it is.
#include "engine/kits/vehicle/car_controller.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"

namespace engine {

class ChaseCamera : public Component {
public:
    Handle<CarController> playerCar;  // the followed car, set by the game
    float distance = 6;
    float height = 2.5f;
    float lookHeight = 1;
    float followSpeed = 5;

    void resetCamera();

    void onEnabled() override { resetCamera(); }
    void onLateUpdate() override;

private:
    Vec3 placeBehind(const CarController& car) const;
    void lookAtCar(const CarController& car);

    Handle<CarController> followed_;  // the car of the last frame, to notice a new one
};

}  // namespace engine
