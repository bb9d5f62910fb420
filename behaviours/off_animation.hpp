#pragma once
// Panel animators switched on and / or off a delay (game time) after the component is enabled:
// with `ActivePlz` one step enables every entry of `PanelAnimation`, with `DeactivePlz` another
// disables them; with both, both fire after the same delay, the enabling one first. Each step is a
// routine, cancelled if the object is deactivated first. Every entry must be set: an empty one is a
// scene-data error of the step.
// The entries are the panels' UI animators: switched on, each plays its motion from the start.
#include <vector>

#include "engine/kits/ui_animation/ui_animator.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/routine.hpp"

class OFFAnimation : public engine::Component {
public:
    // ---- Fields ------------------------------------------------------------------------------------
    bool ActivePlz = false;                                          // enable the animators after the delay
    bool DeactivePlz = false;                                        // disable them after the delay
    float delay = 0;                                                 // seconds
    std::vector<engine::Handle<engine::UIAnimator>> PanelAnimation;  // all required

    // ---- Events ------------------------------------------------------------------------------------
    void onEnabled() override;

private:
    engine::Routine SetAnimatorsAfterDelay(bool enabled);
};

// Registers OFFAnimation with its scene fields.
void registerOFFAnimationTypes();
