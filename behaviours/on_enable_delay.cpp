/*
 * Enabling schedules a delayed write of the chosen state and disabling writes false at once, both
 * through one helper that skips empty slots.
 */
#include "behaviours/on_enable_delay.hpp"

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/scene_object.hpp"

void OnEnableDelay::onEnabled() { startRoutine(SetTargetsAfterDelay()); }

void OnEnableDelay::onDisabled() { setTargets(false); }

engine::Routine OnEnableDelay::SetTargetsAfterDelay() {
    co_await engine::WaitSeconds{delayTime};
    // `OnCheck` is read after the wait, so a change made during the delay still counts.
    setTargets(OnCheck);
}

void OnEnableDelay::setTargets(bool active) const {
    for (const engine::ObjectRef& target : TargetObj)
        if (target) target->setActive(active);
}

void registerOnEnableDelayTypes() {
    engine::registerComponent<OnEnableDelay>("OnEnableDelay")
        .field("delayTime", &OnEnableDelay::delayTime)
        .field("OnCheck", &OnEnableDelay::OnCheck)
        .field("TargetObj", &OnEnableDelay::TargetObj);
}
