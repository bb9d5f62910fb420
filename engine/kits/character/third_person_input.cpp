/*
 * Each update turns the joystick's value into a ground-plane direction and overwrites the target
 * controller's `moveInput`, so a value set elsewhere lasts only until then.
 */
#include "engine/kits/character/third_person_input.hpp"

#include "engine/runtime/scene_object.hpp"

namespace engine {

ThirdPersonController* ThirdPersonInput::target() const {
    if (ThirdPersonController* c = controller.get()) return c;
    return object().getComponent<ThirdPersonController>();
}

Vec3 ThirdPersonInput::worldMove(Vec2 stick) const {
    Vec3 forward{0, 0, 1};
    if (const SceneObject* camera = cameraObject.get()) {
        const Vec3 f = camera->transform().forward();
        // A camera looking straight up or down has no direction on the ground, so +z stays.
        const Vec3 flat = Vec3{f.x, 0, f.z}.normalized();
        if (flat.length() > 0) forward = flat;
    }
    // Forward +x gives right -z.
    const Vec3 right{forward.z, 0, -forward.x};
    return right * stick.x + forward * stick.y;
}

void ThirdPersonInput::onDisabled() {
    // Otherwise the last vector would stay and the character walk on.
    if (ThirdPersonController* c = target()) c->moveInput = {};
}

void ThirdPersonInput::onUpdate() {
    ThirdPersonController* c = target();
    if (!c) return;
    const TouchJoystick* stick = joystick.get();
    c->moveInput = stick && stick->isActiveAndEnabled() ? worldMove(stick->value()) : Vec3{};
}

}  // namespace engine
