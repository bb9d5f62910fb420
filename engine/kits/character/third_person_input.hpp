#pragma once
// Feeds the on-foot character's controller from the on-screen joystick (whose keyboard fallback
// covers the window): every frame the joystick's value (x right, y forward) becomes the controller's
// `moveInput`, turned by the facing of `cameraObject` on the ground plane when one is set (so
// "forward" walks away from the camera), else along the world axes (+z forward, +x right). Without
// an enabled, active joystick the move is zero. Disabling the component stops the character (its
// `moveInput` is cleared).
#include "engine/base/math.hpp"
#include "engine/kits/character/third_person_controller.hpp"
#include "engine/kits/touch/touch_controls.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"

namespace engine {

class ThirdPersonInput : public Component {
public:
    Handle<ThirdPersonController> controller;  // empty: the one on this object
    Handle<TouchJoystick> joystick;
    ObjectRef cameraObject;  // optional

    // The controller this input drives, or nullptr.
    ThirdPersonController* target() const;
    // The world move for a joystick value, as described above.
    Vec3 worldMove(Vec2 stick) const;

    void onDisabled() override;
    void onUpdate() override;
};

}  // namespace engine
