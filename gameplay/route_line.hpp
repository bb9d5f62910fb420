#pragma once
// Drawing a route's corners into a path line.
#include <vector>

#include "engine/base/math.hpp"
#include "engine/media/render.hpp"

// Gives `line` one point per corner. With at least one corner, point 0 starts at `start`; with two or
// more, every corner that is not the zero vector replaces its point (point 0 thus becomes the first
// corner unless that is zero). A zero corner leaves its point as it was: at `start` for point 0, at
// the origin for a new point, or at its earlier value. A single corner leaves the line at `start`.
void drawRouteCorners(engine::LineRenderer& line, const engine::Vec3& start, const std::vector<engine::Vec3>& corners);
