#pragma once
// A check-point gate, or simply a switch of object groups.
//
// Enabled: every present object of `EnableObject` on, of `DisableObject` off. Disabled: the reverse,
// then (with `isActivePlayerCar`) the level controller activates the player's car. With `UseTrigger`,
// each time a collider tagged "Player" enters the trigger the check-point sound plays (with
// `isplaySound`), the level controller moves on to the next target and `Target` is hidden.
#include <vector>

#include "engine/physics/physics.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"

class OnOFFActive : public engine::Component {
public:
    std::vector<engine::ObjectRef> EnableObject;   // empty slots are skipped
    std::vector<engine::ObjectRef> DisableObject;  // empty slots are skipped
    bool UseTrigger = false;                       // react to the player entering the trigger
    bool isplaySound = false;                      // play the check-point sound then
    engine::ObjectRef Target;                      // optional: hidden when the player passes
    bool isActivePlayerCar = false;                // on disable, ask the level controller to activate the car

    void onEnabled() override;
    void onDisabled() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    void switchGroups(bool enabled);
};

// Registers OnOFFActive with its scene fields.
void registerOnOFFActiveTypes();
