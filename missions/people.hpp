#pragma once
// A pedestrian of the city: it walks a loop of waypoints on the navigation mesh, falls over as a rag
// doll when the player's car hits it, and comes back later.
//
// Walking. Each time it is switched on it stands at waypoint `indexValue`, inside that waypoint's
// trigger (tagged "Waypoint"), with its rag doll off, its agent, root body, main collider and
// animator ("Walk") on. Entering a waypoint's trigger moves it on to the next waypoint (the last wraps
// to 0) and sends it there, so the loop starts by itself; an empty waypoint slot ends the loop there,
// and a pedestrian that is off the navigation mesh at a waypoint is switched off for good.
//
// A hit (OnHitPeople, from the vehicle rig): the agent stops, the animator freezes, the colliders and
// bodies of the pedestrian's hierarchy come on as the rag doll and the main collider and root body
// go off; the engine's RagDoll beside them takes the fall. The rag doll's pelvis, its main body, gets
// the push: value + 5 metres per second along the pedestrian's forward axis (backward when value is
// above 0). The death sound plays. 1 s later the agent holds where it is; 5 s after the hit the
// pedestrian is switched off (its rag doll put away) and 30 s after that it is switched on again,
// back at its current waypoint and walking. The RagDoll's getUpTime should outlast those 5 s, or the
// pedestrian gets up and stands where it fell until it is hidden.
//
// Scene-data errors: an empty `Waypoints` list (when placed or moved on), a missing agent, root body,
// main collider or animator on the pedestrian's object. The RagDoll is optional: without it the
// pedestrian only stops and freezes where it was hit.
#include <vector>

#include "engine/base/math.hpp"
#include "engine/media/animation.hpp"
#include "engine/media/audio.hpp"
#include "engine/nav/nav_components.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"
#include "gameplay/hit_by_car.hpp"

class People : public engine::Component, public HitByCar {
public:
    // ---- Fields ---------------------------------------------------------------------------------------
    std::vector<engine::ObjectRef> Waypoints;  // the loop it walks
    int indexValue = 0;                        // the current waypoint
    // Taken from the pedestrian's own object when not set in the scene (animator and Deathsound always).
    engine::Handle<engine::NavAgent> Agent;
    engine::Handle<engine::RigidBody> Rig;
    engine::Handle<engine::Collider> MainColider;
    engine::Handle<engine::Animator> animator;
    engine::Handle<engine::AudioSource> Deathsound;
    // Runtime: every collider and rigid body of the pedestrian's hierarchy, collected when it is switched on.
    std::vector<engine::Handle<engine::Collider>> RegdollColliders;
    std::vector<engine::Handle<engine::RigidBody>> RegdollRigit;

    // ---- Events ---------------------------------------------------------------------------------------
    void onEnabled() override;                              // at its waypoint, walking
    void onTriggerEnter(engine::Collider& other) override;  // a waypoint reached

    // ---- Operations -----------------------------------------------------------------------------------
    // The car ran into it (the rig passes 0).
    void OnHitPeople(int value) override;
    // The switch to the rag doll, with no push.
    void RegDollModeON();
    // The steps after a hit: the agent holds (1 s), switched off (5 s), switched on again (35 s).
    void HoldStill();
    void HideAfterFall();
    void ComeBack();

private:
    void switchToRagDoll(const engine::Vec3& push);
    // Colliders of the hierarchy on or off, bodies simulated or kinematic.
    void setRagDoll(bool on);
    engine::SceneObject* currentWaypoint() const;
};

// Registers People with its scene fields and bindable operations.
void registerPeopleTypes();
