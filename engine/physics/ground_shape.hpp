#pragma once
// Footprints on the ground plane (x, z): oriented rectangles and circles, the overlap test between
// two of them and the shortest move that separates them. Colliders and triggers are compared by
// these footprints only; heights play no part.
#include <cmath>
#include <optional>

namespace engine {

// A point or direction on the ground plane.
struct GroundVec {
    float x = 0, z = 0;

    GroundVec operator+(GroundVec o) const { return {x + o.x, z + o.z}; }
    GroundVec operator-(GroundVec o) const { return {x - o.x, z - o.z}; }
    GroundVec operator*(float s) const { return {x * s, z * s}; }
    float length() const { return std::sqrt(x * x + z * z); }
    friend bool operator==(const GroundVec&, const GroundVec&) = default;
};

// Axis-aligned bounds on the ground plane.
struct GroundBounds {
    float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
};

struct GroundShape {
    enum class Kind { Box, Circle };

    // A rectangle with half extents halfX, halfZ along its own axes. `axisX` is its local x axis in
    // the world (unit length); its local z axis is `axisX` turned a quarter to (-axisX.z, axisX.x),
    // so a yaw of a degrees gives axisX = (cos a, -sin a) and local z = (sin a, cos a).
    static GroundShape box(GroundVec center, GroundVec axisX, float halfX, float halfZ);
    static GroundShape circle(GroundVec center, float radius);

    GroundBounds bounds() const;
    GroundVec axisZ() const { return {-axisX.z, axisX.x}; }
    // The same footprint moved by `offset`.
    GroundShape moved(GroundVec offset) const;

    Kind kind = Kind::Circle;
    GroundVec center;
    GroundVec axisX{1, 0};
    float halfX = 0, halfZ = 0;  // boxes
    float radius = 0;            // circles
};

// The shortest move of `a` that ends its overlap with `b`, or nothing when they do not overlap.
// Shapes that only touch along an edge or at a point do not overlap.
std::optional<GroundVec> separation(const GroundShape& a, const GroundShape& b);
bool overlaps(const GroundShape& a, const GroundShape& b);

}  // namespace engine
