#pragma once
// The scene side of navigation: the boxes the walkable mesh is built from, and the agents that walk it.
//
// Boxes. A NavSurface or NavObstacle is a box of `size` (in the object's local frame, scaled by its
// world scale) centred on the object's world position and turned by its world yaw; tilt plays no part.
// A NavSurface is walkable on its top face (a flat surface, size.y 0, is a floor at the object's
// height). A NavObstacle blocks every floor inside its footprint from its bottom face upwards (minus
// the agent's climb), so a floor further below it stays walkable. Enabling or disabling either marks
// the world's mesh out of date (nav_service.hpp).
//
// Agents. A NavAgent moves its object's transform along a route over the mesh, in game time, in
// phase 4 of the frame (per-frame calls), and turns the object about the vertical axis to face the
// way it moves. The route's corners lie on the surfaces, so the object walks at the height of the
// floor under it (across a low step between two floors it follows the line between their corners).
// The route is planned from wherever the object is when setDestination is called, so moving the
// object by hand (a teleport while it is switched off) is fine; the next setDestination plans from
// there. Disabling the agent, or deactivating its object, drops the route.
#include <vector>

#include "engine/base/math.hpp"
#include "engine/nav/navigation.hpp"
#include "engine/runtime/component.hpp"

namespace engine {

// What NavSurface and NavObstacle share: the box and its registration with the world's navigation.
class NavShape : public Component {
public:
    Vec3 size;

    // Whether the box is a floor (true) or carved out of the floors (false).
    virtual bool walkable() const = 0;
    // The box where its object is now, in world space.
    virtual NavBox box() const = 0;

    void onEnabled() final;
    void onDisabled() final;

protected:
    explicit NavShape(const Vec3& defaultSize) : size(defaultSize) {}
    // The footprint at the object's world position, yaw and scale, lying at its top (faceSign 1) or
    // bottom (faceSign -1) face.
    NavBox worldBox(float faceSign) const;
};

class NavSurface final : public NavShape {
public:
    NavSurface() : NavShape({1, 0, 1}) {}
    bool walkable() const override { return true; }
    NavBox box() const override { return worldBox(1); }
};

class NavObstacle final : public NavShape {
public:
    NavObstacle() : NavShape({1, 1, 1}) {}
    bool walkable() const override { return false; }
    NavBox box() const override { return worldBox(-1); }
};

class NavAgent : public Component {
public:
    float speed = 3.5f;             // metres per second
    float stoppingDistance = 0.0f;  // the agent stops this far (along the route) before the end
    float angularSpeed = 120.0f;    // degrees per second; 0 or less faces the way of travel at once
    bool isStopped = false;         // keeps the route but does not move

    // Plans a route from the object's position to `target` (snapped to the mesh) and makes it the
    // agent's route. Returns whether a route exists; when it does not - the agent is disabled or off the
    // mesh, there is no mesh, the target is on a floor it cannot reach - the agent has no route.
    bool setDestination(const Vec3& target);
    // Drops the route; the agent stands still.
    void resetPath();

    // Enabled on an active object that stands on the world's mesh (Navigation::isOnMesh).
    bool isOnNavMesh() const;
    bool hasPath() const { return motion_.hasPath(); }
    // The destination last asked for, before snapping to the mesh.
    Vec3 destination() const;
    // Distance along the route from where the agent was at its last move (or the route's start) to
    // its end; 0 without a route.
    float remainingDistance() const { return motion_.remainingDistance(); }
    // There is a route and the object is within stoppingDistance of its end, along the route. The
    // route stays after arrival.
    bool arrived() const;
    // The route's corners, the snapped start first and the snapped destination last; empty without one.
    std::vector<Vec3> corners() const;

    void onUpdate() override;
    void onDisabled() override;

private:
    void faceTravel(const Vec3& moved, float dt);

    NavAgentMotion motion_;
};

// Registers NavSurface, NavObstacle and NavAgent (and the shared box size) for scene files.
void registerNavigationTypes();

}  // namespace engine
