#pragma once
// Building the tiles of a navigation mesh from walkable boxes and obstacles (nav_tiles.hpp).
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/nav/nav_tiles.hpp"

namespace engine {

// Checks the settings and the boxes, puts the boxes in canonical order and lays out the tiles they
// reach. Returns nullopt and says why in `error` when they cannot make a mesh (settings out of range,
// no walkable box, a box without area, too many tiles, too tall a level for the cell height).
std::optional<NavBuildPlan> planNavBuild(const std::vector<NavBox>& walkable, const std::vector<NavBox>& obstacles,
                                         const NavBuildSettings& settings, std::string& error);

// Builds every tile of the plan, taking a tile from `reuse` (may be null) where it has one of the same
// key. The others are built several at once on worker threads, all joined before it returns; `built`
// is how many were built. Returns null and says why in `error` when a tile cannot be built.
std::shared_ptr<const NavTileSet> buildNavTiles(const NavBuildPlan& plan, const NavTileSet* reuse, std::string& error,
                                                std::size_t& built);

}  // namespace engine
