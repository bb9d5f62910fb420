/*
 * Turns presence in a trigger into visibility for a whole group: entering and leaving are filtered
 * by physics layer, and both end in ActivePeopleFun, which switches the filled slots. No count of
 * the colliders inside is kept, so of two that entered, the first to leave already hides the
 * group.
 */
#include "missions/people_spawner.hpp"

#include "engine/physics/collider.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/scene_object.hpp"

namespace {

// The physics layer of the objects whose presence brings the pedestrians out.
constexpr int kPlayerLayer = 16;

bool onPlayerLayer(const engine::Collider& collider) { return collider.object().layer() == kPlayerLayer; }

}  // namespace

// ---- Events -------------------------------------------------------------------------------------------

void PeopleSpawner::onTriggerEnter(engine::Collider& other) {
    if (onPlayerLayer(other)) ActivePeopleFun(true);
}

void PeopleSpawner::onTriggerExit(engine::Collider& other) {
    if (onPlayerLayer(other)) ActivePeopleFun(false);
}

// ---- Operations ---------------------------------------------------------------------------------------

void PeopleSpawner::ActivePeopleFun(bool value) {
    for (const engine::ObjectRef& person : ActivePeople)
        if (person) person->setActive(value);
}

// ---- Registration -------------------------------------------------------------------------------------

void registerPeopleSpawnerTypes() {
    // ActivePeopleFun is bindable, so scene wiring can switch the group with nobody in the
    // trigger.
    engine::registerComponent<PeopleSpawner>("PeopleSpawner")
        .field("ActivePeople", &PeopleSpawner::ActivePeople)
        .op("ActivePeopleFun", &PeopleSpawner::ActivePeopleFun);
}
