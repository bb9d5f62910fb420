#pragma once
// The pieces a navigation mesh is made of, shared by the tile builder, the mesh and the tile cache.
//
// The mesh lies on a fixed grid of square tiles anchored at the world origin (tile (0, 0) covers x and
// z from 0 to one tile width). Each tile is built only from the boxes that reach into it, so a tile's
// Detour data depends on nothing but the settings, its place on the grid and those boxes: the hash of
// these is the tile's key, and two meshes share every tile whose key they share.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/nav/navigation.hpp"

namespace engine {

// Polygon flag every walkable polygon carries; the route filter accepts it.
constexpr unsigned short navWalkableFlag = 1;
// Detour addresses a polygon with 22 bits split between tile and polygon index (the rest is a salt);
// at most 2^14 tiles leaves a tile room for 256 polygons.
constexpr int navAddressBits = 22;
constexpr int navMaxTileBits = 14;

// One tile's place, key and built data.
struct NavTile {
    int x = 0;
    int z = 0;
    std::uint64_t key = 0;
    // Detour tile data; null when nothing in the tile is walkable. Never changed once built: a mesh
    // copies it before handing it to Detour, which writes its links into the copy.
    std::shared_ptr<const std::vector<unsigned char>> data;
};

// Every tile of one mesh, with the inputs they were built from. Shared and never changed once made.
struct NavTileSet {
    std::uint64_t key = 0;
    std::vector<unsigned char> inputs;  // NavBuildPlan::inputs
    std::vector<NavTile> tiles;         // in NavBuildPlan::tiles order
};

// What one build works from: the boxes in a canonical order (so the same set of boxes, in any order,
// gives the same mesh and the same key) and each tile's share of them.
struct NavBuildPlan {
    struct Tile {
        int x = 0;
        int z = 0;
        std::uint64_t key = 0;
        std::vector<NavBox> walkable;  // the boxes whose footprint reaches into the tile and its border
        std::vector<NavBox> obstacles;
    };

    NavBuildSettings settings;
    std::vector<NavBox> walkable;
    std::vector<NavBox> obstacles;
    // The settings, the build constants and the sorted boxes, byte by byte: what a cached mesh must
    // match exactly to be used.
    std::vector<unsigned char> inputs;
    std::uint64_t key = 0;             // hash of `inputs`
    std::vector<Tile> tiles;           // every tile a walkable box reaches, by z then x
    std::array<float, 3> boundsMin{};  // around the walkable boxes, with room above for the agent
    std::array<float, 3> boundsMax{};
};

// Appends the bytes of a plain value.
template <typename T>
void appendBytes(std::vector<unsigned char>& out, const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

// 64-bit FNV-1a: the key of a set of inputs, and the check sum of a cache file.
inline std::uint64_t hashBytes(const unsigned char* bytes, std::size_t size,
                               std::uint64_t hash = 0xcbf29ce484222325ULL) {
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3ULL;
    return hash;
}

}  // namespace engine
