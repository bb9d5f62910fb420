#pragma once
// Points on the ground plane (x, z; heights ignored) filed in square cells, to ask quickly whether
// any of them lies near a spot. The cells are hashed into a table about twice as long as the list
// of points, so the memory follows the number of points, not the area they cover.
#include <cstdint>
#include <vector>

#include "engine/base/math.hpp"

namespace engine {

// The distance between two points on the ground plane.
float groundDistance(const Vec3& a, const Vec3& b);

class GroundGrid {
public:
    // Files `points` afresh in cells `cellSize` metres wide (at least a centimetre).
    void build(const std::vector<Vec3>& points, float cellSize);
    // Whether a filed point is less than `radius` metres from `spot`; `radius` is at most the cell size.
    bool anyCloserThan(const Vec3& spot, float radius) const;

private:
    std::int64_t cellOf(float v) const;
    std::size_t bucketOf(std::int64_t x, std::int64_t z) const;

    static constexpr std::uint32_t kNone = UINT32_MAX;
    float cellSize_ = 1;
    std::vector<Vec3> points_;
    std::vector<std::uint32_t> firstInBucket_;  // per bucket, the index of a point in it, or kNone
    std::vector<std::uint32_t> nextInBucket_;   // per point, the next point of its bucket, or kNone
};

}  // namespace engine
