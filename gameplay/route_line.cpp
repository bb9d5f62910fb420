#include "gameplay/route_line.hpp"

void drawRouteCorners(engine::LineRenderer& line, const engine::Vec3& start, const std::vector<engine::Vec3>& corners) {
    line.setPositionCount(static_cast<int>(corners.size()));
    if (!corners.empty()) line.setPosition(0, start);
    if (corners.size() < 2) return;
    for (std::size_t i = 0; i < corners.size(); ++i)
        if (corners[i] != engine::Vec3{}) line.setPosition(static_cast<int>(i), corners[i]);
}
