/*
 * Places a camera behind and above a car, easing towards that spot each late frame and jumping
 * there when the car changes.
 */
#include "engine/kits/vehicle/chase_camera.hpp"

#include <cmath>

#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"

namespace engine {

Vec3 ChaseCamera::placeBehind(const CarController& car) const {
    Vec3 back = car.transform().forward() * -1.0f;
    // Keeps a pitching car from swinging the camera up or down.
    back.y = 0;
    back = back.normalized();
    return car.transform().position() + back * distance + Vec3{0, height, 0};
}

void ChaseCamera::lookAtCar(const CarController& car) {
    transform().lookAt(car.transform().position() + Vec3{0, lookHeight, 0});
}

void ChaseCamera::resetCamera() {
    followed_ = playerCar;
    CarController* car = playerCar.get();
    if (!car) return;
    transform().setPosition(placeBehind(*car));
    lookAtCar(*car);
}

void ChaseCamera::onLateUpdate() {
    CarController* car = playerCar.get();
    if (!car) return;
    if (!(followed_ == playerCar)) {
        resetCamera();
        return;
    }
    const float dt = world().time().deltaTime;
    const Vec3 wanted = placeBehind(*car);
    // At speed 5 and a 0.02 s frame the share is 1 - exp(-0.1) = 0.095; the exponential makes two
    // half steps cover as much as one whole step.
    const float share = followSpeed > 0 ? 1.0f - std::exp(-followSpeed * dt) : 1.0f;
    transform().setPosition(lerp(transform().position(), wanted, share));
    lookAtCar(*car);
}

}  // namespace engine
