#include "engine/nav/nav_tile_build.hpp"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>
#include <sched.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <exception>
#include <map>
#include <numbers>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "engine/nav/recast_release.hpp"

namespace engine {
namespace {

using HeightfieldPtr = ReleasedPtr<rcHeightfield, rcFreeHeightField>;
using CompactHeightfieldPtr = ReleasedPtr<rcCompactHeightfield, rcFreeCompactHeightfield>;
using ContourSetPtr = ReleasedPtr<rcContourSet, rcFreeContourSet>;
using PolyMeshPtr = ReleasedPtr<rcPolyMesh, rcFreePolyMesh>;
using PolyMeshDetailPtr = ReleasedPtr<rcPolyMeshDetail, rcFreePolyMeshDetail>;

// Raise whenever a change below changes the tiles it builds, so that no cache serves the old ones.
constexpr int buildVersion = 2;
// Tiles between these sizes keep a tile's vertex count inside Detour's 16-bit indices.
constexpr int minTileSize = 16;
constexpr int maxTileSize = 512;
// Region building: drop isolated specks below this many cells, merge regions below the second.
constexpr int minRegionCells = 4;
constexpr int mergeRegionCells = 400;
constexpr float contourMaxError = 1.3f;  // cells
constexpr float maxEdgeLength = 12.0f;   // metres
// Empty room kept below and above the surfaces in the height grid.
constexpr float verticalMargin = 1.0f;

// Keeps the first error Recast reports, to say why a build failed.
class BuildContext : public rcContext {
public:
    const std::string& firstError() const { return firstError_; }

private:
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category == RC_LOG_ERROR && firstError_.empty()) firstError_.assign(message, length);
    }

    std::string firstError_;
};

// The four corners of a box at its height, in order around it.
std::array<float, 12> corners(const NavBox& box) {
    const float yaw = box.yawDegrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(yaw);
    const float s = std::sin(yaw);
    constexpr std::array<std::array<float, 2>, 4> signs{{{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}};
    std::array<float, 12> out{};
    for (std::size_t i = 0; i < signs.size(); ++i) {
        const float lx = signs[i][0] * box.halfX;
        const float lz = signs[i][1] * box.halfZ;
        out[i * 3 + 0] = box.centerX + lx * c + lz * s;
        out[i * 3 + 1] = box.y;
        out[i * 3 + 2] = box.centerZ - lx * s + lz * c;
    }
    return out;
}

std::string checkBoxes(const std::vector<NavBox>& boxes, const char* kind) {
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const NavBox& b = boxes[i];
        const bool finite = std::isfinite(b.centerX) && std::isfinite(b.centerZ) && std::isfinite(b.halfX) &&
                            std::isfinite(b.halfZ) && std::isfinite(b.yawDegrees) && std::isfinite(b.y);
        if (!finite || b.halfX <= 0.0f || b.halfZ <= 0.0f) {
            return std::string(kind) + " box " + std::to_string(i) + " needs finite values and positive half extents";
        }
    }
    return {};
}

std::string checkSettings(const NavBuildSettings& s) {
    if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f)) return "cell size and cell height must be positive";
    if (!(s.agentRadius >= 0.0f) || !(s.agentHeight > 0.0f) || !(s.agentMaxClimb >= 0.0f)) {
        return "agent radius and climb must not be negative and agent height must be positive";
    }
    if (s.tileSize < minTileSize || s.tileSize > maxTileSize) {
        return "tile size must be between " + std::to_string(minTileSize) + " and " + std::to_string(maxTileSize) +
               " cells";
    }
    if (s.maxSearchNodes < 1 || s.maxSearchNodes >= 65535) return "search pool must hold 1 to 65534 nodes";
    return {};
}

// The boxes sorted by value, each -0 made +0, so that equal sets of boxes give equal bytes.
std::vector<NavBox> canonical(std::vector<NavBox> boxes) {
    const auto fields = [](const NavBox& b) {
        return std::tie(b.centerX, b.centerZ, b.halfX, b.halfZ, b.yawDegrees, b.y);
    };
    for (NavBox& b : boxes) {
        for (float* field : {&b.centerX, &b.centerZ, &b.halfX, &b.halfZ, &b.yawDegrees, &b.y}) *field += 0.0f;
    }
    std::ranges::sort(boxes, [&](const NavBox& a, const NavBox& b) { return fields(a) < fields(b); });
    return boxes;
}

void appendBoxes(std::vector<unsigned char>& out, const std::vector<NavBox>& boxes) {
    appendBytes(out, boxes.size());
    for (const NavBox& box : boxes) appendBytes(out, box);
}

// What every tile of a build depends on besides its boxes: the build code's version, Detour's data
// layout, the constants above and the settings that shape the tiles.
std::vector<unsigned char> buildParameters(const NavBuildSettings& s) {
    std::vector<unsigned char> out;
    for (const int value : {buildVersion, DT_NAVMESH_VERSION, static_cast<int>(sizeof(dtPolyRef)), minRegionCells,
                            mergeRegionCells, s.tileSize}) {
        appendBytes(out, value);
    }
    for (const float value : {contourMaxError, maxEdgeLength, verticalMargin, s.cellSize, s.cellHeight, s.agentRadius,
                              s.agentHeight, s.agentMaxClimb}) {
        appendBytes(out, value + 0.0f);
    }
    return out;
}

// The configuration shared by every tile; each tile sets its own bounds.
// The cores this process may run on (a process held to two cores gets two builders, not one per core
// of the machine).
std::size_t usableCores() {
    cpu_set_t cpus;
    if (sched_getaffinity(0, sizeof cpus, &cpus) == 0) return static_cast<std::size_t>(std::max(1, CPU_COUNT(&cpus)));
    return std::max(1u, std::thread::hardware_concurrency());
}

rcConfig baseConfig(const NavBuildSettings& settings) {
    rcConfig config{};
    config.cs = settings.cellSize;
    config.ch = settings.cellHeight;
    config.walkableHeight = static_cast<int>(std::ceil(settings.agentHeight / settings.cellHeight));
    config.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / settings.cellHeight));
    config.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / settings.cellSize));
    config.maxEdgeLen = static_cast<int>(maxEdgeLength / settings.cellSize);
    config.maxSimplificationError = contourMaxError;
    config.minRegionArea = minRegionCells;
    config.mergeRegionArea = mergeRegionCells;
    config.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    config.tileSize = settings.tileSize;
    config.borderSize = config.walkableRadius + 3;
    config.width = config.tileSize + 2 * config.borderSize;
    config.height = config.width;
    config.detailSampleDist = settings.cellSize * 6.0f;
    config.detailSampleMaxError = settings.cellHeight;
    return config;
}

// A box's footprint on the ground plane: x and z, least and greatest.
struct Footprint {
    float minX, minZ, maxX, maxZ;
};

Footprint footprint(const NavBox& box) {
    const auto c = corners(box);
    Footprint f{c[0], c[2], c[0], c[2]};
    for (std::size_t i = 3; i < c.size(); i += 3) {
        f.minX = std::min(f.minX, c[i]);
        f.maxX = std::max(f.maxX, c[i]);
        f.minZ = std::min(f.minZ, c[i + 2]);
        f.maxZ = std::max(f.maxZ, c[i + 2]);
    }
    return f;
}

// The tiles a footprint grown by `margin` reaches, as inclusive ranges of tile coordinates. A
// footprint ending exactly on a tile's edge does not reach into that tile.
struct TileRange {
    long long x0, z0, x1, z1;
    long long count() const { return (x1 - x0 + 1) * (z1 - z0 + 1); }
};

TileRange tilesReached(const Footprint& f, float margin, float tileWidth) {
    const auto first = [tileWidth](float v) { return static_cast<long long>(std::floor(v / tileWidth)); };
    const auto last = [tileWidth](float v) { return static_cast<long long>(std::ceil(v / tileWidth)) - 1; };
    return {first(f.minX - margin), first(f.minZ - margin), last(f.maxX + margin), last(f.maxZ + margin)};
}

// Runs the Recast steps for one tile: rasterise the floors, carve the obstacles, erode by the agent
// radius, split into regions, trace their outlines and turn them into polygons. Sets `error` when a
// step fails; returns null data when nothing in the tile is walkable.
std::shared_ptr<const std::vector<unsigned char>> buildTile(const NavBuildSettings& settings, const rcConfig& base,
                                                            const NavBuildPlan::Tile& tile, std::string& error) {
    BuildContext ctx;
    rcConfig cfg = base;
    const float tileWidth = static_cast<float>(cfg.tileSize) * cfg.cs;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    // The height grid spans this tile's floors; its base sits on a whole number of cells so that
    // neighbouring tiles round heights alike.
    float lowest = tile.walkable.front().y;
    float highest = lowest;
    for (const NavBox& box : tile.walkable) {
        lowest = std::min(lowest, box.y);
        highest = std::max(highest, box.y);
    }
    cfg.bmin[0] = static_cast<float>(tile.x) * tileWidth - border;
    cfg.bmin[1] = std::floor((lowest - verticalMargin) / cfg.ch) * cfg.ch;
    cfg.bmin[2] = static_cast<float>(tile.z) * tileWidth - border;
    cfg.bmax[0] = cfg.bmin[0] + tileWidth + 2.0f * border;
    cfg.bmax[1] = highest + settings.agentHeight + verticalMargin;
    cfg.bmax[2] = cfg.bmin[2] + tileWidth + 2.0f * border;
    const float obstacleTop = cfg.bmax[1] + verticalMargin;

    const std::string where = "tile (" + std::to_string(tile.x) + ", " + std::to_string(tile.z) + ")";
    const auto fail = [&](const char* step) {
        error = std::string(step) + " failed in " + where + (ctx.firstError().empty() ? "" : ": " + ctx.firstError());
        return nullptr;
    };

    // Two floor triangles per walkable box.
    std::vector<float> vertices;
    for (const NavBox& box : tile.walkable) {
        const auto c = corners(box);
        for (const int corner : {0, 1, 2, 0, 2, 3}) vertices.insert(vertices.end(), &c[corner * 3], &c[corner * 3 + 3]);
    }
    const std::vector<unsigned char> areas(vertices.size() / 9, RC_WALKABLE_AREA);

    HeightfieldPtr solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return fail("height grid");
    }
    if (!rcRasterizeTriangles(&ctx, vertices.data(), areas.data(), static_cast<int>(areas.size()), *solid,
                              cfg.walkableClimb)) {
        return fail("rasterising");
    }
    // A floor under another one with less than the agent's height between them is not walkable.
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    CompactHeightfieldPtr open(rcAllocCompactHeightfield());
    if (!open || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *open)) {
        return fail("open space");
    }
    solid.reset();
    // Carving before eroding pushes the walkable edge one agent radius away from each obstacle.
    for (const NavBox& obstacle : tile.obstacles) {
        const auto c = corners(obstacle);
        rcMarkConvexPolyArea(&ctx, c.data(), 4, obstacle.y - settings.agentMaxClimb, obstacleTop, RC_NULL_AREA, *open);
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *open)) return fail("erosion");
    // Monotone regions: no distance field and no watershed, a third of a tile's build on open streets,
    // at the price of longer, thinner polygons, which routes do not mind (corners are pulled tight).
    if (!rcBuildRegionsMonotone(&ctx, *open, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return fail("regions");
    }

    ContourSetPtr contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *open, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        return fail("contours");
    }
    if (contours->nconts == 0) return nullptr;
    PolyMeshPtr polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) return fail("polygons");
    PolyMeshDetailPtr detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *polys, *open, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
        return fail("surface detail");
    }
    if (polys->npolys == 0) return nullptr;
    if (polys->nverts >= 0xffff) {
        error = where + " has " + std::to_string(polys->nverts) +
                " vertices, more than a tile can hold; use a "
                "smaller tile size";
        return nullptr;
    }

    const std::vector<unsigned short> flags(static_cast<std::size_t>(polys->npolys), navWalkableFlag);
    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = flags.data();
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.tileX = tile.x;
    params.tileY = tile.z;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = where + " data could not be created";
        return nullptr;
    }
    const ReleasedPtr<unsigned char, dtFree> owned(data);
    return std::make_shared<const std::vector<unsigned char>>(data, data + size);
}

}  // namespace

std::optional<NavBuildPlan> planNavBuild(const std::vector<NavBox>& walkable, const std::vector<NavBox>& obstacles,
                                         const NavBuildSettings& settings, std::string& error) {
    error.clear();
    if (error = checkSettings(settings); !error.empty()) return std::nullopt;
    if (walkable.empty()) {
        error = "no walkable surface";
        return std::nullopt;
    }
    if (error = checkBoxes(walkable, "walkable"); !error.empty()) return std::nullopt;
    if (error = checkBoxes(obstacles, "obstacle"); !error.empty()) return std::nullopt;

    NavBuildPlan plan;
    plan.settings = settings;
    plan.walkable = canonical(walkable);
    plan.obstacles = canonical(obstacles);
    const std::vector<unsigned char> parameters = buildParameters(settings);
    plan.inputs = parameters;
    appendBoxes(plan.inputs, plan.walkable);
    appendBoxes(plan.inputs, plan.obstacles);
    plan.key = hashBytes(plan.inputs.data(), plan.inputs.size());

    float lowest = plan.walkable.front().y;
    float highest = lowest;
    for (const NavBox& box : plan.walkable) {
        lowest = std::min(lowest, box.y);
        highest = std::max(highest, box.y);
    }
    if ((highest - lowest + settings.agentHeight + 2.0f * verticalMargin) / settings.cellHeight >=
        static_cast<float>(RC_SPAN_MAX_HEIGHT)) {
        error = "walkable surfaces span too great a height for the cell height";
        return std::nullopt;
    }

    // The tiles whose own square a walkable box reaches, by z then x.
    const rcConfig base = baseConfig(settings);
    const float tileWidth = static_cast<float>(settings.tileSize) * settings.cellSize;
    const float border = static_cast<float>(base.borderSize) * settings.cellSize;
    constexpr long long maxTiles = 1LL << navMaxTileBits;
    const auto tooMany = [&](long long count) {
        error = "the walkable area needs " + std::to_string(count) + " tiles, more than " + std::to_string(maxTiles) +
                "; use a larger tile or cell size";
        return std::nullopt;
    };
    std::map<std::pair<long long, long long>, std::size_t> tileAt;  // (z, x)
    for (const NavBox& box : plan.walkable) {
        const TileRange r = tilesReached(footprint(box), 0.0f, tileWidth);
        if (r.count() > maxTiles) return tooMany(r.count());
        for (long long z = r.z0; z <= r.z1; ++z) {
            for (long long x = r.x0; x <= r.x1; ++x) tileAt.try_emplace({z, x}, 0);
        }
        if (static_cast<long long>(tileAt.size()) > maxTiles) return tooMany(static_cast<long long>(tileAt.size()));
    }
    for (auto& [place, index] : tileAt) {
        index = plan.tiles.size();
        plan.tiles.push_back({static_cast<int>(place.second), static_cast<int>(place.first), 0, {}, {}});
    }
    // Each tile builds from every box that reaches into it or its border.
    const auto share = [&](const std::vector<NavBox>& boxes, std::vector<NavBox> NavBuildPlan::Tile::*list) {
        for (const NavBox& box : boxes) {
            const TileRange r = tilesReached(footprint(box), border, tileWidth);
            for (long long z = r.z0; z <= r.z1; ++z) {
                for (long long x = r.x0; x <= r.x1; ++x) {
                    if (const auto it = tileAt.find({z, x}); it != tileAt.end())
                        (plan.tiles[it->second].*list).push_back(box);
                }
            }
        }
    };
    share(plan.walkable, &NavBuildPlan::Tile::walkable);
    share(plan.obstacles, &NavBuildPlan::Tile::obstacles);
    for (NavBuildPlan::Tile& tile : plan.tiles) {
        std::vector<unsigned char> bytes = parameters;
        appendBytes(bytes, tile.x);
        appendBytes(bytes, tile.z);
        appendBoxes(bytes, tile.walkable);
        appendBoxes(bytes, tile.obstacles);
        tile.key = hashBytes(bytes.data(), bytes.size());
    }

    const Footprint first = footprint(plan.walkable.front());
    plan.boundsMin = {first.minX, lowest - verticalMargin, first.minZ};
    plan.boundsMax = {first.maxX, highest + settings.agentHeight + verticalMargin, first.maxZ};
    for (const NavBox& box : plan.walkable) {
        const Footprint f = footprint(box);
        plan.boundsMin[0] = std::min(plan.boundsMin[0], f.minX);
        plan.boundsMin[2] = std::min(plan.boundsMin[2], f.minZ);
        plan.boundsMax[0] = std::max(plan.boundsMax[0], f.maxX);
        plan.boundsMax[2] = std::max(plan.boundsMax[2], f.maxZ);
    }
    return plan;
}

std::shared_ptr<const NavTileSet> buildNavTiles(const NavBuildPlan& plan, const NavTileSet* reuse, std::string& error,
                                                std::size_t& built) {
    auto set = std::make_shared<NavTileSet>();
    set->key = plan.key;
    set->inputs = plan.inputs;
    set->tiles.reserve(plan.tiles.size());
    std::unordered_map<std::uint64_t, const NavTile*> reusable;
    if (reuse) {
        for (const NavTile& tile : reuse->tiles) reusable.emplace(tile.key, &tile);
    }
    std::vector<std::size_t> toBuild;
    for (std::size_t i = 0; i < plan.tiles.size(); ++i) {
        const NavBuildPlan::Tile& tile = plan.tiles[i];
        set->tiles.push_back({tile.x, tile.z, tile.key, nullptr});
        if (const auto it = reusable.find(tile.key); it != reusable.end()) {
            set->tiles.back().data = it->second->data;
        } else {
            toBuild.push_back(i);
        }
    }

    // Workers take the next unbuilt tile until none is left; each writes only its own tiles' slots.
    const rcConfig base = baseConfig(plan.settings);
    std::vector<std::string> errors(toBuild.size());
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < toBuild.size(); i = next++) {
            try {
                set->tiles[toBuild[i]].data = buildTile(plan.settings, base, plan.tiles[toBuild[i]], errors[i]);
            } catch (const std::exception& e) {
                errors[i] = e.what();
            }
        }
    };
    const std::size_t workers = std::min(toBuild.size(), usableCores());
    {
        std::vector<std::jthread> helpers;
        for (std::size_t w = 1; w < workers; ++w) helpers.emplace_back(work);
        work();
    }  // joined here
    built = toBuild.size();
    for (const std::string& e : errors) {
        if (!e.empty()) {
            error = e;
            return nullptr;
        }
    }
    return set;
}

}  // namespace engine
