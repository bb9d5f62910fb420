/*
 * Switches two groups of objects in opposite directions as the component is enabled and disabled,
 * and can also serve as a trigger gate. The enable and disable events share switchGroups, while
 * the trigger event leaves both groups alone and works through the level controller and `Target`.
 */
#include "gameplay/on_off_active.hpp"

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"
#include "gameplay/game_play_handler.hpp"
#include "gameplay/ui_manager.hpp"

void OnOFFActive::onEnabled() { switchGroups(true); }

void OnOFFActive::onDisabled() {
    switchGroups(false);
    // When the scene is being unloaded the controller may already be gone; there is no car to
    // activate then.
    if (isActivePlayerCar && GamePlayHandler::instance) GamePlayHandler::instance->CarActivation();
}

void OnOFFActive::onTriggerEnter(engine::Collider& other) {
    // The tag is looked at only when UseTrigger is set, so a plain group switch ignores every
    // collider.
    if (!UseTrigger || !other.object().compareTag("Player")) return;
    if (isplaySound) UIManager::instance->EffectPlay("CheckPoint", 0);
    // Nothing here remembers an earlier pass: a second entry by the player advances the target
    // again.
    GamePlayHandler::instance->SetDestinationNextTargetOnMap();
    if (Target) Target->setActive(false);
}

// Groups are set to fixed states rather than toggled, so repeating a call gives the same result.
// An object in both lists ends up in its DisableObject state, because that loop runs last.
void OnOFFActive::switchGroups(bool enabled) {
    for (const engine::ObjectRef& shown : EnableObject)
        if (shown) shown->setActive(enabled);
    for (const engine::ObjectRef& hidden : DisableObject)
        if (hidden) hidden->setActive(!enabled);
}

void registerOnOFFActiveTypes() {
    engine::registerComponent<OnOFFActive>("OnOFFActive")
        .field("EnableObject", &OnOFFActive::EnableObject)
        .field("DisableObject", &OnOFFActive::DisableObject)
        .field("UseTrigger", &OnOFFActive::UseTrigger)
        .field("isplaySound", &OnOFFActive::isplaySound)
        .field("Target", &OnOFFActive::Target)
        .field("isActivePlayerCar", &OnOFFActive::isActivePlayerCar);
}
