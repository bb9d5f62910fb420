#pragma once
// The world-space shape of a road lane, kept between frames: its points in driving order, the
// distance from the start to the end of each segment and the total length.
//
// update() rebuilds the shape only when something it was built from differs: the lane's local
// points, its direction or loop flag, or the lane object's world position, rotation or scale (the
// three values a local point is mapped through). Those are compared with the values of the last
// build, so moving the lane object or any of its parents, or editing its points, shows at the next
// update() and an unchanged lane costs a few comparisons.
#include <vector>

#include "engine/base/math.hpp"

namespace engine {

class Transform;

class LaneGeometry {
public:
    // Brings the shape up to date with the lane's fields and its object's transform.
    void update(const Transform& transform, const std::vector<Vec3>& localPoints, int direction, bool loop);

    // The world points in driving order.
    const std::vector<Vec3>& points() const { return world_; }
    // Length along the driving order, including the closing segment of a loop; 0 below two points.
    float length() const { return length_; }
    // `distance` wrapped into [0, length) for a loop, unchanged otherwise.
    float wrap(float distance) const;
    // The point `distance` metres along the lane: clamped to the ends, wrapped for a loop; the
    // object's position when there are no points.
    Vec3 positionAt(float distance) const;
    // The unit driving direction on the ground plane there; the object's flat forward when the
    // lane has fewer than two distinct points.
    Vec3 directionAt(float distance) const;

private:
    struct Place {
        Vec3 from, to;
        float t = 0;  // 0 at `from`, 1 at `to`
    };
    Place locate(float distance) const;  // needs at least two points
    void rebuild();

    // What the shape was built from.
    bool built_ = false;
    std::vector<Vec3> localPoints_;
    int direction_ = 1;
    bool loop_ = false;
    Vec3 position_;
    Quat rotation_;
    Vec3 scale_;

    std::vector<Vec3> world_;
    std::vector<float> segmentEnds_;  // distance from the start to the end of each segment
    float length_ = 0;
};

}  // namespace engine
