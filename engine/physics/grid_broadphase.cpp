/*
 * Finds the pairs of ground bounds that touch by sorting (cell, index) entries and comparing only
 * those that share a cell. pairs() first spreads the bounds over the grid or sets them aside as
 * large, then walks each run of equal cells, and last compares the large ones with everything.
 * Both ways put the lower index first and report a pair once, and a final sort makes the order
 * independent of the grid.
 */
#include "engine/physics/grid_broadphase.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool touch(const GroundBounds& a, const GroundBounds& b) {
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minZ <= b.maxZ && b.minZ <= a.maxZ;
}

// The clamp in cellOf() keeps both coordinates within 32 bits, so different cells never share a
// key. Negative coordinates sort after positive ones, which does no harm since the keys only group
// entries.
std::uint64_t cellKey(std::int64_t cx, std::int64_t cz) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cx)) << 32) | static_cast<std::uint32_t>(cz);
}

}  // namespace

void GridBroadphase::setCellSize(float metres) {
    if (metres > 0) cellSize_ = metres;
}

std::int64_t GridBroadphase::cellOf(float coordinate) const {
    // Clamped so that far-away coordinates share the outermost cells instead of overflowing.
    constexpr double kLimit = 1 << 30;
    // Rounds down rather than towards zero: with 8 m cells, -1 falls in cell -1 and 1 in cell 0.
    return static_cast<std::int64_t>(std::clamp(std::floor(double(coordinate) / cellSize_), -kLimit, kLimit));
}

const std::vector<GridBroadphase::Pair>& GridBroadphase::pairs(const std::vector<GroundBounds>& bounds) {
    entries_.clear();
    large_.clear();
    pairs_.clear();
    for (std::uint32_t i = 0; i < bounds.size(); ++i) {
        const GroundBounds& b = bounds[i];
        const std::int64_t x0 = cellOf(b.minX), x1 = cellOf(b.maxX), z0 = cellOf(b.minZ), z1 = cellOf(b.maxZ);
        // Both end cells count, hence the + 1: 8 by 8 cells make 64 and stay on the grid, 9 by 8
        // make 72 and are set aside.
        if ((x1 - x0 + 1) * (z1 - z0 + 1) > kMaxCellsPerEntry) {
            large_.push_back(i);
            continue;
        }
        for (std::int64_t x = x0; x <= x1; ++x)
            for (std::int64_t z = z0; z <= z1; ++z) entries_.push_back({cellKey(x, z), i});
    }
    std::sort(entries_.begin(), entries_.end(), [](const CellEntry& a, const CellEntry& b) {
        return a.cell != b.cell ? a.cell < b.cell : a.index < b.index;
    });

    for (std::size_t start = 0; start < entries_.size();) {
        std::size_t end = start;
        while (end < entries_.size() && entries_[end].cell == entries_[start].cell) ++end;
        for (std::size_t p = start; p < end; ++p)
            for (std::size_t q = p + 1; q < end; ++q) {
                const GroundBounds& a = bounds[entries_[p].index];
                const GroundBounds& b = bounds[entries_[q].index];
                if (!touch(a, b)) continue;
                // Two entries may share several cells: report the pair only in the cell that holds the
                // lower corner of their common area.
                if (cellKey(cellOf(std::max(a.minX, b.minX)), cellOf(std::max(a.minZ, b.minZ))) != entries_[start].cell)
                    continue;
                pairs_.emplace_back(entries_[p].index, entries_[q].index);  // sorted by index within a cell
            }
        start = end;
    }

    for (std::size_t k = 0; k < large_.size(); ++k) {
        const std::uint32_t l = large_[k];
        for (std::uint32_t i = 0; i < bounds.size(); ++i) {
            if (i == l || !touch(bounds[l], bounds[i])) continue;
            // The binary search relies on large_ being in ascending order, which the first loop
            // gives by visiting the indices in order.
            const bool otherLarge = std::binary_search(large_.begin(), large_.end(), i);
            if (otherLarge && i < l) continue;  // large pairs are reported from their lower index
            pairs_.emplace_back(std::min(l, i), std::max(l, i));
        }
    }
    std::sort(pairs_.begin(), pairs_.end());
    return pairs_;
}

}  // namespace engine
