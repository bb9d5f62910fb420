#pragma once
// Two independent switches: enabling the component switches `TurnOn` on, disabling it switches
// `TurnOff` off (each when set). Enabling never touches `TurnOff`, disabling never touches `TurnOn`.
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"

class ONOff : public engine::Component {
public:
    engine::ObjectRef TurnOn;
    engine::ObjectRef TurnOff;

    void onEnabled() override;
    void onDisabled() override;
};

// Registers ONOff with its scene fields.
void registerONOffTypes();
