#pragma once
// Objects switched to `OnCheck` a delay (game time) after the component is enabled, and switched off
// at once when it is disabled, whatever `OnCheck` says. The delayed step is a routine: deactivating
// the object before it fires cancels it, so the targets end up off. Empty slots are skipped.
#include <vector>

#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/routine.hpp"

class OnEnableDelay : public engine::Component {
public:
    // ---- Fields ------------------------------------------------------------------------------------
    float delayTime = 0;   // seconds
    bool OnCheck = false;  // the state the targets get after the delay
    std::vector<engine::ObjectRef> TargetObj;

    // ---- Events ------------------------------------------------------------------------------------
    void onEnabled() override;
    void onDisabled() override;

private:
    engine::Routine SetTargetsAfterDelay();
    void setTargets(bool active) const;
};

// Registers OnEnableDelay with its scene fields.
void registerOnEnableDelayTypes();
