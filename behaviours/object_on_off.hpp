#pragma once
// Two groups of objects that follow the component: enabled, `OnActiveObjs` switch on and
// `OnDeactivateObjs` off; disabled, the reverse. Empty slots are skipped.
#include <vector>

#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"

class ObjectOnOff : public engine::Component {
public:
    // ---- Fields ------------------------------------------------------------------------------------
    std::vector<engine::ObjectRef> OnActiveObjs;
    std::vector<engine::ObjectRef> OnDeactivateObjs;

    // ---- Events ------------------------------------------------------------------------------------
    void onEnabled() override;
    void onDisabled() override;

    // ---- Operations --------------------------------------------------------------------------------
    // Sets every present member of `list` active to `value`.
    static void SetObjectsActivationSystem(const std::vector<engine::ObjectRef>& list, bool value);
};

// Registers ObjectOnOff with its scene fields.
void registerObjectOnOffTypes();
