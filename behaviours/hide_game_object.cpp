/*
 * Hides one object after a real-time wait that starts at each enabling.
 */
#include "behaviours/hide_game_object.hpp"

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/scene_object.hpp"

void HideGameObject::onEnabled() { startRoutine(HideAfterDelay()); }

engine::Routine HideGameObject::HideAfterDelay() {
    co_await engine::WaitRealSeconds{DelayTime};
    // The target is tested after the wait, so if it was destroyed meanwhile this component's own
    // object is hidden instead.
    if (HideTargetItem && TargetItem)
        TargetItem->setActive(false);
    else
        object().setActive(false);
}

void registerHideGameObjectTypes() {
    engine::registerComponent<HideGameObject>("HideGameObject")
        .field("HideTargetItem", &HideGameObject::HideTargetItem)
        .field("DelayTime", &HideGameObject::DelayTime)
        .field("TargetItem", &HideGameObject::TargetItem);
}
