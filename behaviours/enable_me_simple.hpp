#pragma once
// Switches `EnableObject` on (when set) each time the component is enabled; it never switches it off.
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"

class EnableMeSimple : public engine::Component {
public:
    engine::ObjectRef EnableObject;

    void onEnabled() override;
};

// Registers EnableMeSimple with its scene field.
void registerEnableMeSimpleTypes();
