/*
 * Runs the character as a small state machine: on foot, getting in, in the vehicle, getting out,
 * and on foot again. Walking happens only on foot. enterVehicle and exitVehicle change the state
 * at once and start a tween of seatBlend, whose completion sets the next resting state. What
 * stowed_ puts away on entry comes back only when getting out has finished.
 */
#include "engine/kits/character/third_person_controller.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/kits/character/third_person_input.hpp"
#include "engine/media/animation.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/solid_collider.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"

namespace engine {
namespace {

constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
constexpr float kStill = 1e-4f;  // shorter move vectors count as none

const char* sideName(VehicleSide side) { return side == VehicleSide::Left ? "Left" : "Right"; }

// The signed turn from `from` to `to` in degrees, within (-180, 180].
float turnBetween(float from, float to) {
    // From 350 to 10 the difference is -340, which becomes 20, the short way round.
    float d = std::fmod(to - from, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

}  // namespace

// Looked up on each call and null when the object has none, so callers test the result.
Animator* ThirdPersonController::animator() const { return object().getComponent<Animator>(); }
RigidBody* ThirdPersonController::rigidBody() const { return object().getComponent<RigidBody>(); }

void ThirdPersonController::stop() {
    moveInput = {};
    moving_ = false;
    if (Animator* a = animator()) a->setFloat("Speed", 0);
}

void ThirdPersonController::onDisabled() { stop(); }

void ThirdPersonController::onUpdate() {
    const float dt = world().time().deltaTime;
    // While game time stands still nothing is walked, and the animator keeps its last Speed.
    if (dt <= 0 || state_ != CharacterState::OnFoot) return;
    const RigidBody* body = rigidBody();
    // A kinematic body blocks walking but moveInput is kept, so walking resumes once the flag is
    // cleared.
    if (body && body->isKinematic) {
        moving_ = false;
        if (Animator* a = animator()) a->setFloat("Speed", 0);
        return;
    }
    walk(dt);
}

void ThirdPersonController::walk(float dt) {
    Vec3 direction{moveInput.x, 0, moveInput.z};
    // The cap stops diagonals from being faster: (1, 0, 1) has length 1.41 but counts as 1. Half a
    // push walks at half speed.
    const float amount = std::min(direction.length(), 1.0f);
    moving_ = amount > kStill;
    if (Animator* a = animator()) a->setFloat("Speed", moving_ ? amount * moveSpeed : 0.0f);
    Transform& t = transform();
    Vec3 walked{};
    if (moving_) {
        direction = direction.normalized();
        const float heading = t.eulerAngles().y;
        const float wanted = std::atan2(direction.x, direction.z) * kRadToDeg;
        // The turn is limited per frame: at turnSpeed 360 a 0.1 s frame turns at most 36 degrees.
        // turnSpeed must not be negative, as clamp needs its lower bound first.
        const float turn = std::clamp(turnBetween(heading, wanted), -turnSpeed * dt, turnSpeed * dt);
        t.setRotation(Quat::angleAxis(turn, {0, 1, 0}) * t.rotation());
        // The step follows the wanted direction, not the current heading, so the character moves
        // the right way while still turning.
        walked = direction * (amount * moveSpeed * dt);
    }
    // The mover is also called with a zero step while standing still. Without a solid collider the
    // position is simply shifted, with no collision test.
    if (const Collider* collider = solidCollider(object()))
        mover_.move(object(), *collider, walked, dt, *this);
    else
        t.setPosition(t.position() + walked);
}

void ThirdPersonController::startSeatBlend(float to, float seconds, CharacterState then) {
    // Two tweens must not write seatBlend together. Leaving at 0.4 during the get-in drops that
    // tween and blends from 0.4 back to 0.
    seatTween_.cancel();
    // The callbacks run later, when the controller may be gone, so they hold a handle and test it
    // instead of capturing this.
    const Handle<ThirdPersonController> self(this);
    seatTween_ = world()
                     .tweens()
                     .value(object().ref(), seatBlend, to, seconds,
                            [self](float v) {
                                if (self) self->seatBlend = v;
                            })
                     .ease(Ease::InOutQuad)
                     .then([self, then] {
                         if (!self) return;
                         self->state_ = then;
                         // On reaching the seat everything stays stowed; only a return to foot
                         // goes on to restore it and to enable the controller and its inputs.
                         if (then != CharacterState::OnFoot) return;
                         self->stowed_.restore();
                         self->setEnabled(true);
                         for (ThirdPersonInput* input : self->object().getComponents<ThirdPersonInput>())
                             input->setEnabled(true);
                     });
}

void ThirdPersonController::enterVehicle(VehicleSide side) {
    if (state_ != CharacterState::OnFoot) return;
    // Clears the move vector and Speed first, so the character does not go on walking into the
    // get-in move or start off by itself afterwards.
    stop();
    state_ = CharacterState::GettingIn;
    stowed_.stow(object());
    if (Animator* a = animator()) {
        a->setTrigger(std::string("GetIn") + sideName(side));
        a->setBool("InVehicle", true);
    }
    startSeatBlend(1, getInTime, CharacterState::InVehicle);
}

void ThirdPersonController::exitVehicle(VehicleSide side, float carSpeed) {
    // Leaving is allowed halfway through getting in; a second call while getting out is ignored.
    if (state_ != CharacterState::GettingIn && state_ != CharacterState::InVehicle) return;
    // The absolute value makes fast reversing count too. A speed of exactly jumpOutSpeed is still
    // a normal exit.
    const bool jump = std::abs(carSpeed) > jumpOutSpeed;
    state_ = CharacterState::GettingOut;
    if (Animator* a = animator()) {
        a->setBool("InVehicle", false);
        a->setTrigger(std::string(jump ? "JumpOut" : "GetOut") + sideName(side));
    }
    startSeatBlend(0, jump ? jumpOutTime : getOutTime, CharacterState::OnFoot);
}

}  // namespace engine
