#pragma once
// Buttons and an indicator switched on or off after a delay, when the component is enabled and once
// when the player's collider first enters its trigger.
//
// The button step waits its delay (game time), then for each present button of `UIBtns` shows or
// hides its object (`IsDisable`), or else sets whether it takes presses (`IsInputDisable`), or else
// leaves it. It is a routine, so deactivating the object before it fires cancels it. The indicator
// step is a timed call of `InDicatorActivation`, which goes on while the object is off.
//
// The trigger acts once per component lifetime: only a collider tagged "Player" arms it off, and
// after that first entry every later one is ignored. Note the trigger's indicator step waits the
// start delay, not the trigger delay. `Indicator` is required whenever an indicator flag is set.
#include <vector>

#include "engine/media/ui.hpp"
#include "engine/physics/collider.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/routine.hpp"

class ActivationDelayNextTask : public engine::Component {
public:
    // ---- Fields ------------------------------------------------------------------------------------
    float isDelayTimeStart = 0;                          // seconds: the enable delay, and the trigger's indicator delay
    float isDelayTimeTrigger = 0;                        // seconds: the trigger's button delay
    bool IsFunPlayInStart = false;                       // run the button step when enabled
    bool ItemsActivationInStart = false;                 // the value that step gives the buttons
    bool IsFunPlayInTrigger = false;                     // the value the trigger's button step gives them
    bool ItemsActivationInTrigger = false;               // run the button step when the trigger fires
    bool IsDisable = false;                              // the button step shows / hides the buttons' objects
    bool IsInputDisable = false;                         // else it sets whether they take presses
    bool IndicatorActivationInStart = false;             // switch the indicator when enabled
    bool IndicatorActivationInTrigger = false;           // switch it when the trigger fires
    bool IndicatorIsOnOrOff = false;                     // the state given to the indicator
    engine::ObjectRef Indicator;                         // required when either indicator flag is set
    std::vector<engine::Handle<engine::Button>> UIBtns;  // empty slots are skipped
    bool isTriggerUsed = false;                          // runtime: the trigger has fired

    // ---- Events ------------------------------------------------------------------------------------
    void onEnabled() override;
    void onTriggerEnter(engine::Collider& other) override;

    // ---- Operations --------------------------------------------------------------------------------
    void InDicatorActivation();  // Indicator active = IndicatorIsOnOrOff

private:
    engine::Routine ButtonsActivation(bool value, float delay);
};

// Registers ActivationDelayNextTask with its scene fields and operations.
void registerActivationDelayNextTaskTypes();
