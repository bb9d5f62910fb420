/*
 * Derives the camera's place from the character's position and yaw, then either jumps there
 * (resetCamera) or closes in on it (onLateUpdate). Both paths share place and lookAtTarget, so
 * they settle on the same view.
 */
#include "engine/kits/character/third_person_camera.hpp"

#include <cmath>

#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"

namespace engine {

Vec3 ThirdPersonCamera::place(const SceneObject& character) const {
    // With yaw 0 and distance 4 the offset is (0, 0, -4); with yaw 90 it is (-4, 0, 0).
    const Vec3 back = Quat::angleAxis(yaw, {0, 1, 0}).rotate({0, 0, -distance});
    return character.transform().position() + back + Vec3{0, height, 0};
}

void ThirdPersonCamera::lookAtTarget(const SceneObject& character) {
    transform().lookAt(character.transform().position() + Vec3{0, lookHeight, 0});
}

void ThirdPersonCamera::resetCamera() {
    const SceneObject* character = target.get();
    if (!character) return;
    transform().setPosition(place(*character));
    lookAtTarget(*character);
}

void ThirdPersonCamera::onLateUpdate() {
    const SceneObject* character = target.get();
    if (!character) return;
    if (const TouchLookPad* pad = lookPad.get(); pad && pad->isActiveAndEnabled()) addYaw(pad->delta().x * orbitSpeed);
    const float dt = world().time().deltaTime;
    // The exponential makes the approach independent of frame rate: speed 8 over 0.1 s covers
    // about 55 percent of the gap.
    const float share = followSpeed > 0 ? 1.0f - std::exp(-followSpeed * dt) : 1.0f;
    transform().setPosition(lerp(transform().position(), place(*character), share));
    lookAtTarget(*character);
}

}  // namespace engine
