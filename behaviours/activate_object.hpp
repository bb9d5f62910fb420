#pragma once
// Turns the garage's car with a one-finger swipe. The swipe area's pointer-down and pointer-up events
// call `OnDown` and `OnUP`; while a press is on (`Clicked`) and exactly one finger touches the
// screen, each frame that finger moves turns `Car` about its own up axis by the finger's horizontal
// movement (pixels) x `Speed` x the frame time, in degrees: a swipe to the right turns it clockwise
// seen from above. The finger lifting ends the press. The garage points `Car` at the car on show.
#include "menu/car_turner.hpp"

// `Car` (the turned object, optional) comes from CarTurner, so the garage's `Swip` can hold this.
class ActivateObject : public CarTurner {
public:
    // ---- Fields ------------------------------------------------------------------------------------
    float Speed = 1;
    bool Clicked = false;  // a press on the swipe area is on

    // ---- Events ------------------------------------------------------------------------------------
    void onUpdate() override;

    // ---- Operations --------------------------------------------------------------------------------
    void OnDown();  // sets Clicked
    void OnUP();    // clears Clicked
};

// Registers ActivateObject with its scene fields and operations.
void registerActivateObjectTypes();
