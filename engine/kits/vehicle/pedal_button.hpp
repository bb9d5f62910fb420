#pragma once
// An on-screen pedal or steering button of the car controls: gas, brake, left, right or hand brake.
//
// Its `input` (0..1) rises at `sensitivity` per second while `held` and falls at `gravity` per second
// otherwise, on game time (it stands still while the game is paused). With `slowStart` set it rises
// at 0.45 of that rate as long as the active player vehicle is slower than 130 km/h.
//
// Presses. A finger that goes down inside the button's UIRect (a touch in its Began phase there;
// touches come in canvas units) presses it, and lifting or cancelling that finger releases it,
// wherever it moved meanwhile. press() and release() do the same from code and from the scenario
// runner. A press counts only while the button is enabled and active in hierarchy. With
// `pressFeedback` set, a press scales the button's object to 0.85 and a release back to 1.
// Keyboard fallback for the window: pressing the button's key (`key`, or by kind "w", "s", "a", "d",
// "space") presses it and letting the key go releases it. Like a finger, a held key counts from its
// press: code that clears `held` (the HUD does, to take the controls away) leaves it released until
// the key is pressed again.
// Hiding the button (disabling it) releases it and drops its input to 0.
#include <string>

#include "engine/runtime/component.hpp"

namespace engine {

enum class PedalKind { Gas, Brake, Left, Right, Handbrake };

class PedalButton : public Component {
public:
    static constexpr float kPressedScale = 0.85f;
    static constexpr float kSlowStartShare = 0.45f;
    static constexpr float kSlowStartBelowKmh = 130;

    PedalKind kind = PedalKind::Gas;
    bool held = false;
    bool pressFeedback = true;
    bool slowStart = false;
    std::string key;        // empty: the kind's key
    float sensitivity = 4;  // input per second while held
    float gravity = 6;      // input per second after release
    float input = 0;        // 0..1, now

    // Whether the press counted.
    bool press();
    void release();
    // The keyboard key this button answers to.
    std::string keyName() const;

    void onDisabled() override;
    void onUpdate() override;

private:
    void followFinger();
    void followKey();

    int finger_ = -1;       // the touch that pressed the button, while it is down
    bool keyDown_ = false;  // the key was held last frame
};

}  // namespace engine
