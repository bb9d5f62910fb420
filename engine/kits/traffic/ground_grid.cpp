#include "engine/kits/traffic/ground_grid.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

float groundDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

void GroundGrid::build(const std::vector<Vec3>& points, float cellSize) {
    cellSize_ = std::max(cellSize, 0.01f);
    points_ = points;
    std::size_t buckets = 1;
    while (buckets < 2 * points_.size()) buckets *= 2;
    firstInBucket_.assign(buckets, kNone);
    nextInBucket_.assign(points_.size(), kNone);
    for (std::uint32_t i = 0; i < points_.size(); ++i) {
        const std::size_t b = bucketOf(cellOf(points_[i].x), cellOf(points_[i].z));
        nextInBucket_[i] = firstInBucket_[b];
        firstInBucket_[b] = i;
    }
}

bool GroundGrid::anyCloserThan(const Vec3& spot, float radius) const {
    if (points_.empty()) return false;
    // A point closer than one cell lies in the spot's cell or one of its eight neighbours. Cells
    // sharing a bucket only add candidates; the distance test decides.
    const std::int64_t x = cellOf(spot.x), z = cellOf(spot.z);
    for (std::int64_t dx = -1; dx <= 1; ++dx)
        for (std::int64_t dz = -1; dz <= 1; ++dz)
            for (std::uint32_t i = firstInBucket_[bucketOf(x + dx, z + dz)]; i != kNone; i = nextInBucket_[i]) {
                // The distance is at least the larger offset, so a point that far off along x or z is
                // passed over without working out the distance.
                const Vec3& p = points_[i];
                if (std::abs(p.x - spot.x) >= radius || std::abs(p.z - spot.z) >= radius) continue;
                if (groundDistance(p, spot) < radius) return true;
            }
    return false;
}

std::int64_t GroundGrid::cellOf(float v) const {
    // Far-off and NaN coordinates land in some cell rather than overflow the conversion.
    const float cell = std::floor(v / cellSize_);
    return std::isfinite(cell) ? static_cast<std::int64_t>(std::clamp(cell, -1e15f, 1e15f)) : 0;
}

std::size_t GroundGrid::bucketOf(std::int64_t x, std::int64_t z) const {
    const auto h =
        static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(z) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<std::size_t>(h >> 32) & (firstInBucket_.size() - 1);
}

}  // namespace engine
