#pragma once
// Hides an object `DelayTime` seconds of real time after being enabled, so it hides also while the
// game is paused: `TargetItem` when `HideTargetItem` is set and the target is there, else this
// component's own object. Deactivating this object before then cancels the step.
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/routine.hpp"

class HideGameObject : public engine::Component {
public:
    // ---- Fields ------------------------------------------------------------------------------------
    bool HideTargetItem = false;  // hide TargetItem rather than this object
    float DelayTime = 0;          // real-time seconds
    engine::ObjectRef TargetItem;

    // ---- Events ------------------------------------------------------------------------------------
    void onEnabled() override;

private:
    engine::Routine HideAfterDelay();
};

// Registers HideGameObject with its scene fields.
void registerHideGameObjectTypes();
