#pragma once
// Ground-plane geometry the bot plans with: the world's y is up, a body faces its forward axis, and
// bearings are measured on the x-z plane, positive to the right (clockwise seen from above).
#include "engine/base/math.hpp"

namespace autoplay {

// Distance between two points on the ground plane (heights ignored).
float groundDistance(engine::Vec3 a, engine::Vec3 b);

// Degrees from `forward` to the direction from `from` to `to`, in -180..180, positive to the right;
// 0 when the two points meet or `forward` is vertical.
float bearing(engine::Vec3 from, engine::Vec3 forward, engine::Vec3 to);

// `direction` turned by `degrees` about the vertical axis (positive to the right), flattened.
engine::Vec3 turnedOnGround(engine::Vec3 direction, float degrees);

// The joystick push (x right, y up, length up to 1) that walks along the ground `direction` when
// up on the stick walks away from a camera looking along `view`.
engine::Vec2 stickToward(engine::Vec3 direction, engine::Vec3 view);

}  // namespace autoplay
