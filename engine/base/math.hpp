#pragma once
// Small vector maths for the ground-plane world: x and z span the ground, y points up.
// Rotations are quaternions; Euler angles are degrees applied in the order z, x, y (yaw last).

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;

    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(const Vec3& o) { return *this = *this + o; }
    Vec3& operator-=(const Vec3& o) { return *this = *this - o; }
    Vec3 scaled(const Vec3& o) const { return {x * o.x, y * o.y, z * o.z}; }
    float length() const;
    Vec3 normalized() const;
    friend bool operator==(const Vec3&, const Vec3&) = default;
};

float dot(const Vec3& a, const Vec3& b);
Vec3 cross(const Vec3& a, const Vec3& b);
float distance(const Vec3& a, const Vec3& b);
Vec3 lerp(const Vec3& a, const Vec3& b, float t);
float lerp(float a, float b, float t);
float clamp01(float v);

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static Quat identity() { return {}; }
    static Quat fromEuler(const Vec3& degrees);
    static Quat angleAxis(float degrees, const Vec3& axis);
    Vec3 euler() const;  // degrees, each in [0, 360)
    Quat operator*(const Quat& o) const;
    Vec3 rotate(const Vec3& v) const;
    Quat inverse() const;
    friend bool operator==(const Quat&, const Quat&) = default;
};

Quat slerp(const Quat& a, const Quat& b, float t);

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

Color lerp(const Color& a, const Color& b, float t);

}  // namespace engine
