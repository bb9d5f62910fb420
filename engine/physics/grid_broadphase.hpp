#pragma once
// The broadphase of the physics step: a uniform grid over the ground plane that finds the pairs of
// bounds that may overlap, so the exact footprint test runs only on neighbours. Bounds that would
// cover more than `kMaxCellsPerEntry` cells (a long road, a whole car park) are kept aside and
// compared with every entry instead of being spread over the grid.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/ground_shape.hpp"

namespace engine {

class GridBroadphase {
public:
    static constexpr int kMaxCellsPerEntry = 64;
    using Pair = std::pair<std::uint32_t, std::uint32_t>;

    explicit GridBroadphase(float cellSize = 8.0f) { setCellSize(cellSize); }
    // Cell side in metres; values that are not positive keep the current size.
    void setCellSize(float metres);
    float cellSize() const { return cellSize_; }

    // Every pair (i, j) with i < j of entries whose bounds overlap or touch, each pair once, sorted.
    // Bounds must be finite. The result stays valid until the next call.
    const std::vector<Pair>& pairs(const std::vector<GroundBounds>& bounds);

private:
    struct CellEntry {
        std::uint64_t cell;
        std::uint32_t index;
    };
    std::int64_t cellOf(float coordinate) const;

    float cellSize_ = 8.0f;
    std::vector<CellEntry> entries_;
    std::vector<std::uint32_t> large_;
    std::vector<Pair> pairs_;
};

}  // namespace engine
