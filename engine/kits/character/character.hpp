#pragma once
// The third-person character kit: the player on foot.
//
//   ThirdPersonController  walking by a move vector; the get-in and get-out moves
//                          (third_person_controller.hpp); uses the Animator and RigidBody on the
//                          character's object when there are any
//   ThirdPersonInput       the joystick (or its keyboard fallback) into the controller
//                          (third_person_input.hpp)
//   ThirdPersonCamera      the on-foot camera orbiting the character (third_person_camera.hpp)
#include "engine/kits/character/third_person_camera.hpp"
#include "engine/kits/character/third_person_controller.hpp"
#include "engine/kits/character/third_person_input.hpp"

namespace engine {

// Registers the kit's components with their scene fields and operations. The get-in and get-out
// moves take a side (and the car's speed) and are called from code, not bound.
void registerCharacterTypes();

}  // namespace engine
