#pragma once
// Switches an object off a while after being enabled: its own object (a timed call of
// `OnDisableGameObject`, which goes on while the object is off), or with `SpecificObject` the object
// `ObjectOff` (a routine, cancelled if this object is deactivated first). With `SpecificObject` and
// no `ObjectOff` it does nothing. Delays are game time.
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/routine.hpp"

class DisableMe : public engine::Component {
public:
    // ---- Fields ------------------------------------------------------------------------------------
    float DelayTime = 0;          // seconds
    bool SpecificObject = false;  // switch off ObjectOff instead of this object
    engine::ObjectRef ObjectOff;

    // ---- Events ------------------------------------------------------------------------------------
    void onEnabled() override;

    // ---- Operations --------------------------------------------------------------------------------
    void OnDisableGameObject();  // deactivates this component's own object

private:
    engine::Routine DisableAfter(engine::ObjectRef target, float delay);
};

// Registers DisableMe with its scene fields and operations.
void registerDisableMeTypes();
