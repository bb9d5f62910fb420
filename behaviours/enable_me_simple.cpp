/*
 * Switches the referenced object on at each enabling; an empty reference is skipped, which makes
 * the field optional.
 */
#include "behaviours/enable_me_simple.hpp"

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/scene_object.hpp"

void EnableMeSimple::onEnabled() {
    if (EnableObject) EnableObject->setActive(true);
}

void registerEnableMeSimpleTypes() {
    engine::registerComponent<EnableMeSimple>("EnableMeSimple").field("EnableObject", &EnableMeSimple::EnableObject);
}
