/*
 * Binds the names used in scene data to members of the three on-foot components. The strings are
 * the contract with the scenes: a C++ member can be renamed freely as long as its string stays the
 * same.
 */
#include "engine/kits/character/character.hpp"

#include "engine/runtime/reflection.hpp"

namespace engine {

void registerCharacterTypes() {
    using C = ThirdPersonController;
    // Each range() belongs to the field chained just before it: stepHeight 0 to 2, slopeLimit 0 to
    // 89. moveInput and seatBlend are listed too, although the running controller overwrites them.
    registerComponent<C>("ThirdPersonController")
        .field("moveSpeed", &C::moveSpeed)
        .field("turnSpeed", &C::turnSpeed)
        .field("stepHeight", &C::stepHeight)
        .range(0, 2)
        .field("slopeLimit", &C::slopeLimit)
        .range(0, 89)
        .field("getInTime", &C::getInTime)
        .field("getOutTime", &C::getOutTime)
        .field("jumpOutSpeed", &C::jumpOutSpeed)
        .field("jumpOutTime", &C::jumpOutTime)
        .field("moveInput", &C::moveInput)
        .field("seatBlend", &C::seatBlend);

    registerComponent<ThirdPersonInput>("ThirdPersonInput")
        .field("controller", &ThirdPersonInput::controller)
        .field("joystick", &ThirdPersonInput::joystick)
        .field("cameraObject", &ThirdPersonInput::cameraObject);

    using Cam = ThirdPersonCamera;
    // The two op() entries expose methods by name, next to the plain fields.
    registerComponent<Cam>("ThirdPersonCamera")
        .field("target", &Cam::target)
        .field("lookPad", &Cam::lookPad)
        .field("distance", &Cam::distance)
        .field("height", &Cam::height)
        .field("lookHeight", &Cam::lookHeight)
        .field("followSpeed", &Cam::followSpeed)
        .field("orbitSpeed", &Cam::orbitSpeed)
        .field("yaw", &Cam::yaw)
        .op("addYaw", &Cam::addYaw)
        .op("resetCamera", &Cam::resetCamera);
}

}  // namespace engine
