/*
 * Takes a passenger into the car and away from it with two flags polled in onUpdate and a timed
 * routine for the seat. StartWalkingFun raises CarSittingSystem after a delay; onUpdate then
 * steers at TargetPoint until arrival, drops the flag, switches navigation and physics off and
 * starts SitDown, where tweens take over the movement. SetDestination switches navigation and
 * physics on again, which makes it the way back from riding to walking. The walk away uses the
 * same distance test under CarExitSystem, a flag raised from outside.
 */
#include "missions/passenger.hpp"

#include "engine/base/errors.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"
#include "gameplay/game_play_handler.hpp"
#include "gameplay/turn_to.hpp"
#include "gameplay/ui_manager.hpp"

namespace {

// How close (straight line) to its point a walking passenger stops.
constexpr float kArriveDistance = 0.5f;
constexpr float kTurnAtDestinationSeconds = 1;

// The seating sequence, seconds.
constexpr float kToDoorSeconds = 0.7f;
// Counted from the end of the move to the door point, so the sound is due 0.7 + 0.1 = 0.8 s into
// the sequence.
constexpr float kDoorOpenSoundDelay = 0.1f;
constexpr float kStepInSeconds = 0.7f;
// Longer than kSettleWait: the move into the last pose starts 1.5 s after this one, 0.2 s before
// its 1.7 s are over.
constexpr float kToSeatSeconds = 1.7f;
// Shared by the move onto the seat and the move into the last pose.
constexpr float kSeatTurnSeconds = 0.6f;
constexpr float kDoorCloseSoundDelay = 1;
constexpr float kSettleWait = 1.5f;
constexpr float kToLastPoseSeconds = 1.3f;
constexpr float kStudentLineGap = 1.5f;

bool within(const engine::SceneObject& walker, const engine::SceneObject& point, float reach) {
    return engine::distance(walker.transform().position(), point.transform().position()) <= reach;
}

// Moves `who` to `point` over `moveSeconds` while turning to its rotation over `turnSeconds`. A
// passenger riding on the car's door point moves in that point's frame, so a car that settles on its
// springs or drives off before the move ends carries the passenger's seat with it.
engine::TweenRef moveOnto(engine::SceneObject& who, const engine::SceneObject& point, float moveSeconds,
                          float turnSeconds) {
    turnTo(who, point.transform().rotation(), turnSeconds);
    const engine::Vec3 target = point.transform().position();
    engine::Tweens& tweens = who.world().tweens();
    // The target is converted once, at the call. With an unrotated, unscaled carrier at x = 10 and
    // the point at x = 11, the local target is 1; if the carrier rolls on to x = 15, the passenger
    // ends at 16.
    if (const engine::SceneObject* carrier = who.parent())
        return tweens.moveLocal(who.ref(), carrier->transform().inverseTransformPoint(target), moveSeconds);
    return tweens.move(who.ref(), target, moveSeconds);
}

}  // namespace

// ---- Events -------------------------------------------------------------------------------------------

void Passenger::onEnabled() {
    engine::SceneObject& self = object();
    agent = self.getComponent<engine::NavAgent>();
    // SetDestination takes a disabled agent as the sign that collider and body need switching over
    // too, so the first walk passes through that branch.
    if (agent) agent->setEnabled(false);
    animator = self.getComponent<engine::Animator>();
    rigidbody = self.getComponent<engine::RigidBody>();
    PassengerCollider = self.getComponent<engine::CapsuleCollider>();
    if (PassengerCollider) PassengerCollider->setEnabled(true);
    // The parts found above are kept, but position, parent and pose stay as the scene left them.
    if (!animator || !IdelPoint) return;
    const engine::Transform& spot = IdelPoint->transform();
    self.transform().setPosition(spot.position());
    self.transform().setRotation(spot.rotation());
    self.setParent(nullptr);
    playIdle();
}

void Passenger::onUpdate() {
    // CarExitSystem takes precedence: while it is set, the walk to the car is neither steered nor
    // finished.
    if (CarSittingSystem && !CarExitSystem) {
        // Asked again each frame because the door point moves with the car; a single request would
        // lead to where the car stood at the start.
        SetDestination();
        if (within(object(), *TargetPoint, kArriveDistance)) {
            // Dropped on the frame of arrival, otherwise the next frame would start a second
            // SitDown.
            CarSittingSystem = false;
            playIdle();
            stopWalking();
            startRoutine(SitDown());
        }
    }
    // No new route is asked for here, so whoever raises the flag must also set TargetPoint and
    // call SetDestination.
    if (CarExitSystem && within(object(), *TargetPoint, kArriveDistance)) {
        CarExitSystem = false;
        playIdle();
        // Ends the walk by aiming the agent at its own position. Unlike stopWalking, this leaves
        // agent, collider and gravity on, as the passenger now stands on its own.
        agent->setDestination(transform().position());
        turnTo(object(), TargetPoint->transform().rotation(), kTurnAtDestinationSeconds);
    }
}

// ---- Operations ---------------------------------------------------------------------------------------

void Passenger::SetDestination() {
    // Undoes the four settings of stopWalking. The test matters because onUpdate calls this each
    // frame of the walk to the car, and the agent has to be on before it gets a destination.
    if (!agent->enabled()) {
        PassengerCollider->setEnabled(true);
        agent->setEnabled(true);
        rigidbody->isKinematic = false;
        rigidbody->useGravity = true;
    }
    // Keeps "Walk" from being played anew on each of those calls; playIdle sets the status back to
    // 0.
    if (AnimStatus == 0) {
        animator->play("Walk");
        AnimStatus = 1;
    }
    agent->setDestination(TargetPoint->transform().position());
}

void Passenger::ThankYouSound() { VoiceOverSource->playOneShot(engine::at(VoiceOver, 0, "VoiceOver")); }

void Passenger::StartWalkingFun(float time) { startRoutine(WalkAfter(time)); }

// ---- Steps --------------------------------------------------------------------------------------------

void Passenger::stopWalking() {
    // Agent and physics let go of the object so that the tweens of SitDown alone move it.
    PassengerCollider->setEnabled(false);
    agent->setEnabled(false);
    rigidbody->isKinematic = true;
    rigidbody->useGravity = false;
}

void Passenger::playIdle() {
    animator->play("Idle");
    AnimStatus = 0;
}

engine::Routine Passenger::SitDown() {
    // To the door: the door point moves with the car, so the passenger rides on it from now on.
    UIManager::instance->MusicStopEffectVolume();
    // Has to come before moveOnto, which picks the local or the world frame by whether the
    // passenger has a parent.
    object().setParent(TargetPoint.get());
    moveOnto(object(), *TargetPoint, kToDoorSeconds, kToDoorSeconds).then([] {
        // Runs when the move ends, outside the routine's own steps, so the HUD is looked up and
        // tested again.
        if (UIManager::instance) UIManager::instance->EffectPlay("CarDoorOpen", kDoorOpenSoundDelay);
    });
    // Matches the length of the move, so "CarEnter" is triggered when the passenger is due at the
    // door.
    co_await engine::WaitSeconds{kToDoorSeconds};

    animator->setTrigger("CarEnter");
    GamePlayHandler::instance->EnterPassenggerOpenCarDoor();
    UIManager::instance->StopMusic = true;
    co_await engine::WaitSeconds{kStepInSeconds};

    moveOnto(object(), *SittingPoint, kToSeatSeconds, kSeatTurnSeconds);
    UIManager::instance->EffectPlay("CarDoorClose", kDoorCloseSoundDelay);
    co_await engine::WaitSeconds{kSettleWait};

    // Not awaited: the controls or the student's first line come as this 1.3 s move begins. The
    // car may therefore drive off during it, which the door point's frame allows for.
    moveOnto(object(), *LastPos, kToLastPoseSeconds, kSeatTurnSeconds);
    if (!isStudent) {
        UIManager::instance->Show_Veh_Control();
        UIManager::instance->StartSlowEffectVolumeDirect();
        co_return;
    }
    // A student talks first; the button it shows hands the controls back when the player is ready.
    say(1);
    co_await engine::WaitSeconds{kStudentLineGap};
    if (ActiveActrolbtn) ActiveActrolbtn->setActive(true);
    co_await engine::WaitSeconds{kStudentLineGap};
    say(2);
    UIManager::instance->StartSlowEffectVolumeDirect();
}

engine::Routine Passenger::WalkAfter(float time) {
    co_await engine::WaitSeconds{time};
    // Only raises the flag; the walk itself begins in onUpdate, which dereferences TargetPoint, so
    // that point must be set by then.
    CarSittingSystem = true;
}

void Passenger::say(int index) {
    VoiceOverSource->setClip(engine::at(VoiceOver, index, "VoiceOver"));
    VoiceOverSource->play();
}

// ---- Registration -------------------------------------------------------------------------------------

void registerPassengerTypes() {
    engine::registerComponent<Passenger>("Passenger")
        .field("IdelPoint", &Passenger::IdelPoint)
        .field("TargetPoint", &Passenger::TargetPoint)
        .field("SittingPoint", &Passenger::SittingPoint)
        .field("LastPos", &Passenger::LastPos)
        .field("CarSittingSystem", &Passenger::CarSittingSystem)
        .field("CarExitSystem", &Passenger::CarExitSystem)
        .field("AnimStatus", &Passenger::AnimStatus)
        .field("isStudent", &Passenger::isStudent)
        .field("ActiveActrolbtn", &Passenger::ActiveActrolbtn)
        .field("VoiceOverSource", &Passenger::VoiceOverSource)
        .field("VoiceOver", &Passenger::VoiceOver)
        .field("agent", &Passenger::agent)
        .field("animator", &Passenger::animator)
        .field("rigidbody", &Passenger::rigidbody)
        .field("PassengerCollider", &Passenger::PassengerCollider)
        .op("SetDestination", &Passenger::SetDestination)
        .op("ThankYouSound", &Passenger::ThankYouSound)
        .op("StartWalkingFun", &Passenger::StartWalkingFun);
}
