#pragma once
// A touch area over a car model (a showroom turntable): while a finger that went down on the area
// is the only finger on the screen, dragging it sideways turns `Car` about its own vertical axis,
// by -Speed x (pixels moved) x frame time degrees each frame it moves. Lifting the finger ends the
// drag. Each frame of a drag logs "Enter Car ", and each turn logs "Car " with the new rotation.
//
// OnDown and OnUP are bound to the area's pointer-down and pointer-up events. `Car` is required
// while a finger drags.
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"

class TouchArea : public engine::Component {
public:
    // ---- Fields ---------------------------------------------------------------------------------------
    engine::ObjectRef Car;  // the model to turn
    float Speed = 1;        // degrees per pixel per second
    bool Clicked = false;   // runtime: a finger is down on the area

    // ---- Events ---------------------------------------------------------------------------------------
    void onUpdate() override;

    // ---- Operations -----------------------------------------------------------------------------------
    void OnDown();
    void OnUP();
};

// Registers TouchArea with its scene fields and bindable operations.
void registerTouchAreaTypes();
