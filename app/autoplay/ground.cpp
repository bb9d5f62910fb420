/*
 * Works on x and z alone, so slopes and heights do not affect the bot's steering or walking.
 */
#include "app/autoplay/ground.hpp"

#include <cmath>
#include <numbers>

namespace autoplay {

namespace {

// Degrees in one radian: multiplying turns radians into degrees, dividing does the reverse.
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

}  // namespace

float groundDistance(engine::Vec3 a, engine::Vec3 b) { return std::hypot(b.x - a.x, b.z - a.z); }

float bearing(engine::Vec3 from, engine::Vec3 forward, engine::Vec3 to) {
    const float dx = to.x - from.x, dz = to.z - from.z;
    // Without a direction on the ground there is no angle to measure, so straight ahead is
    // reported.
    if ((dx == 0 && dz == 0) || (forward.x == 0 && forward.z == 0)) return 0;
    // Looking along +z, +x is to the right: the cross term is positive for a point on the right.
    return std::atan2(forward.z * dx - forward.x * dz, forward.x * dx + forward.z * dz) * kDegrees;
}

engine::Vec3 turnedOnGround(engine::Vec3 direction, float degrees) {
    const float a = degrees / kDegrees;
    const float c = std::cos(a), s = std::sin(a);
    // Turning +z (0, 0, 1) by 90 gives (1, 0, 0), the right-hand side, matching the sign of
    // bearing().
    return {direction.x * c + direction.z * s, 0, direction.z * c - direction.x * s};
}

engine::Vec2 stickToward(engine::Vec3 direction, engine::Vec3 view) {
    const engine::Vec3 d = engine::Vec3{direction.x, 0, direction.z}.normalized();
    const engine::Vec3 up = engine::Vec3{view.x, 0, view.z}.normalized();
    const engine::Vec3 right{up.z, 0, -up.x};
    return {engine::dot(d, right), engine::dot(d, up)};
}

}  // namespace autoplay
