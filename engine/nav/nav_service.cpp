/*
 * Keeps one mesh in step with the registered shapes, doing the work only when a query needs it.
 * Registration and settings changes just set a stale flag; the queries reach the mesh through
 * mesh(), which refreshes it first if the flag is set. A refresh gathers the boxes that count,
 * then updates the existing mesh or builds a new one through the cache.
 */
#include "engine/nav/nav_service.hpp"

#include <cmath>
#include <string>

#include "engine/nav/nav_components.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"

namespace engine {
namespace {

// Shapes stay registered until their own disabled event while a hierarchy is being switched off;
// from the switch on they no longer count.
bool counts(const NavShape* shape) {
    return shape && shape->isActiveAndEnabled() && shape->object().activeInHierarchy();
}

bool hasArea(const NavBox& box) {
    return std::isfinite(box.centerX) && std::isfinite(box.centerZ) && std::isfinite(box.y) &&
           std::isfinite(box.yawDegrees) && std::isfinite(box.halfX) && std::isfinite(box.halfZ) && box.halfX > 0 &&
           box.halfZ > 0;
}

std::string counted(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

Navigation::Navigation(World& world) : world_(world), cache_(NavMeshCache::global()) {}

Navigation::~Navigation() = default;

void Navigation::setSettings(const NavBuildSettings& settings) {
    settings_ = settings;
    // The next query finds that the mesh's settings differ and builds from scratch instead of
    // updating.
    stale_ = true;
}

void Navigation::add(NavShape& shape) {
    shapes_.emplace_back(&shape);
    stale_ = true;
}

void Navigation::remove(NavShape& shape) {
    // Handles whose shape no longer exists are dropped as well.
    std::erase_if(shapes_, [&shape](const Handle<NavShape>& h) { return !h || h.get() == &shape; });
    stale_ = true;
}

bool Navigation::collect(std::vector<NavBox>& walkable, std::vector<NavBox>& obstacles) const {
    bool anySurface = false;
    for (const Handle<NavShape>& handle : shapes_) {
        const NavShape* shape = handle.get();
        if (!counts(shape)) continue;
        // Noted before the area check, so a scene whose only surface has zero size still goes on
        // to a build and its error, not to the quiet no-navigation case.
        anySurface = anySurface || shape->walkable();
        const NavBox box = shape->box();
        // planNavBuild refuses a whole set of boxes over one like this.
        if (!hasArea(box)) {
            world_.log().error(shape->object().path() + " [" + shape->typeName() +
                               "]: the box has no area (size and scale must be finite and non-zero along x "
                               "and z); it is left out of the navigation mesh");
            continue;
        }
        (shape->walkable() ? walkable : obstacles).push_back(box);
    }
    return anySurface;
}

bool Navigation::refresh(bool fromScratch) {
    // Cleared before the outcome is known, so a failed build is logged once and not retried by
    // each query; the next shape or settings change sets it again.
    stale_ = false;
    std::vector<NavBox> walkable;
    std::vector<NavBox> obstacles;
    if (!collect(walkable, obstacles)) {  // a scene without navigation
        mesh_.reset();
        return false;
    }
    std::string error;
    if (!fromScratch && mesh_ && mesh_->settings() == settings_) {
        // A mesh that could not be updated is dropped, so no route runs over outdated floors.
        if (!mesh_->update(walkable, obstacles, &error)) mesh_.reset();
    } else {
        // Pointers handed out earlier by mesh() end here.
        mesh_.reset();
        mesh_ = NavMesh::build(walkable, obstacles, settings_, &error, cache_);
    }
    if (!mesh_) {
        world_.log().error("scene \"" + world_.activeSceneName() + "\": " + error + " (" +
                           counted(walkable.size(), "surface", "surfaces") + ", " +
                           counted(obstacles.size(), "obstacle", "obstacles") + ")");
    }
    return mesh_ != nullptr;
}

bool Navigation::rebuild() { return refresh(true); }

const NavMesh* Navigation::mesh() {
    if (stale_) refresh(false);
    return mesh_.get();
}

bool Navigation::findRoute(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) {
    corners.clear();
    const NavMesh* current = mesh();
    std::vector<NavPoint> points;
    if (!current || !current->findRoute(toNavPoint(from), toNavPoint(to), points)) return false;
    corners.reserve(points.size());
    for (const NavPoint& p : points) corners.push_back(toVec3(p));
    return true;
}

std::optional<Vec3> Navigation::sampleNearest(const Vec3& p, float maxDistance) {
    const NavMesh* current = mesh();
    if (!current) return std::nullopt;
    const Vec3 nearest = toVec3(current->nearestPoint(toNavPoint(p)));
    // Height is ignored: a point 10 above its nearest mesh point is at distance 0, and one off by
    // 3 in x and 4 in z is at 5.
    if (std::hypot(nearest.x - p.x, nearest.z - p.z) > maxDistance) return std::nullopt;
    return nearest;
}

bool Navigation::isOnMesh(const Vec3& p) {
    const NavMesh* current = mesh();
    return current && current->isOnMesh(toNavPoint(p), onMeshTolerance());
}

}  // namespace engine
