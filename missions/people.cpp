/*
 * Walks a pedestrian round a loop of waypoints, drops it as a rag doll when hit and brings it back
 * later. Touching a collider tagged "Waypoint" advances indexValue and sends the agent on, and the
 * same index decides where the pedestrian reappears. A hit trades animator and main collider for
 * the rag-doll parts, then timed calls by name hold, hide and show the pedestrian. ComeBack merely
 * switches the object on; onEnabled does the actual recovery.
 */
#include "missions/people.hpp"

#include "engine/base/errors.hpp"
#include "engine/physics/rag_doll.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"

namespace {

constexpr float kHoldDelay = 1;     // from the hit to the agent holding where it is
constexpr float kHideDelay = 5;     // from the hit to the pedestrian going away
constexpr float kReturnDelay = 30;  // from going away to coming back
constexpr float kBasePush = 5;      // metres per second given to the fallen body, plus the hit's value

}  // namespace

// ---- Events -------------------------------------------------------------------------------------------

void People::onEnabled() {
    engine::SceneObject& self = object();
    // After a fall this takes the pedestrian from where it lay to the waypoint it was heading for,
    // since indexValue survives the time it is switched off.
    if (const engine::SceneObject* waypoint = currentWaypoint())
        self.transform().setPosition(waypoint->transform().position());
    const auto colliders = self.getComponentsInChildren<engine::Collider>();
    RegdollColliders.assign(colliders.begin(), colliders.end());
    const auto bodies = self.getComponentsInChildren<engine::RigidBody>();
    RegdollRigit.assign(bodies.begin(), bodies.end());
    setRagDoll(false);
    Deathsound = self.getComponent<engine::AudioSource>();
    // Body, agent and main collider set in the scene are kept; only empty ones are looked up.
    if (!Rig) Rig = self.getComponent<engine::RigidBody>();
    animator = self.getComponent<engine::Animator>();
    animator->play("Walk");
    if (!Agent) Agent = self.getComponent<engine::NavAgent>();
    if (!MainColider) MainColider = self.getComponent<engine::Collider>();
    // These settings must follow setRagDoll(false): if the collected lists include the main
    // collider or Rig, that call has just disabled the one and made the other kinematic.
    Agent->setEnabled(true);
    Rig->isKinematic = false;
    MainColider->setEnabled(true);
    animator->setEnabled(true);
}

void People::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("Waypoint")) return;
    if (Waypoints.empty()) throw engine::SceneDataError("Waypoints is empty");
    // Wraps at the end of the list: with three waypoints the index goes 0, 1, 2 and back to 0.
    indexValue = indexValue + 1 >= static_cast<int>(Waypoints.size()) ? 0 : indexValue + 1;
    const engine::SceneObject* next = currentWaypoint();
    if (!next) return;  // an empty slot ends the loop here
    // Off the mesh the agent gets no route, so the pedestrian is switched off instead. The index
    // has already advanced, so switching it on again places it at the next waypoint.
    if (!Agent->isOnNavMesh()) {
        object().setActive(false);
        return;
    }
    Agent->setDestination(next->transform().position());
}

// ---- Operations ---------------------------------------------------------------------------------------

void People::OnHitPeople(int value) {
    // Away along its forward axis, or backward for a positive value.
    const float push = static_cast<float>(value) + kBasePush;
    // A value of 3 gives 3 + 5 = 8 backward, 0 gives 5 forward, and -2 gives -2 + 5 = 3 forward.
    switchToRagDoll(transform().forward() * (value > 0 ? -push : push));
    Deathsound->play();
    // Both delays count from the hit, so the pedestrian is hidden 4 s after it is held. The
    // strings must match the registered operation names.
    invoke("HoldStill", kHoldDelay);
    invoke("HideAfterFall", kHideDelay);
}

// Falls without a push or sound and schedules nothing, so this call alone does not lead to hiding
// or coming back.
void People::RegDollModeON() { switchToRagDoll({}); }

void People::HoldStill() { Agent->setDestination(transform().position()); }

void People::HideAfterFall() {
    if (Agent->isOnNavMesh())
        if (const engine::SceneObject* waypoint = currentWaypoint())
            Agent->setDestination(waypoint->transform().position());
    // Due 5 + 30 = 35 s after the hit. The call has to fire while the object is switched off,
    // because it is what switches it on again.
    invoke("ComeBack", kReturnDelay);
    object().setActive(false);
}

void People::ComeBack() { object().setActive(true); }

// ---- Steps --------------------------------------------------------------------------------------------

void People::switchToRagDoll(const engine::Vec3& push) {
    Agent->setDestination(transform().position());
    animator->setEnabled(false);
    setRagDoll(true);
    // Main collider and Rig are set after setRagDoll(true), which would otherwise turn them on
    // with the limbs if they are in its lists.
    MainColider->setEnabled(false);
    Rig->isKinematic = true;
    // The push needs a RagDoll component; without one the parts are still released, but get no
    // starting speed.
    if (engine::RagDoll* doll = object().getComponent<engine::RagDoll>()) doll->fall(push);
}

void People::setRagDoll(bool on) {
    for (const auto& collider : RegdollColliders)
        if (collider) collider->setEnabled(on);
    // A kinematic body is not moved by forces, so the limbs are free to fall only while the rag
    // doll is on.
    for (const auto& body : RegdollRigit)
        if (body) body->isKinematic = !on;
}

// Gives null for an empty slot, which is why callers test the result before using it.
engine::SceneObject* People::currentWaypoint() const { return engine::at(Waypoints, indexValue, "Waypoints").get(); }

// ---- Registration -------------------------------------------------------------------------------------

void registerPeopleTypes() {
    engine::registerComponent<People>("People")
        .field("Waypoints", &People::Waypoints)
        .field("indexValue", &People::indexValue)
        .field("Agent", &People::Agent)
        .field("Rig", &People::Rig)
        .field("MainColider", &People::MainColider)
        .field("animator", &People::animator)
        .field("Deathsound", &People::Deathsound)
        .field("RegdollColliders", &People::RegdollColliders)
        .field("RegdollRigit", &People::RegdollRigit)
        .op("OnHitPeople", &People::OnHitPeople)
        .op("RegDollModeON", &People::RegDollModeON)
        .op("HoldStill", &People::HoldStill)
        .op("HideAfterFall", &People::HideAfterFall)
        .op("ComeBack", &People::ComeBack);
}
