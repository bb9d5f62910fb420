#include "engine/nav/navigation.hpp"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <utility>

#include "engine/nav/nav_cache.hpp"
#include "engine/nav/nav_tile_build.hpp"
#include "engine/nav/recast_release.hpp"

namespace engine {

namespace {

using DetourMeshPtr = ReleasedPtr<dtNavMesh, dtFreeNavMesh>;
using DetourQueryPtr = ReleasedPtr<dtNavMeshQuery, dtFreeNavMeshQuery>;

int log2Ceil(std::size_t n) {
    int bits = 0;
    while ((std::size_t{1} << bits) < n) ++bits;
    return bits;
}

std::string tileName(const NavTile& tile) {
    return "tile (" + std::to_string(tile.x) + ", " + std::to_string(tile.z) + ")";
}

// How many polygons a tile's data holds.
int polygonCount(const std::vector<unsigned char>& data) {
    dtMeshHeader header;
    std::memcpy(&header, data.data(), sizeof(header));
    return header.polyCount;
}

// Hands a copy of a tile's data to the mesh, which writes its links into the copy and frees it.
bool addTile(dtNavMesh& mesh, const std::vector<unsigned char>& data) {
    auto* copy = static_cast<unsigned char*>(dtAlloc(static_cast<int>(data.size()), DT_ALLOC_PERM));
    if (!copy) return false;
    std::memcpy(copy, data.data(), data.size());
    if (dtStatusFailed(mesh.addTile(copy, static_cast<int>(data.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
        dtFree(copy);
        return false;
    }
    return true;
}

// Whether a ground point lies on a box's footprint, or within `margin` of it.
bool onFootprint(const NavBox& box, float x, float z, float margin) {
    const float yaw = box.yawDegrees * std::numbers::pi_v<float> / 180.0f;
    const float dx = x - box.centerX;
    const float dz = z - box.centerZ;
    const float lx = dx * std::cos(yaw) - dz * std::sin(yaw);
    const float lz = dx * std::sin(yaw) + dz * std::cos(yaw);
    return std::abs(lx) <= box.halfX + margin && std::abs(lz) <= box.halfZ + margin;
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
    NavBuildSettings settings;
    std::shared_ptr<NavMeshCache> cache;      // may be null
    std::shared_ptr<const NavTileSet> tiles;  // the tiles the mesh holds
    std::vector<NavBox> walkable;             // the boxes they were built from, for surface heights
    int tileBits = 0;                         // of a polygon's address, for its tile
    DetourMeshPtr mesh;
    DetourQueryPtr query;
    dtQueryFilter filter;
    std::array<float, 3> boundsMin{};
    std::array<float, 3> boundsMax{};

    // Why the set's tiles cannot make a mesh whose tiles take `bits` of a polygon's address, or "".
    static std::string checkTiles(const NavTileSet& set, int bits) {
        const int maxPolys = 1 << (navAddressBits - bits);
        bool anyFloor = false;
        for (const NavTile& tile : set.tiles) {
            if (!tile.data) continue;
            anyFloor = true;
            if (const int polys = polygonCount(*tile.data); polys > maxPolys) {
                return tileName(tile) + " has " + std::to_string(polys) + " polygons, more than the " +
                       std::to_string(maxPolys) + " a tile can address; use a smaller tile size";
            }
        }
        return anyFloor ? "" : "nothing walkable is left once the obstacles and edges are cleared";
    }

    // Sets up a new Detour mesh holding every tile of the set. Returns why it could not, or "".
    std::string assemble(const NavTileSet& set) {
        const int bits = log2Ceil(set.tiles.size());
        if (std::string problem = checkTiles(set, bits); !problem.empty()) return problem;
        tileBits = bits;
        mesh.reset(dtAllocNavMesh());
        dtNavMeshParams params{};
        params.tileWidth = static_cast<float>(settings.tileSize) * settings.cellSize;
        params.tileHeight = params.tileWidth;
        params.maxTiles = 1 << tileBits;
        params.maxPolys = 1 << (navAddressBits - tileBits);
        if (!mesh || dtStatusFailed(mesh->init(&params))) return "mesh could not be set up";
        for (const NavTile& tile : set.tiles) {
            if (tile.data && !addTile(*mesh, *tile.data)) return tileName(tile) + " could not be added";
        }
        query.reset(dtAllocNavMeshQuery());
        if (!query || dtStatusFailed(query->init(mesh.get(), settings.maxSearchNodes))) {
            return "route search could not be set up";
        }
        filter.setIncludeFlags(navWalkableFlag);
        return {};
    }

    // Swaps the tiles in which the set differs from the one the mesh holds, leaving the others in
    // place. The set must need as many address bits for its tiles as the mesh has.
    std::string swapTiles(const NavTileSet& set) {
        if (std::string problem = checkTiles(set, tileBits); !problem.empty()) return problem;
        const auto keys = [](const NavTileSet& s) {
            std::map<std::pair<int, int>, std::uint64_t> out;
            for (const NavTile& tile : s.tiles) out.emplace(std::pair{tile.x, tile.z}, tile.key);
            return out;
        };
        const auto kept = [](const std::map<std::pair<int, int>, std::uint64_t>& other, const NavTile& tile) {
            const auto it = other.find({tile.x, tile.z});
            return it != other.end() && it->second == tile.key;
        };
        const auto wanted = keys(set);
        for (const NavTile& tile : tiles->tiles) {
            if (kept(wanted, tile)) continue;
            const dtTileRef ref = mesh->getTileRefAt(tile.x, tile.z, 0);
            if (ref != 0 && dtStatusFailed(mesh->removeTile(ref, nullptr, nullptr))) {
                return tileName(tile) + " could not be removed";
            }
        }
        const auto held = keys(*tiles);
        for (const NavTile& tile : set.tiles) {
            if (kept(held, tile) || !tile.data) continue;
            if (!addTile(*mesh, *tile.data)) return tileName(tile) + " could not be added";
        }
        return {};
    }

    // Remembers what the mesh now holds.
    void adopt(const NavBuildPlan& plan, std::shared_ptr<const NavTileSet> set) {
        tiles = std::move(set);
        walkable = plan.walkable;
        boundsMin = plan.boundsMin;
        boundsMax = plan.boundsMax;
    }

    // Moves `p`, a point on the mesh, down (or up) onto the surface it stands for: the walkable box
    // under it whose height is nearest the mesh's there. The mesh may reach a cell past a box's edge.
    void putOnSurface(float* p) const {
        const NavBox* nearest = nullptr;
        for (const NavBox& box : walkable) {
            if (!onFootprint(box, p[0], p[2], settings.cellSize)) continue;
            if (!nearest || std::abs(box.y - p[1]) < std::abs(nearest->y - p[1])) nearest = &box;
        }
        if (nearest) p[1] = nearest->y;
    }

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
                                        const NavBuildSettings& settings, std::string* error,
                                        std::shared_ptr<NavMeshCache> cache) {
    const auto fail = [error](const std::string& problem) -> std::unique_ptr<NavMesh> {
        if (error) *error = "navigation mesh: " + problem;
        return nullptr;
    };
    std::string problem;
    const std::optional<NavBuildPlan> plan = planNavBuild(walkable, obstacles, settings, problem);
    if (!plan) return fail(problem);
    std::shared_ptr<const NavTileSet> tiles = cache ? cache->find(*plan, true) : nullptr;
    if (!tiles) {
        std::size_t built = 0;
        tiles = buildNavTiles(*plan, nullptr, problem, built);
        if (!tiles) return fail(problem);
        if (cache) cache->store(tiles, built, true);
    }
    auto impl = std::make_unique<Impl>();
    impl->settings = settings;
    impl->cache = std::move(cache);
    if (problem = impl->assemble(*tiles); !problem.empty()) return fail(problem);
    impl->adopt(*plan, std::move(tiles));
    return std::unique_ptr<NavMesh>(new NavMesh(std::move(impl)));
}

bool NavMesh::update(const std::vector<NavBox>& walkable, const std::vector<NavBox>& obstacles, std::string* error) {
    const auto fail = [error](const std::string& problem) {
        if (error) *error = "navigation mesh: " + problem;
        return false;
    };
    std::string problem;
    const std::optional<NavBuildPlan> plan = planNavBuild(walkable, obstacles, impl_->settings, problem);
    if (!plan) return fail(problem);
    if (plan->inputs == impl_->tiles->inputs) return true;
    std::shared_ptr<const NavTileSet> tiles = impl_->cache ? impl_->cache->find(*plan, false) : nullptr;
    if (!tiles) {
        std::size_t built = 0;
        tiles = buildNavTiles(*plan, impl_->tiles.get(), problem, built);
        if (!tiles) return fail(problem);
        if (impl_->cache) impl_->cache->store(tiles, built, false);
    }
    // A mesh whose tile count crosses a power of two needs other addresses: a new Detour mesh.
    problem = log2Ceil(tiles->tiles.size()) == impl_->tileBits ? impl_->swapTiles(*tiles) : impl_->assemble(*tiles);
    if (!problem.empty()) return fail(problem);
    impl_->adopt(*plan, std::move(tiles));
    return true;
}

const NavBuildSettings& NavMesh::settings() const { return impl_->settings; }

bool NavMesh::findRoute(NavPoint from, NavPoint to, std::vector<NavPoint>& corners) const {
    corners.clear();
    const float fromArray[3] = {from.x, from.y, from.z};
    const float toArray[3] = {to.x, to.y, to.z};
    dtPolyRef startRef = 0;
    dtPolyRef endRef = 0;
    float start[3];
    float end[3];
    if (!impl_->nearest(fromArray, startRef, start) || !impl_->nearest(toArray, endRef, end)) return false;

    std::vector<dtPolyRef> polys(static_cast<std::size_t>(impl_->settings.maxSearchNodes));
    int polyCount = 0;
    const dtStatus found = impl_->query->findPath(startRef, endRef, start, end, &impl_->filter, polys.data(),
                                                  &polyCount, impl_->settings.maxSearchNodes);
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
    for (int i = 0; i < cornerCount; ++i) {
        float* corner = &points[static_cast<std::size_t>(i) * 3];
        impl_->putOnSurface(corner);
        corners.push_back({corner[0], corner[1], corner[2]});
    }
    return true;
}

bool NavMesh::isOnMesh(NavPoint p, float tolerance) const {
    tolerance = std::max(tolerance, 0.0f);
    const float point[3] = {p.x, p.y, p.z};
    // A zero-sized search box can miss the polygon the point stands on; 1 mm is enough.
    const float reach = std::max(tolerance, 0.001f);
    const float extents[3] = {reach, impl_->settings.agentMaxClimb + reach, reach};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(impl_->query->findNearestPoly(point, extents, &impl_->filter, &ref, nearest)) || ref == 0) {
        return false;
    }
    return horizontalDistance(point, nearest) <= tolerance &&
           std::abs(point[1] - nearest[1]) <= impl_->settings.agentMaxClimb + tolerance;
}

NavPoint NavMesh::nearestPoint(NavPoint p) const {
    const float point[3] = {p.x, p.y, p.z};
    dtPolyRef ref = 0;
    float nearest[3];
    // A built mesh always has a polygon, so the widening search finds one.
    if (!impl_->nearest(point, ref, nearest)) return p;
    impl_->putOnSurface(nearest);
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
    if (corners_.empty() || !(dt > 0.0f) || arrived(current)) return current;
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
