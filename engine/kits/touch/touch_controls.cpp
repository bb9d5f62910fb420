#include "engine/kits/touch/touch_controls.hpp"

#include <algorithm>
#include <cmath>

#include "engine/media/ui.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"
#include "engine/services/input.hpp"

namespace engine {
namespace {

float lengthOf(Vec2 v) { return std::hypot(v.x, v.y); }
Vec2 scaled(Vec2 v, float s) { return {v.x * s, v.y * s}; }

bool inside(const UIArea& area, Vec2 p) {
    return p.x >= area.min.x && p.y >= area.min.y && p.x <= area.min.x + area.size.x && p.y <= area.min.y + area.size.y;
}

// The touch of a kept finger while it is still down; nullptr once it was lifted or cancelled.
const Touch* stillDown(const Input& input, int finger) {
    for (const Touch& t : input.touches())
        if (t.id == finger) return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled ? nullptr : &t;
    return nullptr;
}

// The oldest finger that went down inside the control's rectangle this frame.
const Touch* newFingerInside(const Input& input, const Component& control) {
    const UIRect* rect = control.object().getComponent<UIRect>();
    if (!rect) return nullptr;
    const UIArea area = rect->canvasArea();
    for (const Touch& t : input.touches())
        if (t.phase == TouchPhase::Began && inside(area, t.position)) return &t;
    return nullptr;
}

// Keeps the control's finger up to date: the finger it holds while down, else a new one from inside.
const Touch* trackFinger(const Input& input, const Component& control, int& finger) {
    if (finger >= 0) {
        if (const Touch* t = stillDown(input, finger)) return t;
        finger = -1;
    }
    const Touch* fresh = newFingerInside(input, control);
    if (fresh) finger = fresh->id;
    return fresh;
}

}  // namespace

// ---- TouchJoystick

Vec2 TouchJoystick::centre() const {
    if (held() && floating) return origin_;
    const UIRect* rect = object().getComponent<UIRect>();
    if (!rect) return {};
    const UIArea area = rect->canvasArea();
    return {area.min.x + area.size.x / 2, area.min.y + area.size.y / 2};
}

float TouchJoystick::effectiveRadius() const {
    if (radius > 0) return radius;
    const UIRect* rect = object().getComponent<UIRect>();
    if (!rect) return 0;
    const UIArea area = rect->canvasArea();
    return std::min(std::abs(area.size.x), std::abs(area.size.y)) / 2;
}

Vec2 TouchJoystick::keyboardValue() const {
    const Input& input = world().input();
    const auto axis = [&](const char* plus, const char* plusArrow, const char* minus, const char* minusArrow) {
        return (input.keyHeld(plus) || input.keyHeld(plusArrow) ? 1.0f : 0.0f) -
               (input.keyHeld(minus) || input.keyHeld(minusArrow) ? 1.0f : 0.0f);
    };
    const Vec2 v{axis("d", "right", "a", "left"), axis("w", "up", "s", "down")};
    const float len = lengthOf(v);
    return len > 1 ? scaled(v, 1 / len) : v;
}

void TouchJoystick::onUpdate() {
    const int before = finger_;
    const Touch* touch = trackFinger(world().input(), *this, finger_);
    if (!touch) {
        rest();
        if (useKeyboard) value_ = keyboardValue();
        return;
    }
    if (finger_ != before) origin_ = touch->position;
    const Vec2 c = centre();
    const Vec2 offset{touch->position.x - c.x, touch->position.y - c.y};
    const float r = effectiveRadius();
    const float reach = lengthOf(offset);
    knob_ = reach > r && reach > 0 ? scaled(offset, r / reach) : offset;
    const float push = r > 0 ? reach / r : 0;
    const float dz = std::clamp(deadZone, 0.0f, 0.99f);
    if (push <= dz) {
        value_ = {};
        return;
    }
    // From 0 at the dead zone's edge to 1 at the radius, in the finger's direction.
    const float strength = (std::min(push, 1.0f) - dz) / (1 - dz);
    value_ = scaled(offset, strength / reach);
}

void TouchJoystick::onDisabled() {
    finger_ = -1;
    rest();
}

void TouchJoystick::rest() {
    value_ = {};
    knob_ = {};
}

// ---- TouchLookPad

void TouchLookPad::onUpdate() {
    const int before = finger_;
    const Touch* touch = trackFinger(world().input(), *this, finger_);
    // The frame a finger goes down counts no movement: its delta is from before it was ours.
    delta_ = touch && finger_ == before ? scaled(touch->delta, sensitivity) : Vec2{};
}

void TouchLookPad::onDisabled() {
    finger_ = -1;
    delta_ = {};
}

void registerTouchControlTypes() {
    registerComponent<TouchJoystick>("TouchJoystick")
        .field("radius", &TouchJoystick::radius)
        .field("deadZone", &TouchJoystick::deadZone)
        .field("floating", &TouchJoystick::floating)
        .field("useKeyboard", &TouchJoystick::useKeyboard);
    registerComponent<TouchLookPad>("TouchLookPad").field("sensitivity", &TouchLookPad::sensitivity);
}

}  // namespace engine
