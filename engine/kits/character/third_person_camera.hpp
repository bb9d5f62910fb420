#pragma once
// The on-foot camera: orbits the character at `distance` metres and `height` metres up, looking at
// the character's position raised by `lookHeight`, every late frame. `yaw` (degrees about y; 0 looks
// along +z) says from where: the camera stands on the far side of the character from where it looks.
// A finger swiping over the look pad turns it by `orbitSpeed` degrees per canvas unit of horizontal
// movement; addYaw() turns it from code. The camera closes in on its place exponentially at
// `followSpeed` per second of game time (0 or less: rigidly). resetCamera() puts it in place at once,
// and so does enabling it: the game switches between the on-foot and the driving view by enabling one
// camera and disabling the other. Without a target it stays where it is.
#include "engine/base/math.hpp"
#include "engine/kits/touch/touch_controls.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"

namespace engine {

class ThirdPersonCamera : public Component {
public:
    ObjectRef target;  // the character
    Handle<TouchLookPad> lookPad;
    float distance = 4;
    float height = 2;
    float lookHeight = 1.5f;
    float followSpeed = 8;
    float orbitSpeed = 0.25f;  // degrees per canvas unit of swipe
    float yaw = 0;

    void addYaw(float degrees) { yaw += degrees; }
    void resetCamera();

    void onEnabled() override { resetCamera(); }
    void onLateUpdate() override;

private:
    Vec3 place(const SceneObject& character) const;
    void lookAtTarget(const SceneObject& character);
};

}  // namespace engine
