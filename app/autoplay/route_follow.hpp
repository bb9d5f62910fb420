#pragma once
// Following a route drawn as a line of points (the path line on the road, the minimap's route): the
// bot finds where along the line it stands and aims at a point a little further on, as a driver
// looks down the road rather than at the bonnet.
#include <vector>

#include "engine/base/math.hpp"

namespace autoplay {

struct RouteProgress {
    engine::Vec3 aim;     // the point to head for
    float remaining = 0;  // metres from the body to the route's end, along the route
};

// The nearest point of the line `points` to `position` (on the ground plane), the point `lookAhead`
// metres further along the line (the line's end when that is nearer) and the length left from the
// body to the end: the body's distance to the line plus the line beyond the nearest point. A line
// of one point is that point; `points` must not be empty.
RouteProgress followRoute(const std::vector<engine::Vec3>& points, engine::Vec3 position, float lookAhead);

}  // namespace autoplay
