/*
 * Implements the vector, quaternion and colour maths. Rotations are built by angleAxis, combined
 * by operator*, applied by rotate and blended by slerp. These share one convention: quaternions
 * have unit length, and in a product the right operand acts first.
 */
#include "engine/base/math.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

// fmod keeps the sign, so -90 becomes 270. A tiny negative plus 360 can round to exactly 360,
// which the last line turns into 0 to keep the range half-open.
float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    return d >= 360.0f ? 0.0f : d;
}
}  // namespace

float Vec3::length() const { return std::sqrt(x * x + y * y + z * z); }

// Vectors too short to have a usable direction give the zero vector instead of a division by
// almost zero.
Vec3 Vec3::normalized() const {
    const float len = length();
    return len > 1e-6f ? *this / len : Vec3{};
}

float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float distance(const Vec3& a, const Vec3& b) { return (a - b).length(); }
// t is not clamped: 1.5 goes half the distance past b.
Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
float lerp(float a, float b, float t) { return a + (b - a) * t; }
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The axis may have any length but must not be zero. 90 degrees about y gives roughly (0, 0.707,
// 0, 0.707).
Quat Quat::angleAxis(float degrees, const Vec3& axis) {
    const Vec3 n = axis.normalized();
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::fromEuler(const Vec3& d) {
    // Roll about z, then pitch about x, then yaw about y.
    return angleAxis(d.y, {0, 1, 0}) * angleAxis(d.x, {1, 0, 0}) * angleAxis(d.z, {0, 0, 1});
}

Vec3 Quat::euler() const {
    // Inverse of fromEuler (y * x * z order).
    const float sinPitch = std::clamp(2.0f * (w * x - y * z), -1.0f, 1.0f);
    // The clamp above matters here: rounding can push the sine just past 1, and asin would then
    // return NaN.
    const float pitch = std::asin(sinPitch);
    float yaw, roll;
    // Within about 0.8 degrees of straight up or down, yaw and roll turn about the same axis and
    // cannot be told apart. The other branch then gives the whole turn to yaw and sets roll to 0.
    if (std::abs(sinPitch) < 0.9999f) {
        yaw = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
        roll = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    } else {
        yaw = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
        roll = 0;
    }
    return {wrapDegrees(pitch * kRadToDeg), wrapDegrees(yaw * kRadToDeg), wrapDegrees(roll * kRadToDeg)};
}

Quat Quat::operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Same result as q * v * inverse(q), with two cross products in place of two quaternion products.
Vec3 Quat::rotate(const Vec3& v) const {
    const Vec3 u{x, y, z};
    const Vec3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
}

// The conjugate, which equals the inverse only at unit length.
Quat Quat::inverse() const { return {-x, -y, -z, w}; }

Quat slerp(const Quat& a, const Quat& bIn, float t) {
    Quat b = bIn;
    float cosTheta = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
    if (cosTheta < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    float wa, wb;
    // For nearly equal rotations sin(theta) approaches 0 and the division below would be unstable,
    // so plain linear weights are used; the final normalisation restores unit length.
    if (cosTheta > 0.9995f) {
        wa = 1 - t;
        wb = t;
    } else {
        const float theta = std::acos(cosTheta);
        const float s = std::sin(theta);
        wa = std::sin((1 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    Quat r{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    const float len = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
    return {r.x / len, r.y / len, r.z / len, r.w / len};
}

Color lerp(const Color& a, const Color& b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

}  // namespace engine
