/*
 * Switches one object off after `DelayTime`, using a timed call for its own object and a routine
 * for a chosen other one.
 */
#include "behaviours/disable_me.hpp"

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/scene_object.hpp"

void DisableMe::onEnabled() {
    if (!SpecificObject)
        invoke("OnDisableGameObject", DelayTime);
    else if (ObjectOff)
        startRoutine(DisableAfter(ObjectOff, DelayTime));
}

void DisableMe::OnDisableGameObject() { object().setActive(false); }

// `target` is a copy taken at enabling, so pointing `ObjectOff` elsewhere during the wait does not
// change which object goes off.
engine::Routine DisableMe::DisableAfter(engine::ObjectRef target, float delay) {
    co_await engine::WaitSeconds{delay};
    // The object may have been destroyed during the wait; then there is nothing left to switch off.
    if (target) target->setActive(false);
}

void registerDisableMeTypes() {
    engine::registerComponent<DisableMe>("DisableMe")
        .field("DelayTime", &DisableMe::DelayTime)
        .field("SpecificObject", &DisableMe::SpecificObject)
        .field("ObjectOff", &DisableMe::ObjectOff)
        .op("OnDisableGameObject", &DisableMe::OnDisableGameObject);
}
