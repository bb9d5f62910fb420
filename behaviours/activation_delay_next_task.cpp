/*
 * Runs a button step and an indicator step after a delay, from two entry points: enabling, and the
 * first entry of the player's collider. Both share the `ButtonsActivation` routine, which gets its
 * value and delay as arguments, and `InDicatorActivation`, which is reached by a timed call.
 * Nothing here clears `isTriggerUsed`, so enabling again repeats the start steps but not the
 * trigger's.
 */
#include "behaviours/activation_delay_next_task.hpp"

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/scene_object.hpp"

void ActivationDelayNextTask::onEnabled() {
    if (IsFunPlayInStart) startRoutine(ButtonsActivation(ItemsActivationInStart, isDelayTimeStart));
    if (IndicatorActivationInStart) invoke("InDicatorActivation", isDelayTimeStart);
}

void ActivationDelayNextTask::onTriggerEnter(engine::Collider& other) {
    // Other colliders return before the flag is set, so they do not use up the single firing.
    if (!other.object().compareTag("Player") || isTriggerUsed) return;
    if (ItemsActivationInTrigger) startRoutine(ButtonsActivation(IsFunPlayInTrigger, isDelayTimeTrigger));
    if (IndicatorActivationInTrigger) invoke("InDicatorActivation", isDelayTimeStart);
    // Set even when neither trigger step is switched on, so the first player entry is spent either
    // way.
    isTriggerUsed = true;
}

// The timed calls name this operation by string, so that string must match the one registered
// below.
void ActivationDelayNextTask::InDicatorActivation() { Indicator->setActive(IndicatorIsOnOrOff); }

engine::Routine ActivationDelayNextTask::ButtonsActivation(bool value, float delay) {
    co_await engine::WaitSeconds{delay};
    // The list is read after the wait, so changes made to `UIBtns` meanwhile count.
    for (const engine::Handle<engine::Button>& button : UIBtns) {
        if (!button) continue;
        // `IsDisable` wins when both flags are set: with `value` false the object is hidden and
        // `interactable` keeps its old state.
        if (IsDisable)
            button->object().setActive(value);
        else if (IsInputDisable)
            button->interactable = value;
    }
}

void registerActivationDelayNextTaskTypes() {
    engine::registerComponent<ActivationDelayNextTask>("ActivationDelayNextTask")
        .field("isDelayTimeStart", &ActivationDelayNextTask::isDelayTimeStart)
        .field("isDelayTimeTrigger", &ActivationDelayNextTask::isDelayTimeTrigger)
        .field("IsFunPlayInStart", &ActivationDelayNextTask::IsFunPlayInStart)
        .field("ItemsActivationInStart", &ActivationDelayNextTask::ItemsActivationInStart)
        .field("IsFunPlayInTrigger", &ActivationDelayNextTask::IsFunPlayInTrigger)
        .field("ItemsActivationInTrigger", &ActivationDelayNextTask::ItemsActivationInTrigger)
        .field("IsDisable", &ActivationDelayNextTask::IsDisable)
        .field("IsInputDisable", &ActivationDelayNextTask::IsInputDisable)
        .field("IndicatorActivationInStart", &ActivationDelayNextTask::IndicatorActivationInStart)
        .field("IndicatorActivationInTrigger", &ActivationDelayNextTask::IndicatorActivationInTrigger)
        .field("IndicatorIsOnOrOff", &ActivationDelayNextTask::IndicatorIsOnOrOff)
        .field("Indicator", &ActivationDelayNextTask::Indicator)
        .field("UIBtns", &ActivationDelayNextTask::UIBtns)
        .field("isTriggerUsed", &ActivationDelayNextTask::isTriggerUsed)
        .op("InDicatorActivation", &ActivationDelayNextTask::InDicatorActivation);
}
