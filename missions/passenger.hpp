#pragma once
// A passenger waiting at a pick-up zone: it idles at its spot, walks to the car's door on the
// navigation mesh when the zone sends it, steps in and sits down, and rides along as a child of the
// car's door point until a drop-off zone lets it out and sends it walking to its destination.
//
// The pick-up zone (PickUpManager) places it: the passenger's object starts switched off in the scene
// and the zone sets `IdelPoint` before switching it on. The zone copies the car's door, seat and
// final seated points into `TargetPoint`, `SittingPoint` and `LastPos` and calls SetDestination; the
// drop-off zone (ExitManager) sets `TargetPoint` to the destination, `CarExitSystem`, and calls
// SetDestination again.
//
// Walking to the car, each frame: the route to the door point is asked for again, and once the
// passenger stands within 0.5 of it (straight line) it stops (collider, agent and gravity off, body
// kinematic) and sits down:
//   0 s    music fades down; attached to the door point, it turns and moves onto it (0.7 s each),
//          the door-open sound when the move ends;
//   0.7 s  "CarEnter", the car's passenger door closes, the HUD's music stays down from now on;
//   1.4 s  onto the seat (1.7 s, turning 0.6 s), the door-close sound 1 s later;
//   2.9 s  into the final seated pose (1.3 s, turning 0.6 s); the car controls come back and the
//          music ramps up towards 0.6.
// A student instead says its first line at 2.9 s, shows `ActiveActrolbtn` (whose button brings the
// controls back) at 4.4 s and says its second line at 5.9 s, when the music ramps up; the car
// controls stay hidden.
// Riding on the door point, its moves into the seat are made in that point's frame, so the seat
// stays under it when the car settles or drives off before a move ends.
// Walking away (`CarExitSystem`): within 0.5 of `TargetPoint` it stops, idles and turns to the
// point's rotation over 1 s.
//
// The level controller (GamePlayHandler::instance) and the HUD (UIManager::instance) are required
// while it boards; `ActiveActrolbtn` is optional. The agent, the animator, the body and the capsule
// are taken from the passenger's own object when it is switched on; a passenger without an animator
// or an idle point is not placed and plays no animation.
#include <memory>
#include <vector>

#include "engine/media/animation.hpp"
#include "engine/media/audio.hpp"
#include "engine/nav/nav_components.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/routine.hpp"
#include "engine/services/assets.hpp"

class Passenger : public engine::Component {
public:
    // ---- Fields ---------------------------------------------------------------------------------------
    engine::ObjectRef IdelPoint;  // where it waits; set by the zone before the passenger is shown
    // The car's door point, seat point and final seated pose, copied from the rig when boarding starts;
    // at a drop-off `TargetPoint` becomes the destination.
    engine::ObjectRef TargetPoint, SittingPoint, LastPos;
    bool CarSittingSystem = false;      // walking to the car
    bool CarExitSystem = false;         // walking away from the car
    int AnimStatus = 0;                 // 0: "Idle" playing, 1: "Walk" playing
    bool isStudent = false;             // two more voice lines; shows ActiveActrolbtn instead of the controls
    engine::ObjectRef ActiveActrolbtn;  // shown after a student has sat down (optional)
    engine::Handle<engine::AudioSource> VoiceOverSource;
    // Clip 0 the thank-you line, clips 1 and 2 the student's lines.
    std::vector<std::shared_ptr<engine::AudioClip>> VoiceOver;
    // Runtime: found on the passenger's own object when it is switched on.
    engine::Handle<engine::NavAgent> agent;
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::RigidBody> rigidbody;
    engine::Handle<engine::CapsuleCollider> PassengerCollider;

    // ---- Events ---------------------------------------------------------------------------------------
    void onEnabled() override;  // finds its parts and idles at IdelPoint
    void onUpdate() override;   // walking to the car, walking away

    // ---- Operations -----------------------------------------------------------------------------------
    // Sends the passenger walking to TargetPoint (navigation on, "Walk").
    void SetDestination();
    // Plays the thank-you line (VoiceOver clip 0) one-shot.
    void ThankYouSound();
    // After `time` seconds sets CarSittingSystem (starts walking to the car).
    void StartWalkingFun(float time);

private:
    // Stands still: collider, agent and gravity off, body kinematic.
    void stopWalking();
    void playIdle();
    engine::Routine SitDown();
    engine::Routine WalkAfter(float time);
    // Plays VoiceOver clip `index` on the voice source.
    void say(int index);
};

// Registers Passenger with its scene fields and bindable operations.
void registerPassengerTypes();
