#pragma once
// The world's navigation: the walkable mesh of the current scene and the route queries on it.
//
// The mesh is built from every enabled NavSurface (walkable floors) and NavObstacle (boxes carved out
// of them) on an active object (nav_components.hpp). It is rebuilt after each scene load, once
// the new scene's components have been created and enabled. Switching a surface or an obstacle on or
// off later (a car park that opens when a car arrives) marks the mesh out of date, and the next query
// brings it up to date first, rebuilding only the tiles the switched boxes reach; moving or resizing
// one is picked up by the next rebuild only.
//
// A mesh is built once per distinct set of boxes and settings: builds go through a NavMeshCache
// (nav_cache.hpp), the process-wide one unless setCache says otherwise, so a reload of the same
// scene, or the same scene in a second world, takes the mesh from memory, and the first load in a
// later run reads it from the cache folder (~/.cache/citydrive/navmesh by default; delete the
// folder to clear it). Only what a scene load builds is written there; meshes of switched boxes
// stay in memory.
//
// Route corners and nearest points lie on the surfaces, at the height of the walkable box they
// stand on.
//
// A scene without any NavSurface has no mesh, quietly: routes are not found, nothing is on the mesh.
// When surfaces exist but the mesh cannot be built, the error log says why and there is no mesh.
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/nav/nav_cache.hpp"
#include "engine/nav/navigation.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/world_system.hpp"

namespace engine {

class NavShape;
class World;

inline NavPoint toNavPoint(const Vec3& p) { return {p.x, p.y, p.z}; }
inline Vec3 toVec3(const NavPoint& p) { return {p.x, p.y, p.z}; }

// The world's navigation: world.system<Navigation>().
class Navigation : public WorldSystem {
public:
    explicit Navigation(World& world);
    ~Navigation();
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    // How the mesh is built (cell sizes, the agent's radius, height and climb); used from the next build.
    const NavBuildSettings& settings() const { return settings_; }
    void setSettings(const NavBuildSettings& settings);

    // Builds the mesh from the surfaces and obstacles now enabled, replacing the old one. Returns
    // whether there is a mesh afterwards. A surface with no area (zero or non-finite size) is left out
    // with an error naming its object.
    bool rebuild();
    void sceneLoaded() override { rebuild(); }

    // The cache builds go through; null builds every mesh afresh.
    const std::shared_ptr<NavMeshCache>& cache() const { return cache_; }
    void setCache(std::shared_ptr<NavMeshCache> cache) { cache_ = std::move(cache); }

    // The current mesh (rebuilt first when out of date), or nullptr.
    const NavMesh* mesh();

    // The route between two points over all areas of the mesh, as the corners of the shortest
    // polyline, start first (both ends snapped to the mesh, see NavMesh::findRoute). Without a mesh,
    // or when the two points are on separate floors, returns false and leaves `corners` empty.
    bool findRoute(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners);

    // The mesh point nearest to `p`, when it lies within `maxDistance` of `p` on the ground plane.
    std::optional<Vec3> sampleNearest(const Vec3& p, float maxDistance = std::numeric_limits<float>::infinity());

    // Whether `p` stands on the mesh: within onMeshTolerance() of it on the ground plane (and within
    // the agent's climb of it vertically). False without a mesh.
    bool isOnMesh(const Vec3& p);
    // The mesh keeps the agent radius clear of edges and obstacles; something standing in that band
    // (plus one cell of rounding) still counts as on the mesh.
    float onMeshTolerance() const { return settings_.agentRadius + settings_.cellSize; }

private:
    friend class NavShape;

    // Enabled surfaces and obstacles, in enable order.
    void add(NavShape& shape);
    void remove(NavShape& shape);

    // Collects the boxes of the surfaces and obstacles that count, logging those without area.
    // Returns whether any surface counts.
    bool collect(std::vector<NavBox>& walkable, std::vector<NavBox>& obstacles) const;
    // Builds afresh (`fromScratch`) or updates the mesh from the boxes that count now.
    bool refresh(bool fromScratch);

    World& world_;
    NavBuildSettings settings_;
    std::shared_ptr<NavMeshCache> cache_;
    std::unique_ptr<NavMesh> mesh_;
    std::vector<Handle<NavShape>> shapes_;
    bool stale_ = false;
};

}  // namespace engine
