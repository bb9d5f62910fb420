#pragma once

// Navigation core: a walkable mesh built from the level's ground boxes, route queries on it, and the
// motion of an agent that walks such a route.
//
// The world is a ground plane (x, z) with y up. Walkable surfaces are flat boxes (a road, a pavement,
// a car park); obstacles are box footprints (buildings, walls) carved out of them. The mesh keeps
// agents at least their radius (rounded up to whole cells) away from obstacles and from the outer
// edges of the walkable surfaces.
//
// The points the mesh hands out (route corners, nearest points) lie on the surfaces: each at the
// height of the walkable box it stands on. The mesh itself lies up to about two cell heights above
// them, which the vertical tolerance of isOnMesh absorbs. Horizontal positions are what matter on the
// ground plane.
//
// The mesh is made of square tiles, each built only from the boxes that reach into it. A build looks
// for the same inputs in a NavMeshCache first (nav_cache.hpp) and builds what it must on several
// threads at once; switching boxes later rebuilds only the tiles they reach (update). Queries share
// one search pool, so a mesh is queried from one thread at a time (the main thread).

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A position in world space (metres).
struct NavPoint {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    friend bool operator==(const NavPoint&, const NavPoint&) = default;
};

// A rectangle lying flat at height `y`, centred on (centerX, centerZ), with half extents halfX and
// halfZ along its own axes. `yawDegrees` turns it about the vertical axis; a positive yaw turns its
// +z side towards +x (clockwise seen from above): its local point (lx, lz) lies at world
// (centerX + lx*cos + lz*sin, centerZ - lx*sin + lz*cos).
//
// As a walkable box it is a floor at height y. As an obstacle it blocks every floor within its
// footprint from y minus the agent's climb upwards; floors further below (a passage under a raised
// obstacle) stay walkable.
struct NavBox {
    float centerX = 0.0f;
    float centerZ = 0.0f;
    float halfX = 0.5f;
    float halfZ = 0.5f;
    float yawDegrees = 0.0f;
    float y = 0.0f;

    friend bool operator==(const NavBox&, const NavBox&) = default;
};

// How finely the mesh is built and which agent it is built for. Lengths in metres.
struct NavBuildSettings {
    float cellSize = 0.2f;       // horizontal resolution of the walkable grid
    float cellHeight = 0.1f;     // vertical resolution
    float agentRadius = 0.3f;    // clearance kept from obstacles and floor edges
    float agentHeight = 2.0f;    // free height an agent needs above a floor
    float agentMaxClimb = 0.4f;  // largest step between floors an agent walks up or down
    int tileSize = 128;          // the mesh is built in square tiles of this many cells a side
    int maxSearchNodes = 4096;   // search pool size; bounds the length of a route in polygons

    friend bool operator==(const NavBuildSettings&, const NavBuildSettings&) = default;
};

class NavMeshCache;

// The walkable mesh of one level.
class NavMesh {
public:
    // Builds the mesh from the walkable boxes minus the obstacles (in any order: the same boxes give
    // the same mesh). With a cache, a mesh of the same inputs is taken from it (memory, then its
    // file), and a mesh that had to be built is kept in it (memory and file). Returns nullptr when the
    // settings are out of range, when there is no walkable box, when nothing walkable is left after
    // carving, or when the level is too large for the mesh's addressing; `error` (if given) then says
    // why.
    static std::unique_ptr<NavMesh> build(const std::vector<NavBox>& walkable, const std::vector<NavBox>& obstacles,
                                          const NavBuildSettings& settings = {}, std::string* error = nullptr,
                                          std::shared_ptr<NavMeshCache> cache = nullptr);

    // Brings the mesh to a new set of boxes, with the same settings: only the tiles whose boxes
    // changed are replaced, each taken from the cache's memory or rebuilt (a switch at run time
    // writes no file). Returns false, and says why as build() does, when the boxes make no mesh; the
    // mesh must then not be used any more.
    bool update(const std::vector<NavBox>& walkable, const std::vector<NavBox>& obstacles,
                std::string* error = nullptr);

    const NavBuildSettings& settings() const;

    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // The route from `from` to `to` as the corners of the shortest polyline over the mesh (all areas).
    // Both ends are first moved to the nearest mesh point, however far off the mesh they are: the
    // first corner is the snapped start, the last the snapped destination. Returns false and leaves
    // `corners` empty when the snapped destination cannot be reached from the snapped start (separate
    // floors, or a route longer than the search pool allows).
    bool findRoute(NavPoint from, NavPoint to, std::vector<NavPoint>& corners) const;

    // True when `p` is within `tolerance` of the mesh on the ground plane, and within the agent's climb
    // plus `tolerance` of it vertically. A negative tolerance counts as zero.
    bool isOnMesh(NavPoint p, float tolerance) const;

    // The point of the mesh nearest to `p`, searching as far as needed.
    NavPoint nearestPoint(NavPoint p) const;

private:
    struct Impl;
    explicit NavMesh(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl_;
};

// The motion of one agent along a route: where it is heading, at what speed, and how far it still
// has to go. The owner keeps the agent's position and hands it in on every step, so other code (a
// rag doll, a teleport) may move the agent between steps.
class NavAgentMotion {
public:
    float speed() const { return speed_; }
    // Metres per second; a negative speed counts as zero.
    void setSpeed(float metresPerSecond);

    float stoppingDistance() const { return stoppingDistance_; }
    // The agent stops this far (along the route) before the end; negative counts as zero.
    void setStoppingDistance(float metres);

    // Plans the route from `from` to `to` and makes it the current one. On failure the agent has no
    // route and stands still. Returns hasPath().
    bool setDestination(const NavMesh& mesh, NavPoint from, NavPoint to);

    // The destination last asked for (before snapping to the mesh).
    NavPoint destination() const { return destination_; }

    // Moves from `current` along the route by speed x dt, passing as many corners as that reaches,
    // and never closer to the end than the stopping distance. Returns the new position (also
    // remembered for remainingDistance()). Without a route, with dt <= 0, or once arrived, returns
    // `current`: an agent that has arrived stands still rather than creep on by rounding.
    NavPoint step(NavPoint current, float dt);

    // True when there is a route and `current` is within the stopping distance of its end, measured
    // along the route (1 mm of slack absorbs rounding).
    bool arrived(NavPoint current) const;

    // Distance along the route from the last known position (the route start, or the last step's
    // result) to the end; 0 without a route.
    float remainingDistance() const;

    bool hasPath() const { return !corners_.empty(); }

    // The current route's corners, start first; empty without a route.
    const std::vector<NavPoint>& corners() const { return corners_; }

private:
    float remainingFrom(NavPoint p) const;

    float speed_ = 3.5f;
    float stoppingDistance_ = 0.0f;
    NavPoint destination_;
    NavPoint position_;
    std::vector<NavPoint> corners_;
    std::size_t nextCorner_ = 0;  // the corner the agent walks towards
};

}  // namespace engine
