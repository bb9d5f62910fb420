#pragma once
// On-screen touch controls for walking: a joystick panel and a swipe pad for the camera.
//
// Each control sits on a UI object with a UIRect and takes the fingers that go down inside that
// rectangle (a touch in its Began phase there); it keeps such a finger until it is lifted or
// cancelled, wherever it moves meanwhile. Touch positions are compared with canvas positions as they
// are: the front-end reports touches in canvas units (its window shows the canvas's reference
// resolution). A control without a UIRect takes no fingers.
//
// The controls read the world's input in the per-frame phase (Component::onUpdate): a component that
// reads them earlier in the same frame sees the previous frame's result. Disabling a control, or
// deactivating its object, lets go of its finger and resets it to rest.
#include "engine/base/math.hpp"
#include "engine/runtime/component.hpp"

namespace engine {

// The joystick. value() is the stick's direction and strength: x to the right, y up (forward for
// the walking character), each in -1..1 and never longer than 1 together.
//
// With a finger on it the offset of the finger from the stick's centre (the rectangle's centre, or
// where the finger went down when `floating`) is divided by `radius` (0: half the rectangle's
// shorter side as drawn now). Inside `deadZone` (a share of the radius) the value is zero; beyond it
// the length rises from 0 at the dead zone's edge to 1 at the radius and stays 1 further out, so the
// value is clamped to the unit circle. Lifting the finger returns the value to zero.
// Without a finger, and with `useKeyboard`, held keys drive it: "w"/"up" and "s"/"down" for y,
// "d"/"right" and "a"/"left" for x, a diagonal scaled back to length 1.
class TouchJoystick : public Component {
public:
    float radius = 0;       // canvas units for a full push; 0: half the rectangle's shorter side
    float deadZone = 0.1f;  // share of the radius, 0..1
    bool floating = false;  // the centre is where the finger went down
    bool useKeyboard = true;

    Vec2 value() const { return value_; }
    // Whether a finger is on the joystick now.
    bool held() const { return finger_ >= 0; }
    // The knob's offset from the centre in canvas units, at most the radius (for drawing).
    Vec2 knobOffset() const { return knob_; }
    // The centre in canvas units while held, else the rectangle's centre (for drawing).
    Vec2 centre() const;

    void onUpdate() override;
    void onDisabled() override;

private:
    float effectiveRadius() const;
    Vec2 keyboardValue() const;
    void rest();

    int finger_ = -1;
    Vec2 origin_;
    Vec2 value_;
    Vec2 knob_;
};

// The camera swipe area: delta() is how far the finger that went down inside the rectangle moved
// during this frame, in canvas units times `sensitivity` (x to the right, y up); zero without one.
class TouchLookPad : public Component {
public:
    float sensitivity = 1;

    Vec2 delta() const { return delta_; }
    bool held() const { return finger_ >= 0; }

    void onUpdate() override;
    void onDisabled() override;

private:
    int finger_ = -1;
    Vec2 delta_;
};

// Registers TouchJoystick and TouchLookPad with their fields.
void registerTouchControlTypes();

}  // namespace engine
