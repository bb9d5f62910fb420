#pragma once
// Colliders, rigid bodies and the physics step of the ground-plane world.
//
// Shapes. A collider is a footprint on the ground plane (x, z); heights play no part. A BoxCollider
// is a rectangle of `size.x` by `size.z` (scaled by the object's world scale) turned by the object's
// world yaw; a CircleCollider is a circle of `radius` (scaled by the larger of the x and z scales),
// and so is the footprint of an upright CapsuleCollider (a character, a passenger).
// `center` is an offset in the object's local space. The physics layer is the object's.
//
// Rigid bodies. The rigid body of a collider is the nearest enabled RigidBody on its object or its
// parents. Every physics step moves each non-kinematic body by its velocity (and turns it by its
// angular velocity) over the frame's game time; there is no gravity fall on the ground plane and no
// collision response in the step (the car model asks Physics::pushOut itself).
//
// Trigger events. Two enabled colliders on active objects make a trigger contact while their
// footprints overlap, at least one of them is a trigger, at least one has a rigid body (kinematic
// counts) and they do not share one rigid body. Each physics step compares the current contacts
// with the previous ones, so contacts made by setting a transform count as much as those made by
// motion. At the start of a contact each side gets onTriggerEnter(other) once, at its end
// onTriggerExit(other) once: "each side" is every enabled component of the collider's object and,
// when the collider's rigid body sits on another object, of that object too. Exits come before
// enters; within each, contacts in the order their colliders were enabled.
// When a collider is disabled, or its object deactivated or destroyed, during a contact, the other
// side gets its exit at once, inside that call; the side that went away gets none.
// While the time scale is 0 the step does not run: nothing moves and no trigger event comes.
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/physics/grid_broadphase.hpp"
#include "engine/physics/ground_shape.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/world_system.hpp"

namespace engine {

class RigidBody;
class World;

class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center{};  // local offset of the footprint's centre

    int layer() const;
    // The nearest enabled RigidBody on this object or its parents, or nullptr.
    RigidBody* attachedRigidBody() const;
    // The footprint where the object is now.
    GroundShape groundShape() const;

    // Registration with the physics step; not meant to be overridden.
    void onEnabled() final;
    void onDisabled() final;

protected:
    // The footprint centred at `worldCenter` for the object's world rotation and scale.
    virtual GroundShape footprint(GroundVec worldCenter, const Quat& rotation, const Vec3& scale) const = 0;
};

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};

protected:
    GroundShape footprint(GroundVec worldCenter, const Quat& rotation, const Vec3& scale) const override;
};

class CircleCollider : public Collider {
public:
    float radius = 0.5f;

protected:
    GroundShape footprint(GroundVec worldCenter, const Quat& rotation, const Vec3& scale) const override;
};

// Stands upright; `height` is kept for the scene's sake, the footprint is its circle.
class CapsuleCollider : public CircleCollider {
public:
    float height = 2.0f;
};

class RigidBody : public Component {
public:
    bool isKinematic = false;
    bool useGravity = true;  // kept for the game's sake; nothing falls on the ground plane
    Vec3 velocity{};         // metres per second, world space
    Vec3 angularVelocity{};  // degrees per second about the world axes

    void onEnabled() final;
    void onDisabled() final;
};

// The world's physics: world.system<Physics>().
class Physics : public WorldSystem {
public:
    explicit Physics(World& world) : world_(world) {}
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // Grid cell side of the broadphase, in metres (8 by default).
    void setCellSize(float metres) { grid_.setCellSize(metres); }

    // Moves the non-kinematic bodies, then finds the trigger contacts and delivers their events.
    void step();
    void physicsPhase() override { step(); }

    // Every other enabled collider on an active object whose footprint overlaps `collider`'s now,
    // triggers and bodies alike, in the order they were enabled.
    std::vector<Collider*> overlapping(const Collider& collider) const;
    // Whether the two footprints overlap now (whatever the colliders' flags).
    static bool overlaps(const Collider& a, const Collider& b);

    // Static collision for the car model. The moving body is the object of `moving`'s rigid body (its
    // own object when it has none). With that body at `bodyPosition` (its rotation as it is), pushes
    // `moving` out of every static collider - enabled, not a trigger, without a rigid body, and not
    // part of the moving body's hierarchy - along the shortest way, a few rounds for corners.
    // Returns the corrected body position (y as given), or nothing when `moving` touches no static
    // collider there. Wedged between statics the result may still overlap slightly.
    std::optional<Vec3> pushOut(const Collider& moving, const Vec3& bodyPosition) const;

private:
    friend class Collider;
    friend class RigidBody;

    using PairKey = std::pair<std::uint64_t, std::uint64_t>;  // enable sequence numbers, lower first
    struct Entry {
        Handle<Collider> collider;
        std::uint64_t sequence;
    };
    // One side of a delivered contact: the collider and, when elsewhere, its rigid body's object.
    struct Side {
        Handle<Collider> collider;
        ObjectRef bodyObject;
    };
    struct Contact {
        Side first, second;  // by PairKey order
    };

    void add(Collider& collider);
    void remove(Collider& collider);
    void add(RigidBody& body) { bodies_.emplace_back(&body); }
    void remove(RigidBody& body);

    void integrate();
    std::map<PairKey, Contact> currentContacts();
    void deliver(const PairKey& key, const Side& to, Collider& other, bool enter);

    World& world_;
    GridBroadphase grid_;
    std::vector<Entry> colliders_;  // enabled colliders, in enable order
    std::vector<Handle<RigidBody>> bodies_;
    std::map<PairKey, Contact> contacts_;  // contacts whose enter has been delivered
    std::uint64_t nextSequence_ = 1;
};

// Registers BoxCollider, CircleCollider, CapsuleCollider and RigidBody (and the shared collider
// fields) for scene files.
void registerPhysicsTypes();

}  // namespace engine
