#include "engine/nav/navigation.hpp"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// Frees a Recast or Detour object with the library's own release function.
template <auto Free>
struct Release {
    template <typename T>
    void operator()(T* object) const {
        Free(object);
    }
};

using HeightfieldPtr = std::unique_ptr<rcHeightfield, Release<rcFreeHeightField>>;
using CompactHeightfieldPtr = std::unique_ptr<rcCompactHeightfield, Release<rcFreeCompactHeightfield>>;
using ContourSetPtr = std::unique_ptr<rcContourSet, Release<rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, Release<rcFreePolyMesh>>;
using PolyMeshDetailPtr = std::unique_ptr<rcPolyMeshDetail, Release<rcFreePolyMeshDetail>>;
using DetourMeshPtr = std::unique_ptr<dtNavMesh, Release<dtFreeNavMesh>>;
using DetourQueryPtr = std::unique_ptr<dtNavMeshQuery, Release<dtFreeNavMeshQuery>>;

// Polygon flag every walkable polygon carries; the query filter accepts it.
constexpr unsigned short walkableFlag = 1;
// Detour addresses a polygon with 22 bits split between tile and polygon index (the rest is a salt).
constexpr int addressBits = 22;
constexpr int maxTileBits = 14;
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

// Everything one tile build needs that is the same for all tiles.
struct TileInput {
    const NavBuildSettings& settings;
    const rcConfig& config;  // everything but the tile's own bounds
    const std::vector<float>& vertices;
    const std::vector<unsigned char>& areas;  // one per triangle
    const std::vector<std::array<float, 12>>& obstacles;
    float obstacleTop;
};

// One tile's Detour data, or why it could not be built. No data and no error: nothing walkable.
struct TileData {
    std::unique_ptr<unsigned char, Release<dtFree>> data;
    int size = 0;
    std::string error;
};

// Runs the Recast steps for one tile: rasterise the floors, carve the obstacles, erode by the agent
// radius, split into regions, trace their outlines and turn them into polygons.
TileData buildTile(const TileInput& in, int tileX, int tileZ, int maxPolys) {
    BuildContext ctx;
    rcConfig cfg = in.config;
    const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] += static_cast<float>(tileX) * tileWorld - border;
    cfg.bmin[2] += static_cast<float>(tileZ) * tileWorld - border;
    cfg.bmax[0] = cfg.bmin[0] + tileWorld + 2.0f * border;
    cfg.bmax[2] = cfg.bmin[2] + tileWorld + 2.0f * border;

    const auto fail = [&](const char* step) {
        TileData out;
        out.error = std::string(step) + " failed in tile (" + std::to_string(tileX) + ", " + std::to_string(tileZ) +
                    ")" + (ctx.firstError().empty() ? "" : ": " + ctx.firstError());
        return out;
    };

    HeightfieldPtr solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return fail("height grid");
    }
    if (!rcRasterizeTriangles(&ctx, in.vertices.data(), in.areas.data(), static_cast<int>(in.areas.size()), *solid,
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
    for (const auto& obstacle : in.obstacles) {
        rcMarkConvexPolyArea(&ctx, obstacle.data(), 4, obstacle[1] - in.settings.agentMaxClimb, in.obstacleTop,
                             RC_NULL_AREA, *open);
    }
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *open)) return fail("erosion");
    if (!rcBuildDistanceField(&ctx, *open)) return fail("distance field");
    if (!rcBuildRegions(&ctx, *open, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("regions");

    ContourSetPtr contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *open, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        return fail("contours");
    }
    if (contours->nconts == 0) return {};
    PolyMeshPtr polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) return fail("polygons");
    PolyMeshDetailPtr detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *polys, *open, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
        return fail("surface detail");
    }
    if (polys->npolys == 0) return {};
    if (polys->npolys > maxPolys || polys->nverts >= 0xffff) {
        TileData out;
        out.error = "tile (" + std::to_string(tileX) + ", " + std::to_string(tileZ) + ") has " +
                    std::to_string(polys->npolys) + " polygons, more than the " + std::to_string(maxPolys) +
                    " a tile can address; use a smaller tile size";
        return out;
    }

    const std::vector<unsigned short> flags(static_cast<std::size_t>(polys->npolys), walkableFlag);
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
    params.tileX = tileX;
    params.tileY = tileZ;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.walkableHeight = in.settings.agentHeight;
    params.walkableRadius = in.settings.agentRadius;
    params.walkableClimb = in.settings.agentMaxClimb;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    TileData out;
    unsigned char* data = nullptr;
    if (!dtCreateNavMeshData(&params, &data, &out.size)) {
        out.error = "tile (" + std::to_string(tileX) + ", " + std::to_string(tileZ) + ") data could not be created";
    }
    out.data.reset(data);
    return out;
}

int log2Ceil(int n) {
    int bits = 0;
    while ((1 << bits) < n) ++bits;
    return bits;
}

float horizontalDistance(const float* a, const float* b) { return std::hypot(a[0] - b[0], a[2] - b[2]); }

// The polygon nearest a point among those a search box touches, by the rule of Detour's own nearest-
// polygon query: standing over a polygon, only the height beyond the climb counts.
class NearestPolygon : public dtPolyQuery {
public:
    NearestPolygon(const dtNavMeshQuery& query, const float* point) : query_(query), point_(point) {}

    void process(const dtMeshTile* tile, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float closest[3];
            bool over = false;
            if (dtStatusFailed(query_.closestPointOnPoly(refs[i], point_, closest, &over))) continue;
            // In double: from far off the mesh, float squares cannot tell its corners apart.
            double d = 0.0;
            for (int axis = 0; axis < 3; ++axis) {
                const double delta = static_cast<double>(point_[axis]) - closest[axis];
                d += delta * delta;
            }
            if (over) {
                const double beyondClimb = std::abs(point_[1] - closest[1]) - tile->header->walkableClimb;
                d = beyondClimb > 0.0 ? beyondClimb * beyondClimb : 0.0;
            }
            if (ref_ == 0 || d < best_) {
                best_ = d;
                ref_ = refs[i];
                std::copy(closest, closest + 3, nearest_.begin());
            }
        }
    }

    dtPolyRef ref() const { return ref_; }
    const std::array<float, 3>& nearest() const { return nearest_; }

private:
    const dtNavMeshQuery& query_;
    const float* point_;
    double best_ = 0.0;
    dtPolyRef ref_ = 0;
    std::array<float, 3> nearest_{};
};

float distance(NavPoint a, NavPoint b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

}  // namespace

struct NavMesh::Impl {
    DetourMeshPtr mesh;
    DetourQueryPtr query;
    dtQueryFilter filter;
    std::array<float, 3> boundsMin{};
    std::array<float, 3> boundsMax{};
    float agentMaxClimb = 0.0f;
    int maxSearchNodes = 0;

    // The nearest polygon (0 when none) and point to `p` among those within `extents` of it. Detour
    // walks every tile cell a search box covers, mesh or not, so the box is clipped to the mesh's
    // bounds first: from far off the mesh a search then costs no more than one over the whole mesh.
    bool nearestWithin(const float* p, const float* extents, dtPolyRef& ref, float* point) const {
        constexpr float margin = 1.0f;  // metres around the bounds, for polygons on their very edge
        ref = 0;
        float center[3];
        float half[3];
        for (int axis = 0; axis < 3; ++axis) {
            const float low = std::max(p[axis] - extents[axis], boundsMin[axis] - margin);
            const float high = std::min(p[axis] + extents[axis], boundsMax[axis] + margin);
            if (!(low <= high)) return true;  // the box misses the mesh, or p is not a number
            center[axis] = (low + high) / 2.0f;
            half[axis] = (high - low) / 2.0f;
        }
        NearestPolygon found(*query, p);
        if (dtStatusFailed(query->queryPolygons(center, half, &filter, &found))) return false;
        ref = found.ref();
        if (ref != 0) std::copy(found.nearest().begin(), found.nearest().end(), point);
        return true;
    }

    // The nearest polygon and point to `p`, widening the search until it reaches the whole mesh.
    bool nearest(const float* p, dtPolyRef& ref, float* point) const {
        float farthest = 0.0f;
        for (const float x : {boundsMin[0], boundsMax[0]}) {
            for (const float z : {boundsMin[2], boundsMax[2]})
                farthest = std::max(farthest, std::hypot(p[0] - x, p[2] - z));
        }
        const float halfHeight = std::max(std::abs(p[1] - boundsMin[1]), std::abs(p[1] - boundsMax[1])) + 1.0f;
        float reach = 1.0f;
        for (;;) {
            const float extents[3] = {reach, halfHeight, reach};
            if (!nearestWithin(p, extents, ref, point)) return false;
            if (ref != 0) {
                // A hit in the corner of the search square may hide a nearer one just outside it.
                const float found = horizontalDistance(p, point);
                if (found <= reach || reach >= farthest) return true;
                reach = found;
            } else {
                if (reach >= farthest) return false;
                reach = std::min(reach * 4.0f, farthest);
            }
        }
    }
};

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

NavMesh::~NavMesh() = default;

std::unique_ptr<NavMesh> NavMesh::build(const std::vector<NavBox>& walkable, const std::vector<NavBox>& obstacles,
                                        const NavBuildSettings& settings, std::string* error) {
    const auto fail = [error](std::string message) -> std::unique_ptr<NavMesh> {
        if (error) *error = "navigation mesh: " + std::move(message);
        return nullptr;
    };
    if (std::string problem = checkSettings(settings); !problem.empty()) return fail(problem);
    if (walkable.empty()) return fail("no walkable surface");
    if (std::string problem = checkBoxes(walkable, "walkable"); !problem.empty()) return fail(problem);
    if (std::string problem = checkBoxes(obstacles, "obstacle"); !problem.empty()) return fail(problem);

    // Two floor triangles per walkable box.
    std::vector<float> vertices;
    for (const NavBox& box : walkable) {
        const auto c = corners(box);
        for (const int corner : {0, 1, 2, 0, 2, 3}) vertices.insert(vertices.end(), &c[corner * 3], &c[corner * 3 + 3]);
    }
    const std::vector<unsigned char> areas(vertices.size() / 9, RC_WALKABLE_AREA);
    float boundsMin[3];
    float boundsMax[3];
    rcCalcBounds(vertices.data(), static_cast<int>(vertices.size() / 3), boundsMin, boundsMax);
    boundsMin[1] -= verticalMargin;
    boundsMax[1] += settings.agentHeight + verticalMargin;
    if ((boundsMax[1] - boundsMin[1]) / settings.cellHeight >= static_cast<float>(RC_SPAN_MAX_HEIGHT)) {
        return fail("walkable surfaces span too great a height for the cell height");
    }

    std::vector<std::array<float, 12>> carved;
    carved.reserve(obstacles.size());
    for (const NavBox& box : obstacles) carved.push_back(corners(box));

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
    rcVcopy(config.bmin, boundsMin);
    rcVcopy(config.bmax, boundsMax);

    int gridWidth = 0;
    int gridDepth = 0;
    rcCalcGridSize(boundsMin, boundsMax, settings.cellSize, &gridWidth, &gridDepth);
    const long long tilesX = (gridWidth + settings.tileSize - 1) / settings.tileSize;
    const long long tilesZ = (gridDepth + settings.tileSize - 1) / settings.tileSize;
    if (tilesX * tilesZ > (1LL << maxTileBits)) {
        return fail("the walkable area needs " + std::to_string(tilesX * tilesZ) + " tiles, more than " +
                    std::to_string(1 << maxTileBits) + "; use a larger tile or cell size");
    }
    const int tileBits = log2Ceil(static_cast<int>(tilesX * tilesZ));
    const int maxPolys = 1 << (addressBits - tileBits);

    auto impl = std::make_unique<Impl>();
    impl->mesh.reset(dtAllocNavMesh());
    dtNavMeshParams meshParams{};
    rcVcopy(meshParams.orig, boundsMin);
    meshParams.tileWidth = static_cast<float>(settings.tileSize) * settings.cellSize;
    meshParams.tileHeight = meshParams.tileWidth;
    meshParams.maxTiles = 1 << tileBits;
    meshParams.maxPolys = maxPolys;
    if (!impl->mesh || dtStatusFailed(impl->mesh->init(&meshParams))) return fail("mesh could not be set up");

    const TileInput input{settings, config, vertices, areas, carved, boundsMax[1] + verticalMargin};
    int tilesWithFloor = 0;
    for (int tz = 0; tz < tilesZ; ++tz) {
        for (int tx = 0; tx < tilesX; ++tx) {
            TileData tile = buildTile(input, tx, tz, maxPolys);
            if (!tile.error.empty()) return fail(tile.error);
            if (!tile.data) continue;
            if (dtStatusFailed(impl->mesh->addTile(tile.data.get(), tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
                return fail("tile (" + std::to_string(tx) + ", " + std::to_string(tz) + ") could not be added");
            }
            static_cast<void>(tile.data.release());  // the mesh frees it now
            ++tilesWithFloor;
        }
    }
    if (tilesWithFloor == 0) return fail("nothing walkable is left once the obstacles and edges are cleared");

    impl->query.reset(dtAllocNavMeshQuery());
    if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh.get(), settings.maxSearchNodes))) {
        return fail("route search could not be set up");
    }
    impl->filter.setIncludeFlags(walkableFlag);
    rcVcopy(impl->boundsMin.data(), boundsMin);
    rcVcopy(impl->boundsMax.data(), boundsMax);
    impl->agentMaxClimb = settings.agentMaxClimb;
    impl->maxSearchNodes = settings.maxSearchNodes;
    return std::unique_ptr<NavMesh>(new NavMesh(std::move(impl)));
}

bool NavMesh::findRoute(NavPoint from, NavPoint to, std::vector<NavPoint>& corners) const {
    corners.clear();
    const float fromArray[3] = {from.x, from.y, from.z};
    const float toArray[3] = {to.x, to.y, to.z};
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    float start[3];
    float end[3];
    if (!impl_->nearest(fromArray, startRef, start) || !impl_->nearest(toArray, endRef, end)) return false;

    std::vector<dtPolyRef> polys(static_cast<std::size_t>(impl_->maxSearchNodes));
    int polyCount = 0;
    const dtStatus found = impl_->query->findPath(startRef, endRef, start, end, &impl_->filter, polys.data(),
                                                  &polyCount, impl_->maxSearchNodes);
    // A partial result ends at the polygon nearest the destination, short of it: no route.
    if (dtStatusFailed(found) || dtStatusDetail(found, DT_PARTIAL_RESULT) || polyCount == 0 ||
        polys[static_cast<std::size_t>(polyCount - 1)] != endRef) {
        return false;
    }

    // The funnel adds at most one corner per polygon crossed, plus both ends.
    const int maxCorners = polyCount + 2;
    std::vector<float> points(static_cast<std::size_t>(maxCorners) * 3);
    int cornerCount = 0;
    const dtStatus straight = impl_->query->findStraightPath(start, end, polys.data(), polyCount, points.data(),
                                                             nullptr, nullptr, &cornerCount, maxCorners);
    if (dtStatusFailed(straight) || dtStatusDetail(straight, DT_BUFFER_TOO_SMALL) || cornerCount == 0) return false;
    corners.reserve(static_cast<std::size_t>(cornerCount));
    for (int i = 0; i < cornerCount; ++i) corners.push_back({points[i * 3 + 0], points[i * 3 + 1], points[i * 3 + 2]});
    return true;
}

bool NavMesh::isOnMesh(NavPoint p, float tolerance) const {
    tolerance = std::max(tolerance, 0.0f);
    const float point[3] = {p.x, p.y, p.z};
    // A zero-sized search box can miss the polygon the point stands on; 1 mm is enough.
    const float reach = std::max(tolerance, 0.001f);
    const float extents[3] = {reach, impl_->agentMaxClimb + reach, reach};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(impl_->query->findNearestPoly(point, extents, &impl_->filter, &ref, nearest)) || ref == 0) {
        return false;
    }
    return horizontalDistance(point, nearest) <= tolerance &&
           std::abs(point[1] - nearest[1]) <= impl_->agentMaxClimb + tolerance;
}

NavPoint NavMesh::nearestPoint(NavPoint p) const {
    const float point[3] = {p.x, p.y, p.z};
    dtPolyRef ref = 0;
    float nearest[3];
    // A built mesh always has a polygon, so the widening search finds one.
    if (!impl_->nearest(point, ref, nearest)) return p;
    return {nearest[0], nearest[1], nearest[2]};
}

void NavAgentMotion::setSpeed(float metresPerSecond) { speed_ = std::max(metresPerSecond, 0.0f); }

void NavAgentMotion::setStoppingDistance(float metres) { stoppingDistance_ = std::max(metres, 0.0f); }

bool NavAgentMotion::setDestination(const NavMesh& mesh, NavPoint from, NavPoint to) {
    destination_ = to;
    position_ = from;
    if (!mesh.findRoute(from, to, corners_)) {
        nextCorner_ = 0;
        return false;
    }
    // The first corner is the start itself; a one-corner route starts at its end.
    position_ = corners_.front();
    nextCorner_ = std::min<std::size_t>(1, corners_.size() - 1);
    return true;
}

NavPoint NavAgentMotion::step(NavPoint current, float dt) {
    position_ = current;
    if (corners_.empty() || !(dt > 0.0f)) return current;
    float budget = std::min(speed_ * dt, remainingFrom(current) - stoppingDistance_);
    NavPoint at = current;
    while (budget > 0.0f) {
        const NavPoint target = corners_[nextCorner_];
        const float toTarget = distance(at, target);
        if (toTarget > budget) {
            const float t = budget / toTarget;
            at = {at.x + (target.x - at.x) * t, at.y + (target.y - at.y) * t, at.z + (target.z - at.z) * t};
            break;
        }
        at = target;
        budget -= toTarget;
        if (nextCorner_ + 1 == corners_.size()) break;
        ++nextCorner_;
    }
    position_ = at;
    return at;
}

bool NavAgentMotion::arrived(NavPoint current) const {
    constexpr float slack = 0.001f;
    return hasPath() && remainingFrom(current) <= stoppingDistance_ + slack;
}

float NavAgentMotion::remainingDistance() const { return remainingFrom(position_); }

float NavAgentMotion::remainingFrom(NavPoint p) const {
    if (corners_.empty()) return 0.0f;
    float total = distance(p, corners_[nextCorner_]);
    for (std::size_t i = nextCorner_ + 1; i < corners_.size(); ++i) total += distance(corners_[i - 1], corners_[i]);
    return total;
}

}  // namespace engine
