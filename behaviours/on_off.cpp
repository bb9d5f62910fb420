/*
 * Passes each event to its own target; if both fields name one object, it simply follows the
 * component.
 */
#include "behaviours/on_off.hpp"

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/scene_object.hpp"

void ONOff::onEnabled() {
    if (TurnOn) TurnOn->setActive(true);
}

void ONOff::onDisabled() {
    if (TurnOff) TurnOff->setActive(false);
}

void registerONOffTypes() {
    engine::registerComponent<ONOff>("ONOff").field("TurnOn", &ONOff::TurnOn).field("TurnOff", &ONOff::TurnOff);
}
