#pragma once
// The physics world of one scene world: world.system<Physics>(). It holds one rigid-body dynamics
// world (Bullet underneath, kept out of every header) for the colliders and rigid bodies of its
// scene world (collider.hpp, rigid_body.hpp).
//
// The step. In the frame's physics phase the game time of the frame is added up and the dynamics
// world runs whole fixed steps of 1/60 s (WorldSettings) over it, a few at most per frame; then the
// trigger contacts are found and their events delivered. Before the steps the dynamics world is
// brought in line with the colliders and bodies (which exist, their shapes, flags, layers, masses,
// velocities and transforms); after them, the dynamic bodies are copied back to their transforms.
// Same inputs give the same result on every run: fixed steps, one thread, and the world's objects
// added in enable order.
//
// Queries (overlapping, raycast, sphereCast, shapeCast, pushOut) see every collider where its
// transform is at the call, however it was moved since the step. The full bringing in line runs once
// a frame, at the step or at the first query of a frame without one, and again at the first query
// after a collider, body or joint was enabled or disabled or a collider's shape changed; between
// those a query only moves what moved. Other changes to a collider or body (isTrigger, isKinematic,
// a layer, a mass, a collider moved within its own rigid body) reach the queries at the next frame.
//
// Layers. Two colliders collide, make trigger contacts and are found by queries only where the
// collision matrix lets their layers meet (all layers meet by default).
//
// Trigger events. Two enabled colliders on active objects make a trigger contact while their shapes
// overlap, at least one of them is a trigger, at least one has a rigid body (kinematic counts) and
// they do not share one rigid body. Each frame's physics phase compares the current contacts with
// the previous ones, so contacts made by setting a transform count as much as those made by motion.
// At the start of a contact each side gets onTriggerEnter(other) once, at its end onTriggerExit(other)
// once: "each side" is every enabled component of the collider's object and, when the collider's
// rigid body sits on another object, of that object too. Exits come before enters; within each,
// contacts in the order their colliders were enabled.
// When a collider is disabled, or its object deactivated or destroyed, during a contact, the other
// side gets its exit at once, inside that call; the side that went away gets none. The world's
// objects of colliders and bodies that go away are removed at the start of the next step, never
// during one.
// While the time scale is 0 the phase does not run: nothing moves and no trigger event comes.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/joint.hpp"
#include "engine/physics/physics_settings.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/world_system.hpp"

namespace engine {

class BulletWorld;
class SceneObject;
class World;

// The first collider a ray or a swept sphere meets.
struct PhysicsHit {
    Collider* collider = nullptr;
    Vec3 point{};        // world space
    Vec3 normal{};       // of the surface hit, unit length
    float distance = 0;  // metres from the origin along the direction
};

class Physics : public WorldSystem {
public:
    explicit Physics(World& world, const WorldSettings& settings = {});
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    const WorldSettings& settings() const { return settings_; }

    // The collision matrix, symmetric: whether colliders on layers a and b meet.
    void setLayersCollide(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;
    LayerMask layerMask(int layer) const;

    // Queries asked while a batch is open see the world as it was when the batch opened, without
    // looking for what moved since: for code that asks several questions and moves nothing in between
    // (the sweeps of one character move). Batches may nest.
    class QueryBatch {
    public:
        explicit QueryBatch(const Physics& physics);
        ~QueryBatch();
        QueryBatch(const QueryBatch&) = delete;
        QueryBatch& operator=(const QueryBatch&) = delete;

    private:
        const Physics& physics_;
    };

    // Runs the fixed steps due for the frame's game time, then delivers the trigger events.
    void step();
    void physicsPhase() override { step(); }

    // Every other enabled collider on an active object whose shape overlaps `collider`'s now,
    // triggers and bodies alike, in the order they were enabled.
    std::vector<Collider*> overlapping(const Collider& collider) const;
    // Whether the two shapes overlap now (whatever the colliders' flags and layers).
    static bool overlaps(const Collider& a, const Collider& b);

    // The nearest solid collider (not a trigger) on a layer of `layers` that a ray from `origin`
    // along `direction` meets within `maxDistance` metres, or nothing. Colliders on `ignored` or
    // below it are passed through.
    std::optional<PhysicsHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                      LayerMask layers = kAllLayers, const SceneObject* ignored = nullptr) const;
    // The same for a ball of `radius` metres swept along the ray; `point` is where it touches.
    std::optional<PhysicsHit> sphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                                         LayerMask layers = kAllLayers) const;

    // `moving`'s own shape (a box, sphere or capsule), shifted by `from`, swept along `motion`: the
    // first solid collider it meets on a layer that `moving`'s layer meets, leaving out the moving
    // body's own hierarchy (the object of its rigid body, else its own). Surfaces whose normal does
    // not face the motion - ones the shape is leaving or sliding along - are passed, so a sweep may
    // start touching. `distance` is metres along `motion`. Nothing for a mesh collider.
    std::optional<PhysicsHit> shapeCast(const Collider& moving, const Vec3& from, const Vec3& motion) const;

    // Static collision for the self-moving kits (the car, the walking character). The moving body is
    // the object of `moving`'s rigid body (its own object when it has none). With that body at
    // `bodyPosition` (its rotation as it is), slides `moving` sideways out of every static collider
    // - enabled, not a trigger, without a rigid body (or a MeshCollider), on a layer it meets, and not
    // part of the moving body's hierarchy - along the contact normals turned level, a few rounds for
    // corners. Contacts whose normal is nearly vertical (the ground it stands on, a ceiling) do not
    // push. Returns the corrected body position (y as given), or nothing when `moving` is pushed by
    // no static collider there. Wedged between statics the result may still overlap slightly.
    std::optional<Vec3> pushOut(const Collider& moving, const Vec3& bodyPosition) const;

private:
    friend class Collider;
    friend class Joint;
    friend class RigidBody;
    friend class VehicleBody;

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
    void add(RigidBody& body);
    void remove(RigidBody& body);
    void add(Joint& joint);
    void remove(Joint& joint);

    // Brings the dynamics world in line with the enabled colliders and bodies.
    void sync() const;
    // What a query needs of the dynamics world: a sync once a frame and after colliders, bodies or
    // joints came or went, else the transforms of what moved.
    void prepareQuery() const;
    std::map<PairKey, Contact> currentContacts();
    void deliver(const PairKey& key, const Side& to, Collider& other, bool enter);
    std::uint64_t sequenceOf(const Collider& collider) const;

    World& world_;
    WorldSettings settings_;
    std::unique_ptr<BulletWorld> bullet_;
    LayerMask matrix_[kLayerCount];
    double dueSeconds_ = 0;                  // game time not yet simulated
    std::vector<Entry> colliders_;           // enabled colliders, in enable order
    std::vector<Handle<RigidBody>> bodies_;  // enabled bodies, in enable order
    std::vector<Handle<Joint>> joints_;      // enabled joints, in enable order
    std::map<PairKey, Contact> contacts_;    // contacts whose enter has been delivered
    std::uint64_t nextSequence_ = 1;
    mutable bool changed_ = true;            // colliders, bodies or joints came or went since the last sync
    mutable std::uint64_t syncedFrame_ = 0;  // the frame of the last sync
    mutable int openBatches_ = 0;
};

// Registers BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, RigidBody, ConeTwistJoint,
// HingeJoint, RagDoll and CollisionLayers (and the shared collider, body and joint fields) for scene
// files.
void registerPhysicsTypes();

}  // namespace engine
