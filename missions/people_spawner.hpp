#pragma once
// Switches a group of pedestrians on while the player is near: when a collider on the player's
// physics layer (16) enters the spawner's trigger every pedestrian of `ActivePeople` is shown, and
// when such a collider leaves it they are all hidden again. A hidden pedestrian keeps its waypoint
// and walks on from there when shown. Empty slots of `ActivePeople` are skipped.
#include <vector>

#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"

class PeopleSpawner : public engine::Component {
public:
    // ---- Fields ---------------------------------------------------------------------------------------
    std::vector<engine::ObjectRef> ActivePeople;  // the pedestrians it controls

    // ---- Events ---------------------------------------------------------------------------------------
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

    // ---- Operations -----------------------------------------------------------------------------------
    // Sets every pedestrian of ActivePeople active to `value`.
    void ActivePeopleFun(bool value);
};

// Registers PeopleSpawner with its scene fields and bindable operations.
void registerPeopleSpawnerTypes();
