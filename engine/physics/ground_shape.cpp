/*
 * Builds footprints and works out the push that parts two of them. separation() picks a routine by
 * the two kinds, and each routine gives a move for its first argument, or nothing when the depth
 * is zero or less. box() makes the axis unit length and the half extents non-negative, and the
 * projections and clamps in the routines depend on both.
 */
#include "engine/physics/ground_shape.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float dot(GroundVec a, GroundVec b) { return a.x * b.x + a.z * b.z; }

std::optional<GroundVec> circleFromCircle(const GroundShape& a, const GroundShape& b) {
    const GroundVec d = a.center - b.center;
    const float dist = d.length();
    const float depth = a.radius + b.radius - dist;
    if (depth <= 0) return std::nullopt;
    // Circles with the same centre have no direction between them, so +x is taken, which also
    // avoids dividing by zero.
    const GroundVec dir = dist > 1e-6f ? d * (1 / dist) : GroundVec{1, 0};
    return dir * depth;
}

// Moves the circle `a` out of the box `b`.
std::optional<GroundVec> circleFromBox(const GroundShape& a, const GroundShape& b) {
    const GroundVec az = b.axisZ();
    const GroundVec rel = a.center - b.center;
    const GroundVec p{dot(rel, b.axisX), dot(rel, az)};  // circle centre in the box's frame
    // The point of the box nearest to the circle's centre; it equals p when the centre is inside
    // the box or on its edge.
    const GroundVec q{std::clamp(p.x, -b.halfX, b.halfX), std::clamp(p.z, -b.halfZ, b.halfZ)};
    GroundVec local;
    if (p == q) {
        // Centre inside the box: leave through the nearest side.
        const float toX = b.halfX - std::abs(p.x);
        // With half extents 2 and 1, a centre at (1.5, 0) and radius 0.5, toX is 0.5 and toZ is 1,
        // so the circle leaves along +x by 0.5 + 0.5 = 1.
        const float toZ = b.halfZ - std::abs(p.z);
        if (toX < toZ)
            local = {(p.x < 0 ? -1.0f : 1.0f) * (toX + a.radius), 0};
        else
            local = {0, (p.z < 0 ? -1.0f : 1.0f) * (toZ + a.radius)};
    } else {
        const GroundVec out = p - q;
        const float dist = out.length();
        const float depth = a.radius - dist;
        if (depth <= 0) return std::nullopt;
        // out has length dist, so this gives it length depth: a circle of radius 1 whose centre is
        // 0.75 from the box moves 0.25.
        local = out * (depth / dist);
    }
    return b.axisX * local.x + az * local.z;
}

// Separating-axis test over the four side directions of the two rectangles.
std::optional<GroundVec> boxFromBox(const GroundShape& a, const GroundShape& b) {
    const GroundVec axes[4] = {a.axisX, a.axisZ(), b.axisX, b.axisZ()};
    const GroundVec d = b.center - a.center;
    float best = 0;
    GroundVec move;
    for (int i = 0; i < 4; ++i) {
        const GroundVec n = axes[i];
        // ra and rb are half the widths of the two rectangles as seen along n. The shapes overlap
        // along n by as much as their sum exceeds the distance between the centres, and a single
        // axis without overlap proves them apart.
        const float ra = a.halfX * std::abs(dot(a.axisX, n)) + a.halfZ * std::abs(dot(a.axisZ(), n));
        const float rb = b.halfX * std::abs(dot(b.axisX, n)) + b.halfZ * std::abs(dot(b.axisZ(), n));
        const float along = dot(d, n);
        const float depth = ra + rb - std::abs(along);
        if (depth <= 0) return std::nullopt;
        // Keeps the axis with the least overlap. The first one must be taken outright, as no
        // positive depth is below the starting 0. Two unrotated boxes of half size 1, with b 1.5
        // further along x, overlap by 0.5 there and by 2 along z, so a moves -0.5 in x.
        if (i == 0 || depth < best) {
            best = depth;
            move = n * (along > 0 ? -depth : depth);  // away from b
        }
    }
    return move;
}

}  // namespace

GroundShape GroundShape::box(GroundVec center, GroundVec axisX, float halfX, float halfZ) {
    GroundShape s;
    s.kind = Kind::Box;
    s.center = center;
    const float len = axisX.length();
    // An axis too short to give a direction falls back to +x, so the axis has unit length in
    // either case.
    s.axisX = len > 1e-6f ? axisX * (1 / len) : GroundVec{1, 0};
    s.halfX = std::abs(halfX);
    s.halfZ = std::abs(halfZ);
    return s;
}

GroundShape GroundShape::circle(GroundVec center, float radius) {
    GroundShape s;
    s.kind = Kind::Circle;
    s.center = center;
    s.radius = std::abs(radius);
    return s;
}

GroundBounds GroundShape::bounds() const {
    float ex = radius, ez = radius;
    if (kind == Kind::Box) {
        const GroundVec az = axisZ();
        // Adds the reach of both half sides along each world axis: half extents 2 and 1 turned a
        // quarter give ex = 1 and ez = 2.
        ex = halfX * std::abs(axisX.x) + halfZ * std::abs(az.x);
        ez = halfX * std::abs(axisX.z) + halfZ * std::abs(az.z);
    }
    return {center.x - ex, center.z - ez, center.x + ex, center.z + ez};
}

GroundShape GroundShape::moved(GroundVec offset) const {
    GroundShape s = *this;
    s.center = center + offset;
    return s;
}

std::optional<GroundVec> separation(const GroundShape& a, const GroundShape& b) {
    using Kind = GroundShape::Kind;
    if (a.kind == Kind::Circle && b.kind == Kind::Circle) return circleFromCircle(a, b);
    if (a.kind == Kind::Circle) return circleFromBox(a, b);
    if (b.kind == Kind::Circle) {
        // The arguments are swapped, so the move found is b's; its opposite parts the shapes by
        // moving a.
        const auto m = circleFromBox(b, a);
        return m ? std::optional<GroundVec>(*m * -1) : std::nullopt;
    }
    return boxFromBox(a, b);
}

bool overlaps(const GroundShape& a, const GroundShape& b) { return separation(a, b).has_value(); }

}  // namespace engine
