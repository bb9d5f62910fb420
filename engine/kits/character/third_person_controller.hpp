#pragma once
// The on-foot character: walks by a move vector on a kinematic capsule, and gets into and out of
// cars with two small moves.
//
// Walking. Every frame with game time passing, while the component is enabled, the character is on
// foot and its RigidBody (if any) is not kinematic: the character walks by `moveInput` (a world
// level vector; y is ignored and a vector longer than 1 counts as length 1) times `moveSpeed`
// metres per second and turns towards the direction it walks at `turnSpeed` degrees per second.
// Its first solid collider (usually a capsule whose bottom is at the object's position) is moved
// through the physics world by a CharacterMover (engine/physics/character_mover.hpp): it steps up
// kerbs up to `stepHeight`, slides along walls, stands on slopes up to `slopeLimit` degrees and falls
// under gravity where there is no ground; without a solid collider it walks through everything and
// does not fall. As the BodyDriver of its RigidBody it is the only one that moves the body. Its
// Animator (if any) gets the float "Speed" (metres per second of the move vector this frame).
// Disabling the component stops the character at once: `moveInput` is cleared
// and "Speed" set to 0; it does not fall while disabled. `moveInput` is usually written by
// ThirdPersonInput every frame.
//
// Getting in, enterVehicle(side), from on foot only (otherwise nothing happens): the character stops,
// its colliders are switched off (a seated character takes part in no collision and no trigger
// contact), its Animator gets the trigger "GetInLeft" / "GetInRight" and the bool "InVehicle" true,
// and `seatBlend` is tweened from 0 to 1 over `getInTime` seconds; then it is in the vehicle. The
// move does not place the character: the car's door entry moves it to the seat and parents it there.
//
// Getting out, exitVehicle(side, carSpeed), while getting in or in a vehicle (otherwise nothing
// happens): the Animator gets "InVehicle" false and the trigger "GetOutLeft" / "GetOutRight", or,
// when the car is faster than `jumpOutSpeed` km/h (either way), "JumpOutLeft" / "JumpOutRight";
// `seatBlend` is tweened back to 0 over `getOutTime` (a jump: `jumpOutTime`) seconds; then the
// colliders that the get-in switched off are switched on again, the character is on foot, and this
// controller and the ThirdPersonInput components on its object are enabled, so the player walks on
// (stopping the character to get in usually disabled them). A get-out cuts a get-in short. The door
// entry sets the character's place.
// Both moves run on game time and work whether the controller is enabled or not.

#include "engine/base/math.hpp"
#include "engine/physics/character_mover.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/tween.hpp"

namespace engine {

class Animator;

enum class VehicleSide { Left, Right };
enum class CharacterState { OnFoot, GettingIn, InVehicle, GettingOut };

class ThirdPersonController : public Component, public BodyDriver, public CharacterSettings {
public:
    float moveSpeed = 3;       // metres per second at full input
    float turnSpeed = 540;     // degrees per second
    float getInTime = 1;       // seconds
    float getOutTime = 0.6f;   // seconds
    float jumpOutSpeed = 10;   // km/h of the car above which the character jumps out
    float jumpOutTime = 1.2f;  // seconds
    Vec3 moveInput{};          // world ground-plane vector, length up to 1
    float seatBlend = 0;       // 0 standing .. 1 seated (runtime; the front-end poses the figure by it)

    CharacterState state() const { return state_; }
    // Whether the character walked in the last frame.
    bool isMoving() const { return moving_; }
    // Whether the character stood on the ground after its last walk.
    bool isGrounded() const { return mover_.grounded(); }
    Animator* animator() const;
    RigidBody* rigidBody() const;

    void enterVehicle(VehicleSide side);
    void exitVehicle(VehicleSide side, float carSpeed);

    void onDisabled() override;
    void onUpdate() override;

private:
    void stop();
    void walk(float dt);
    void startSeatBlend(float to, float seconds, CharacterState then);

    CharacterState state_ = CharacterState::OnFoot;
    bool moving_ = false;
    CharacterMover mover_;
    TweenRef seatTween_;
    StowedColliders stowed_;  // colliders the get-in switched off
};

}  // namespace engine
