/*
 * Keeps two object lists in opposite states, swapping them when the component is enabled and
 * disabled.
 */
#include "behaviours/object_on_off.hpp"

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/scene_object.hpp"

void ObjectOnOff::onEnabled() {
    SetObjectsActivationSystem(OnActiveObjs, true);
    // Runs second, so an object in both lists ends up off after enabling and, by the same order in
    // `onDisabled`, on after disabling.
    SetObjectsActivationSystem(OnDeactivateObjs, false);
}

void ObjectOnOff::onDisabled() {
    SetObjectsActivationSystem(OnActiveObjs, false);
    SetObjectsActivationSystem(OnDeactivateObjs, true);
}

void ObjectOnOff::SetObjectsActivationSystem(const std::vector<engine::ObjectRef>& list, bool value) {
    for (const engine::ObjectRef& member : list)
        if (member) member->setActive(value);
}

void registerObjectOnOffTypes() {
    engine::registerComponent<ObjectOnOff>("ObjectOnOff")
        .field("OnActiveObjs", &ObjectOnOff::OnActiveObjs)
        .field("OnDeactivateObjs", &ObjectOnOff::OnDeactivateObjs);
}
