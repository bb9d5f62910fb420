/*
 * Each flag starts its own routine from one shared coroutine body, and the bool argument alone
 * tells the two apart.
 */
#include "behaviours/off_animation.hpp"

#include "engine/runtime/reflection.hpp"

void OFFAnimation::onEnabled() {
    if (ActivePlz) startRoutine(SetAnimatorsAfterDelay(true));
    if (DeactivePlz) startRoutine(SetAnimatorsAfterDelay(false));
}

engine::Routine OFFAnimation::SetAnimatorsAfterDelay(bool enabled) {
    co_await engine::WaitSeconds{delay};
    // The list is read after the wait, so entries changed during the delay count as they then
    // stand.
    for (const engine::Handle<engine::UIAnimator>& animation : PanelAnimation) animation->setEnabled(enabled);
}

void registerOFFAnimationTypes() {
    engine::registerComponent<OFFAnimation>("OFFAnimation")
        .field("ActivePlz", &OFFAnimation::ActivePlz)
        .field("DeactivePlz", &OFFAnimation::DeactivePlz)
        .field("delay", &OFFAnimation::delay)
        .field("PanelAnimation", &OFFAnimation::PanelAnimation);
}
