#pragma once
// The petrol-station worker: a character with a navigation agent and an animator that stands at its
// post, walks to the car's filling point, fills the car and walks back.
//
// At the post and when it stops anywhere it plays "Idle" and turns, over 0.7 s, to the rotation of
// the point it stops at. Walking (to the car or back) plays "Walk". Within 0.5 of the filling point
// it stops there and 0.1 s later starts filling: the trigger "filling"; 3 s later the HUD's filling
// indicator shows; 7 s after the start the filling is done (the trigger is reset and the bool "fule"
// set); 2 s after that it clears "fule" and walks back to `StartPoint`, where it stops within 0.5,
// keeping the facing it walked in with. `AnimStatus` follows: 0 idle, 1 walking, 2 filling.
//
// The agent is required for every walk and stop; the HUD (UIManager) for the filling indicator.
#include "engine/media/animation.hpp"
#include "engine/nav/nav_components.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/routine.hpp"

class OilFillingWorker : public engine::Component {
public:
    // ---- Fields ------------------------------------------------------------------------------------
    engine::ObjectRef StartPoint;                 // the worker's post
    engine::ObjectRef DestinationPoint;           // where the worker is going or standing
    bool GoToFillingPoint = false;                // walking to the car
    bool GoToStartPoint = false;                  // walking back to the post
    int AnimStatus = 0;                           // 0 idle, 1 walking, 2 filling
    engine::Handle<engine::NavAgent> agent;       // runtime: from the worker's own object
    engine::Handle<engine::Animator> animator;    // runtime
    engine::Handle<engine::RigidBody> rigidbody;  // runtime

    // ---- Events ------------------------------------------------------------------------------------
    // Takes the agent, animator and body; with an animator and a post, stands at the post.
    void onEnabled() override;
    // Arrival at the filling point or back at the post.
    void onUpdate() override;

    // ---- Operations --------------------------------------------------------------------------------
    void GoToCarFillingAreaPoint(engine::ObjectRef Destination);  // walk there, fill on arrival
    void WorkerStopPos(engine::ObjectRef Destination);            // stand still at Destination
    void GoToStartPos();                                          // walk back to the post
    void WorkerFillingPetrol();                                   // the filling sequence
    void StartFillingFuelSystem();                                // the same, for scene events
    void StopFillingPetrol();                                     // idle, indicator hidden

private:
    engine::Routine FillingSequence();
};

// Registers OilFillingWorker with its scene fields and operations.
void registerOilFillingWorkerTypes();
