#include "app/autoplay/route_follow.hpp"

#include <algorithm>
#include <limits>

#include "app/autoplay/ground.hpp"

namespace autoplay {

namespace {

// The share along segment a-b of the point nearest to p, on the ground plane.
float nearestShare(engine::Vec3 a, engine::Vec3 b, engine::Vec3 p) {
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float lengthSquared = dx * dx + dz * dz;
    if (lengthSquared == 0) return 0;
    return std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / lengthSquared, 0.0f, 1.0f);
}

}  // namespace

RouteProgress followRoute(const std::vector<engine::Vec3>& points, engine::Vec3 position, float lookAhead) {
    if (points.size() == 1) return {points.front(), groundDistance(position, points.front())};

    // The segment whose nearest point is nearest to the body.
    std::size_t segment = 0;
    float share = 0;
    float best = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const float s = nearestShare(points[i], points[i + 1], position);
        const float d = groundDistance(position, engine::lerp(points[i], points[i + 1], s));
        if (d < best) {
            best = d;
            segment = i;
            share = s;
        }
    }

    const engine::Vec3 nearest = engine::lerp(points[segment], points[segment + 1], share);
    float remaining = best + groundDistance(nearest, points[segment + 1]);
    for (std::size_t i = segment + 1; i + 1 < points.size(); ++i) remaining += groundDistance(points[i], points[i + 1]);

    // Walk `lookAhead` metres on from the nearest point.
    engine::Vec3 from = nearest;
    float left = lookAhead;
    for (std::size_t i = segment + 1; i < points.size(); ++i) {
        const float length = groundDistance(from, points[i]);
        if (length >= left) return {engine::lerp(from, points[i], length > 0 ? left / length : 0), remaining};
        left -= length;
        from = points[i];
    }
    return {points.back(), remaining};
}

}  // namespace autoplay
