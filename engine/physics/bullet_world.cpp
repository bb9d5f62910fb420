/*
 * Mirrors the game's colliders, rigid bodies and joints into a Bullet dynamics world, steps that
 * world, writes the results back and answers contact, overlap, ray and sweep queries. sync comes
 * first: it creates, rebuilds, moves or drops Bullet objects until they match the lists it is
 * given, in slots keyed by handle, and syncJoints then relies on the bodies and the pass number it
 * left. simulate runs the steps, copies dynamic bodies back to their transforms and refreshes the
 * broadphase pairs that triggerOverlaps reads. A Bullet object leads back to its collider through
 * the handle stored in its user indices, which colliderOf resolves. Objects moved by the game
 * queue in staleAabbs, and the queries that search the world flush that queue first.
 */
#include "engine/physics/bullet_world.hpp"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_map>

#include "engine/physics/collider.hpp"
#include "engine/physics/exact_ray.hpp"
#include "engine/physics/joint.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/runtime/scene_object.hpp"

namespace engine {
namespace {

// Angular velocities and joint limits are in degrees on the game's side and in radians on
// Bullet's; this factor converts them at the crossing.
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kMinExtent = 1e-3f;  // metres: thinner shapes are made this thick
constexpr float kBoxMargin = 0.04f;  // Bullet's default margin, inside the box's outline
constexpr int kColliderObject = 0;   // user index 3 of a static collider's or a trigger's object
constexpr int kBodyObject = 1;       // ... of a rigid body's

btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Quat fromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
// Multiplied into a vector component by component, this clears the frozen axes: with only y frozen
// the factors are (1, 0, 1), and a velocity of (3, 5, 2) becomes (3, 0, 2).
btVector3 factors(const AxisFlags& frozen) {
    return {frozen.x ? 0.0f : 1.0f, frozen.y ? 0.0f : 1.0f, frozen.z ? 0.0f : 1.0f};
}

// Velocities set by the game, without their frozen parts (Bullet holds back only what it adds).
void setVelocities(btRigidBody& rigid, const RigidBody& b) {
    rigid.setLinearVelocity(toBt(b.velocity) * factors(b.freezePosition));
    rigid.setAngularVelocity(toBt(b.angularVelocity * kDegToRad) * factors(b.freezeRotation));
}

// Packs the slot into the high 32 bits and the generation into the low 32: slot 3, generation 2
// gives 0x0000000300000002. Two handles with the same slot but different generations therefore
// never share a key.
std::uint64_t keyOf(HandleId id) { return (std::uint64_t(id.slot) << 32) | id.generation; }
// Stores the handle rather than a pointer, so that a Bullet object whose collider or body has left
// the index resolves to null instead of a dangling address. The kind tells colliderOf which of the
// two indices to search.
void tag(btCollisionObject& object, HandleId id, int kind) {
    object.setUserIndex(static_cast<int>(id.slot));
    object.setUserIndex2(static_cast<int>(id.generation));
    object.setUserIndex3(kind);
}
// Reverses tag. Going through unsigned 32-bit values keeps a large index from being sign-extended
// into the other half of the key.
std::uint64_t keyOf(const btCollisionObject& object) {
    return keyOf(HandleId{static_cast<std::uint32_t>(object.getUserIndex()),
                          static_cast<std::uint32_t>(object.getUserIndex2())});
}

btTransform colliderFrame(const Collider& c) { return btTransform(toBt(c.worldRotation()), toBt(c.worldCenter())); }
btTransform objectFrame(const SceneObject& o) {
    return btTransform(toBt(o.transform().rotation()), toBt(o.transform().position()));
}
// Exact comparison is enough here: an unmoved collider yields the same frame bit for bit, and a
// false difference would cost only a needless move.
bool sameFrame(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getRotation() == b.getRotation();
}
// A collider's offset in its body, worked out anew every sync from the body's moving frame, differs
// by rounding from one sync to the next; only a real change rebuilds the body.
bool nearFrame(const btTransform& a, const btTransform& b) {
    // The dot product of two unit quaternions is the cosine of half the angle between them, so 1 -
    // 1e-6 allows a turn of about 0.16 degrees, next to a shift of 0.1 mm. The absolute value is
    // needed because q and -q are the same rotation.
    constexpr float kMetres = 1e-4f, kAlignment = 1 - 1e-6f;
    return a.getOrigin().distance2(b.getOrigin()) < kMetres * kMetres &&
           std::abs(a.getRotation().dot(b.getRotation())) > kAlignment;
}

// A shape and, for meshes, the triangles it reads.
struct BuiltShape {
    // Declared before the shape so that it is destroyed after it: btBvhTriangleMeshShape keeps a
    // pointer to the mesh and not a copy.
    std::unique_ptr<btTriangleMesh> mesh;
    std::unique_ptr<btCollisionShape> shape;
};

// Always returns a shape, since callers use the pointer unchecked. A mesh description must have
// its vertex and triangle lists set, with every index inside the vertex list.
BuiltShape buildShape(const ShapeDescription& d) {
    BuiltShape out;
    using Kind = ShapeDescription::Kind;
    switch (d.kind) {
    case Kind::Box: {
        // These are half extents, so a box flattened to zero on one axis ends up 2 mm thick there.
        const btVector3 half(std::max(d.halfExtents.x, kMinExtent), std::max(d.halfExtents.y, kMinExtent),
                             std::max(d.halfExtents.z, kMinExtent));
        auto box = std::make_unique<btBoxShape>(half);
        // Bullet takes the margin out of the box's half extents, so it must not exceed the
        // smallest of them: a box with a half extent of 0.01 gets a margin of 0.01 instead of
        // 0.04.
        box->setMargin(std::min({kBoxMargin, half.x(), half.y(), half.z()}));
        out.shape = std::move(box);
        break;
    }
    case Kind::Sphere: out.shape = std::make_unique<btSphereShape>(std::max(d.radius, kMinExtent)); break;
    case Kind::Capsule: {
        const float radius = std::max(d.radius, kMinExtent);
        // Bullet's capsule height is the distance between the centres of the two end balls, while
        // the description gives the total: height 2 with radius 0.5 becomes 1. A capsule no taller
        // than its diameter becomes a ball.
        out.shape = std::make_unique<btCapsuleShape>(radius, std::max(d.height - 2 * radius, 0.0f));
        break;
    }
    case Kind::Mesh: {
        out.mesh = std::make_unique<btTriangleMesh>();
        const auto& v = *d.vertices;
        const auto& t = *d.triangles;
        // Writing the test as i + 2 < size avoids unsigned wrap-around on an empty list and
        // ignores one or two leftover indices. The scale goes into the vertices because a Bullet
        // frame carries none.
        for (std::size_t i = 0; i + 2 < t.size(); i += 3)
            out.mesh->addTriangle(toBt(v[t[i]].scaled(d.scale)), toBt(v[t[i + 1]].scaled(d.scale)),
                                  toBt(v[t[i + 2]].scaled(d.scale)));
        // A mesh without a full triangle gets a shape that collides with nothing, so the collider
        // can still have its slot and object.
        if (out.mesh->getNumTriangles() > 0)
            out.shape = std::make_unique<btBvhTriangleMeshShape>(out.mesh.get(), true);
        else
            out.shape = std::make_unique<btEmptyShape>();
        break;
    }
    }
    return out;
}

// Bullet's narrow phase skips pairs with a trigger: trigger contacts are tested on their own.
void skipTriggers(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    // Returning early leaves the pair without contact points, so the solver never pushes against a
    // trigger. The pair itself stays in the broadphase, and the trigger's list of overlapping
    // objects stays filled.
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (a->getInternalType() == btCollisionObject::CO_GHOST_OBJECT ||
        b->getInternalType() == btCollisionObject::CO_GHOST_OBJECT)
        return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// Pairs that Bullet keeps in its broadphase: those whose layers meet and that can matter. Two objects
// that the steps never move (static colliders, kinematic bodies) exchange no push, so they make no
// pair and cost the step nothing; a trigger's pairs are kept for its contacts.
struct PairFilter : btOverlapFilterCallback {
    // This callback replaces Bullet's own layer test, so the test has to be made here. Both
    // directions must agree: each object's group bit has to be in the other's mask, or the pair is
    // refused.
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
            !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        const auto* first = static_cast<const btCollisionObject*>(a->m_clientObject);
        const auto* second = static_cast<const btCollisionObject*>(b->m_clientObject);
        const auto ghost = [](const btCollisionObject* o) {
            return o->getInternalType() == btCollisionObject::CO_GHOST_OBJECT;
        };
        return ghost(first) || ghost(second) || !first->isStaticOrKinematicObject() ||
               !second->isStaticOrKinematicObject();
    }
};

}  // namespace

// A Static or Trigger collider has a Bullet object of its own. A BodyPart has only a shape, which
// goes into the btRigidBody of the body it belongs to.
enum class Role { Static, Trigger, BodyPart };

// What Bullet currently holds for one collider. Role, description, group and mask record what it
// was built with, and syncCollider compares them with the collider's present state to decide on a
// rebuild.
struct ColliderSlot {
    Handle<Collider> collider;
    Role role = Role::Static;
    ShapeDescription description;
    // The object below points at this shape without owning it; declared earlier, the shape
    // outlives the object when the slot is destroyed.
    BuiltShape built;
    std::unique_ptr<btCollisionObject> object;  // static colliders and triggers
    std::uint64_t body = 0;                     // body parts and triggers: the body's key, 0 for none
    int group = 0, mask = 0;
    // The pass in which sync last listed this collider; a slot that lags behind the current pass
    // is removed by removeUnseen.
    std::uint64_t seen = 0;
};

// What Bullet currently holds for one rigid body. During a sync, syncCollider gathers nextParts
// while parts still describes the Bullet body as built, and syncBody rebuilds when the two differ.
struct BodySlot {
    struct Part {
        ColliderSlot* slot;
        btTransform offset;  // in the body's frame
        btCollisionShape* shape;
        // Comparing shape addresses detects a rebuilt collider, because the replaced shape waits
        // in retired and its address cannot be reused within the same sync. Offsets are compared
        // with those the body was built with, so slow drift adds up and does trigger a rebuild
        // once it passes the tolerance.
        bool operator==(const Part& o) const {
            return slot == o.slot && shape == o.shape && (offset == o.offset || nearFrame(offset, o.offset));
        }
    };
    Handle<RigidBody> body;
    std::vector<Part> parts, nextParts;
    std::unique_ptr<btCollisionShape> ownShape;  // the compound, or the empty shape of a body without parts
    std::unique_ptr<btRigidBody> rigid;
    // Stays the identity unless the body has exactly one part, whose offset it then takes.
    btTransform offset = btTransform::getIdentity();  // of the Bullet body in the object's frame
    bool dynamic = false;
    float mass = 0;
    int group = 0, mask = 0;
    // What the body was last set to or wrote, to tell the game's own changes.
    Vec3 position, velocity, angularVelocity;
    Quat rotation;
    std::uint64_t seen = 0;
};

// One joint and the constraint made for it. The slot outlives its constraint: when a body is
// rebuilt the constraint goes, and syncJoints makes a new one in the same slot.
struct JointSlot {
    Handle<Joint> joint;
    JointDescription description;
    std::uint64_t connected = 0;  // the other body's key when the constraint was made
    std::unique_ptr<btTypedConstraint> constraint;
    // Not owned; releaseAttachments compares them with a body about to go, to find the constraints
    // that must go first.
    btRigidBody *a = nullptr, *b = nullptr;  // the Bullet bodies it holds now
    std::uint64_t seen = 0;
};

struct BulletWorld::State {
    explicit State(const WorldSettings& settings) {
        // Bullet fills a ghost object's list of overlapping objects through this callback; without
        // it triggerOverlaps would find every list empty.
        broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
        dispatcher.setNearCallback(&skipTriggers);
        world.setGravity(toBt(settings.gravity));
        // Static colliders and triggers are asleep to Bullet, so a step brings only the bodies' bounds up
        // to date; the bounds of a static collider or trigger are brought up to date where it is moved.
        world.setForceUpdateAllAabbs(false);
    }
    // The slot lists are declared after world and so are destroyed before it; everything is taken
    // out of the world first, so that it is not left with pointers to freed objects. Attachments
    // still in place are detached here, so they must still exist at this point.
    ~State() {
        for (auto& j : joints)
            if (j->constraint) world.removeConstraint(j->constraint.get());
        for (auto& b : bodies)
            if (b->rigid) {
                releaseAttachments(*b->rigid);
                world.removeRigidBody(b->rigid.get());
            }
        for (auto& c : colliders)
            if (c->object) world.removeCollisionObject(c->object.get());
    }

    ColliderSlot* collider(std::uint64_t key) const {
        const auto it = colliderIndex.find(key);
        return it == colliderIndex.end() ? nullptr : it->second;
    }
    BodySlot* body(std::uint64_t key) const {
        const auto it = bodyIndex.find(key);
        return it == bodyIndex.end() ? nullptr : it->second;
    }
    // The collider behind a Bullet object and, for a body, the index of its part (-1 for the only one).
    Collider* colliderOf(const btCollisionObject& object, int part) const {
        // A static collider or trigger is found by its handle alone; the part, which may be a
        // triangle index, is ignored for it.
        if (object.getUserIndex3() == kColliderObject) {
            const ColliderSlot* slot = collider(keyOf(object));
            return slot ? slot->collider.get() : nullptr;
        }
        const BodySlot* b = body(keyOf(object));
        if (!b || b->parts.empty()) return nullptr;
        // A body with one part uses that part's shape directly, so Bullet reports no child index
        // and the argument is disregarded. With several parts, -1 turns into a huge unsigned
        // value, fails the range test below and gives null.
        const std::size_t i = b->parts.size() == 1 ? 0 : static_cast<std::size_t>(part);
        return i < b->parts.size() ? b->parts[i].slot->collider.get() : nullptr;
    }

    void syncCollider(Collider& c, const LayerMask* matrix);
    void rebuildCollider(ColliderSlot& slot, Role role, const ShapeDescription& description, int group, int mask);
    void syncBody(BodySlot& slot, const LayerMask* matrix);
    void rebuildBody(BodySlot& slot, bool dynamic, float mass);
    // Puts the Bullet object where the game has put the collider or body, when that is elsewhere.
    void placeCollider(ColliderSlot& slot, const Collider& c);
    void placeBody(BodySlot& slot);
    // Brings the broadphase bounds of the objects moved since up to date, for a query; or before a
    // step, of the static colliders and triggers among them and of the bodies within an attachment's
    // reach, for what it does before the step (the step updates the other bodies).
    void flushAabbs();
    void flushAabbsBeforeStep();
    void removeUnseen();
    void writeBack(BodySlot& slot);
    void placeAttachments();
    void releaseAttachments(const btRigidBody& rigid);
    void makeJoint(JointSlot& slot, btRigidBody& a, btRigidBody& b);
    std::vector<int> partsInside(btCollisionObject& trigger, btCollisionObject& other);
    void dropJoint(JointSlot& slot);

    // The order of declaration matters: world keeps pointers to the four members before it, and is
    // destroyed before them.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btGhostPairCallback ghostPairs;
    PairFilter pairFilter;

    // Slots in the order they were made, so that every pass over them (and so every change to the
    // Bullet world) comes in the same order on every run.
    std::vector<std::unique_ptr<ColliderSlot>> colliders;
    std::vector<std::unique_ptr<BodySlot>> bodies;
    // The indices hold plain pointers into the lists above. They survive growth of those lists
    // because each slot is allocated on its own, but an entry must be erased together with its
    // slot.
    std::unordered_map<std::uint64_t, ColliderSlot*> colliderIndex;
    std::unordered_map<std::uint64_t, BodySlot*> bodyIndex;
    std::vector<ColliderSlot*> triggers;  // this step's, in enable order
    struct AttachmentSlot {
        std::uint64_t body;
        // Not owned; the caller keeps it alive until removeAttachment.
        Attachment* attachment;
        btRigidBody* on = nullptr;  // the Bullet body it is attached to now
    };
    std::vector<AttachmentSlot> attachments;         // in the order they were added
    std::vector<std::unique_ptr<JointSlot>> joints;  // in the order they were first listed
    std::unordered_map<std::uint64_t, JointSlot*> jointIndex;
    std::vector<std::unique_ptr<btCollisionShape>> retired;  // freed once no body holds them
    std::vector<std::unique_ptr<btTriangleMesh>> retiredMeshes;
    // Incremented by sync before it marks anything, so the first pass is 1 and a new slot's 0
    // never counts as seen. syncJoints uses the same number without changing it.
    std::uint64_t pass = 0;
    // Objects moved by the game whose broadphase bounds are not yet where they are: a query brings
    // them up to date, a step does for every object.
    std::vector<btCollisionObject*> staleAabbs;
};

BulletWorld::BulletWorld(const WorldSettings& settings) : state_(std::make_unique<State>(settings)) {}
// Defined here because destroying state_ needs the complete State type.
BulletWorld::~BulletWorld() = default;

// --- keeping the Bullet objects in line -------------------------------------------------------------------

void BulletWorld::sync(const std::vector<Collider*>& colliders, const std::vector<RigidBody*>& bodies,
                       const LayerMask* matrix) {
    State& s = *state_;
    s.flushAabbs();  // while every object moved since the last sync still exists
    ++s.pass;
    // Bodies get their slots, with empty nextParts, before any collider is visited, because
    // syncCollider looks up the owner's slot and adds to it. The bodies themselves are synced only
    // afterwards, when their part lists are complete.
    for (RigidBody* b : bodies) {
        const std::uint64_t key = keyOf(b->handleId());
        BodySlot* slot = s.body(key);
        if (!slot) {
            s.bodies.push_back(std::make_unique<BodySlot>());
            slot = s.bodies.back().get();
            slot->body = b;
            s.bodyIndex.emplace(key, slot);
        }
        slot->seen = s.pass;
        slot->nextParts.clear();
    }
    s.triggers.clear();
    for (Collider* c : colliders) s.syncCollider(*c, matrix);
    for (auto& b : s.bodies)
        if (b->seen == s.pass) s.syncBody(*b, matrix);
    // Must follow syncBody: a body that lost a collider has by then been rebuilt without it, so
    // that collider's shape can be freed.
    s.removeUnseen();
    // Picks up both attachments added since the last sync and those that a rebuild has just
    // detached.
    s.placeAttachments();
    // No body holds a replaced shape any more. Shapes are freed before meshes, since a mesh shape
    // refers to its mesh.
    s.retired.clear();
    s.retiredMeshes.clear();
}

// Finds or makes the collider's slot, rebuilds it if anything built into it has changed, then
// either hands its shape to the owning body or places its own object. The matrix must hold one
// mask for each of the kLayerCount layers.
void BulletWorld::State::syncCollider(Collider& c, const LayerMask* matrix) {
    const std::uint64_t key = keyOf(c.handleId());
    ColliderSlot* slot = collider(key);
    if (!slot) {
        colliders.push_back(std::make_unique<ColliderSlot>());
        slot = colliders.back().get();
        slot->collider = &c;
        colliderIndex.emplace(key, slot);
    }
    slot->seen = pass;
    const RigidBody* rigidBody = c.attachedRigidBody();
    BodySlot* owner = rigidBody ? body(keyOf(rigidBody->handleId())) : nullptr;
    const ShapeDescription description = c.shape();
    const bool mesh = description.kind == ShapeDescription::Kind::Mesh;
    // Being a trigger takes precedence. A mesh never becomes part of a body, because Bullet's
    // triangle mesh shape is meant for objects that are not simulated; it gets a static object,
    // which placeCollider moves along with its transform.
    const Role role = c.isTrigger ? Role::Trigger : owner && !mesh ? Role::BodyPart : Role::Static;
    // The clamp keeps both the shift and the matrix index in range. Layer 3, for example, gives
    // group 8 and the fourth mask of the matrix.
    const int layer = std::clamp(c.layer(), 0, kLayerCount - 1);
    const int group = static_cast<int>(1u << layer), mask = static_cast<int>(matrix[layer]);
    // Bullet takes group and mask when an object is added, so a change of layer needs the same
    // removal and re-adding as a change of shape.
    if (!slot->built.shape || slot->role != role || !(slot->description == description) || slot->group != group ||
        slot->mask != mask)
        rebuildCollider(*slot, role, description, group, mask);
    // Updated outside the rebuild test, since a collider can change bodies while its shape and
    // role stay the same. triggerOverlaps reads it to tell whether a trigger belongs to a body.
    slot->body = owner ? keyOf(rigidBody->handleId()) : 0;

    // A body part has no Bullet object to place, only an offset from its body: with the body at
    // (10, 0, 0) and the collider's centre at (10, 1, 0), both unturned, the offset is (0, 1, 0).
    if (role == Role::BodyPart) {
        // A collider on the body's own object sits at its centre, scaled, unturned: exactly that.
        const btTransform offset =
            &c.object() == &rigidBody->object()
                ? btTransform(btQuaternion::getIdentity(), toBt(c.center.scaled(c.transform().lossyScale())))
                : objectFrame(rigidBody->object()).inverse() * colliderFrame(c);
        owner->nextParts.push_back({slot, offset, slot->built.shape.get()});
        return;
    }
    if (role == Role::Trigger) triggers.push_back(slot);
    placeCollider(*slot, c);
}

// Replaces the shape and, except for a body part, the Bullet object. For a collider that was a
// body part, the body still holds the old shape until syncBody has run, which is why the shape is
// retired and not freed.
void BulletWorld::State::rebuildCollider(ColliderSlot& slot, Role role, const ShapeDescription& description, int group,
                                         int mask) {
    if (slot.object) world.removeCollisionObject(slot.object.get());
    slot.object.reset();
    if (slot.built.shape) retired.push_back(std::move(slot.built.shape));
    if (slot.built.mesh) retiredMeshes.push_back(std::move(slot.built.mesh));
    slot.built = buildShape(description);
    slot.role = role;
    slot.description = description;
    slot.group = group;
    slot.mask = mask;
    // The null object is how refreshPoses, removeUnseen and the destructor know that there is
    // nothing of this collider's own in the world.
    if (role == Role::BodyPart) return;

    if (role == Role::Trigger) {
        slot.object = std::make_unique<btGhostObject>();
        // Beyond stopping any push, this flag is what isTriggerObject looks for when rays and
        // sweeps pass over triggers.
        slot.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
    } else {
        slot.object = std::make_unique<btCollisionObject>();
        slot.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    }
    slot.object->setCollisionShape(slot.built.shape.get());
    slot.object->setWorldTransform(colliderFrame(*slot.collider));
    slot.object->setActivationState(ISLAND_SLEEPING);  // the steps never move it
    tag(*slot.object, slot.collider->handleId(), kColliderObject);
    // Comes last because Bullet computes the first broadphase bounds on adding, from the shape and
    // transform set above.
    world.addCollisionObject(slot.object.get(), group, mask);
}

// Rebuilds the Bullet body only for what cannot be changed in place: parts, kind, mass and layers.
// The pose and the remaining settings are applied on every sync. A body that is not simulated
// becomes kinematic and needs none of the settings below.
void BulletWorld::State::syncBody(BodySlot& slot, const LayerMask* matrix) {
    RigidBody& b = *slot.body;
    const bool dynamic = b.simulated();
    const int layer = std::clamp(b.object().layer(), 0, kLayerCount - 1);
    const int group = static_cast<int>(1u << layer), mask = static_cast<int>(matrix[layer]);
    if (!slot.rigid || slot.parts != slot.nextParts || slot.dynamic != dynamic || (dynamic && slot.mass != b.mass) ||
        slot.group != group || slot.mask != mask) {
        slot.group = group;
        slot.mask = mask;
        rebuildBody(slot, dynamic, b.mass);
    }
    placeBody(slot);
    if (!dynamic) return;
    btRigidBody& rigid = *slot.rigid;
    rigid.setDamping(b.drag, b.angularDrag);
    rigid.setLinearFactor(factors(b.freezePosition));
    rigid.setAngularFactor(factors(b.freezeRotation));
    // With the flag set, Bullet does not apply the world's gravity to the body when that is set;
    // the body's own gravity must be set as well, because it may still hold an earlier value.
    rigid.setFlags(b.useGravity ? rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                                : rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rigid.setGravity(b.useGravity ? world.getGravity() : btVector3(0, 0, 0));
    // Velocities equal to those last written back were not touched by the game, so Bullet keeps
    // its own values, free of the rounding from the trip through degrees.
    if (b.velocity != slot.velocity || b.angularVelocity != slot.angularVelocity) setVelocities(rigid, b);
    slot.velocity = b.velocity;
    slot.angularVelocity = b.angularVelocity;
}

// Compares with the pose last set or written back, so the result of a step is not mistaken for a
// move by the game. Right after a rebuild the two agree and nothing happens. Needs slot.rigid.
void BulletWorld::State::placeBody(BodySlot& slot) {
    const RigidBody& b = *slot.body;
    const Transform& t = b.transform();
    const Vec3 position = t.position();
    const Quat rotation = t.rotation();
    if (position == slot.position && rotation == slot.rotation) return;
    // Moved by the game. A kinematic body keeps its last place as the start of its motion, from which
    // the step works out the velocity it pushes dynamic bodies with; a dynamic body is simply put there.
    btRigidBody& rigid = *slot.rigid;
    // The Bullet body stands at the object's frame times the offset; writeBack undoes this with
    // the inverse offset.
    rigid.setWorldTransform(objectFrame(b.object()) * slot.offset);
    if (slot.dynamic) rigid.setInterpolationWorldTransform(rigid.getWorldTransform());
    staleAabbs.push_back(&rigid);
    slot.position = position;
    slot.rotation = rotation;
}

// Only for static colliders and triggers, since a body part has no object here. Called from sync,
// refreshPoses and simulate, and costs little when nothing moved.
void BulletWorld::State::placeCollider(ColliderSlot& slot, const Collider& c) {
    const btTransform frame = colliderFrame(c);
    if (sameFrame(frame, slot.object->getWorldTransform())) return;
    slot.object->setWorldTransform(frame);
    staleAabbs.push_back(slot.object.get());
}

// An object moved twice is listed twice, and its second update merely repeats the first. The list
// holds plain pointers, so it has to be emptied before any listed object is destroyed.
void BulletWorld::State::flushAabbs() {
    for (btCollisionObject* o : staleAabbs) world.updateSingleAabb(o);
    staleAabbs.clear();
}

// Updates only the part of the list that something will read before Bullet's own update. What it
// leaves queued is cleared by simulate after the steps.
void BulletWorld::State::flushAabbsBeforeStep() {
    std::vector<std::pair<btVector3, float>> reaches;
    // Attachments without a Bullet body have no position and are not stepped, so they need nothing
    // around them.
    for (const AttachmentSlot& a : attachments)
        if (a.on) reaches.emplace_back(a.on->getCenterOfMassPosition(), a.attachment->reach());
    std::erase_if(staleAabbs, [&](btCollisionObject* o) {
        // upcast gives null for anything but a rigid body. Static colliders and triggers sleep, so
        // the step would not update their bounds and they are handled at once.
        if (!btRigidBody::upcast(o)) {
            world.updateSingleAabb(o);
            return true;
        }
        btVector3 low, high;
        o->getCollisionShape()->getAabb(o->getWorldTransform(), low, high);
        for (const auto& [centre, radius] : reaches) {
            // Clamping the centre to the box gives the box's nearest point. For a box from 0 to 2
            // on each axis and a centre at (5, 1, 1) that is (2, 1, 1), at squared distance 9, so
            // a reach of 3 just includes it.
            const btVector3 nearest(std::clamp(centre.x(), low.x(), high.x()),
                                    std::clamp(centre.y(), low.y(), high.y()),
                                    std::clamp(centre.z(), low.z(), high.z()));
            if (nearest.distance2(centre) > radius * radius) continue;
            world.updateSingleAabb(o);
            return true;
        }
        return false;
    });
}

// Moves the existing Bullet objects to where the game has put theirs, without making, rebuilding
// or removing any. Returns false at the first collider whose shape is no longer the one built,
// which takes a sync to change; colliders before it have then been moved already, and no body has.
bool BulletWorld::refreshPoses() {
    State& s = *state_;
    for (auto& c : s.colliders) {
        const Collider* collider = c->collider.get();
        if (!collider) continue;
        if (!(collider->shape() == c->description)) return false;
        if (c->object) s.placeCollider(*c, *collider);  // a body's parts move with the body
    }
    for (auto& b : s.bodies)
        if (b->rigid && b->body) s.placeBody(*b);
    return true;
}

// Makes a new btRigidBody from nextParts. The caller sets group and mask first. Attachments and
// joints on the old body are released here and come back through placeAttachments and syncJoints.
void BulletWorld::State::rebuildBody(BodySlot& slot, bool dynamic, float mass) {
    if (slot.rigid) {
        releaseAttachments(*slot.rigid);
        world.removeRigidBody(slot.rigid.get());
    }
    // The old rigid body still points at this shape until it is replaced further down, so the
    // shape must not be freed yet.
    if (slot.ownShape) retired.push_back(std::move(slot.ownShape));
    slot.parts = slot.nextParts;
    slot.dynamic = dynamic;
    slot.mass = dynamic ? mass : 0;

    btCollisionShape* shape = nullptr;
    slot.offset = btTransform::getIdentity();
    // A lone part is used without a compound around it, and the Bullet body then stands at the
    // part's centre, not at the object's origin. slot.offset carries the difference.
    if (slot.parts.size() == 1) {
        shape = slot.parts[0].shape;
        slot.offset = slot.parts[0].offset;
    } else if (slot.parts.empty()) {
        slot.ownShape = std::make_unique<btEmptyShape>();
        shape = slot.ownShape.get();
    } else {
        auto compound = std::make_unique<btCompoundShape>();
        // Children are added in the order of slot.parts, so Bullet's child index is also the index
        // that colliderOf looks up.
        for (const BodySlot::Part& p : slot.parts) compound->addChildShape(p.offset, p.shape);
        shape = compound.get();
        slot.ownShape = std::move(compound);
    }
    btVector3 inertia(0, 0, 0);
    if (dynamic) {
        // An empty shape has no inertia to offer. A solid ball has 2/5 m r², which for a radius of
        // 0.5 is 0.1 m, so a mass of 10 gives 1 about each axis.
        if (slot.parts.empty())
            inertia = btVector3(1, 1, 1) * (0.1f * mass);  // a ball of half a metre
        else
            shape->calculateLocalInertia(slot.mass, inertia);
    }
    // No motion state is given: poses pass directly through the world transform, in placeBody and
    // in writeBack. A mass of 0 tells Bullet that forces do not move the body.
    btRigidBody::btRigidBodyConstructionInfo info(slot.mass, nullptr, shape, inertia);
    slot.rigid = std::make_unique<btRigidBody>(info);
    RigidBody& b = *slot.body;
    slot.rigid->setWorldTransform(objectFrame(b.object()) * slot.offset);
    // With both transforms equal, the first step sees no motion, and a new kinematic body does not
    // push others as if it had rushed in from the origin.
    slot.rigid->setInterpolationWorldTransform(slot.rigid->getWorldTransform());
    // Bullet does not put a body in this state to sleep. The steps therefore keep updating its
    // bounds, and no change made by the game has to wake it first. It is set before adding so that
    // it already holds when the world takes the body in.
    slot.rigid->setActivationState(DISABLE_DEACTIVATION);
    if (!dynamic)
        slot.rigid->setCollisionFlags(slot.rigid->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    tag(*slot.rigid, b.handleId(), kBodyObject);
    world.addRigidBody(slot.rigid.get(), slot.group, slot.mask);
    // The game's state goes in as it is now.
    slot.position = b.transform().position();
    slot.rotation = b.transform().rotation();
    slot.velocity = b.velocity;
    slot.angularVelocity = b.angularVelocity;
    if (dynamic) setVelocities(*slot.rigid, b);
}

void BulletWorld::State::removeUnseen() {
    // Bodies first: their shapes may be parts owned by colliders that go too.
    std::erase_if(bodies, [&](std::unique_ptr<BodySlot>& b) {
        if (b->seen == pass) return false;
        if (b->rigid) {
            releaseAttachments(*b->rigid);
            world.removeRigidBody(b->rigid.get());
        }
        // Searches by slot address and not by key, so nothing has to be asked of a body that may
        // no longer exist.
        std::erase_if(bodyIndex, [&](const auto& entry) { return entry.second == b.get(); });
        return true;
    });
    // Bodies that remain were rebuilt without these colliders in this sync, so both the object and
    // its shape can go with the slot.
    std::erase_if(colliders, [&](std::unique_ptr<ColliderSlot>& c) {
        if (c->seen == pass) return false;
        if (c->object) world.removeCollisionObject(c->object.get());
        std::erase_if(colliderIndex, [&](const auto& entry) { return entry.second == c.get(); });
        return true;
    });
}

// --- attachments -----------------------------------------------------------------------------------------

void BulletWorld::addAttachment(const RigidBody& body, Attachment& attachment) {
    // Only records the request, by the body's key: the body need not be known to this world yet.
    // attach is called by a later sync, once a dynamic Bullet body exists.
    state_->attachments.push_back({keyOf(body.handleId()), &attachment});
}

void BulletWorld::removeAttachment(Attachment& attachment) {
    State& s = *state_;
    // Detaches only where the attachment is in place now; one still waiting for its body is simply
    // forgotten.
    std::erase_if(s.attachments, [&](const State::AttachmentSlot& a) {
        if (a.attachment != &attachment) return false;
        if (a.on) attachment.detach(s.world);
        return true;
    });
}

// Entries passed over here stay in the list and are tried again on every sync, so an attachment
// takes hold when its body appears or becomes dynamic.
void BulletWorld::State::placeAttachments() {
    for (AttachmentSlot& a : attachments) {
        if (a.on) continue;
        const BodySlot* slot = body(a.body);
        if (!slot || !slot->rigid || !slot->dynamic) continue;
        a.on = slot->rigid.get();
        a.attachment->attach(world, *a.on);
    }
}

// Must run before the rigid body leaves the world, because attachments and constraints refer to
// it. Clearing `on` lets placeAttachments attach again to the replacement.
void BulletWorld::State::releaseAttachments(const btRigidBody& rigid) {
    for (AttachmentSlot& a : attachments)
        if (a.on == &rigid) {
            a.attachment->detach(world);
            a.on = nullptr;
        }
    for (auto& j : joints)
        if (j->a == &rigid || j->b == &rigid) dropJoint(*j);
}

// --- joints ---------------------------------------------------------------------------------------------

void BulletWorld::syncJoints(const std::vector<Joint*>& joints) {
    State& s = *state_;
    // Must run after sync, which has set the pass number and the Bullet bodies. Each listed joint
    // must have both its bodies, as their handles are read unchecked.
    for (Joint* j : joints) {
        const std::uint64_t key = keyOf(j->handleId());
        // Looking up with [] enters a null pointer for a joint not met before, and the reference
        // lets the new slot be stored there directly.
        JointSlot*& found = s.jointIndex[key];
        if (!found) {
            s.joints.push_back(std::make_unique<JointSlot>());
            found = s.joints.back().get();
            found->joint = j;
        }
        JointSlot& slot = *found;
        slot.seen = s.pass;
        const BodySlot* a = s.body(keyOf(j->body()->handleId()));
        const BodySlot* b = s.body(keyOf(j->connected()->handleId()));
        const std::uint64_t connected = keyOf(j->connected()->handleId());
        // A constraint is never altered in place: a new description or another connected body
        // means dropping it and making it again.
        if (slot.constraint && (!(slot.description == j->description()) || slot.connected != connected))
            s.dropJoint(slot);
        // A joint needs two different bodies that exist in Bullet, at least one of them dynamic.
        // Otherwise the slot waits without a constraint and is tried again on the next call.
        if (slot.constraint || !a || !b || !a->rigid || !b->rigid || a == b || !(a->dynamic || b->dynamic)) continue;
        slot.description = j->description();
        slot.connected = connected;
        s.makeJoint(slot, *a->rigid, *b->rigid);
    }
    std::erase_if(s.joints, [&](std::unique_ptr<JointSlot>& j) {
        if (j->seen == s.pass) return false;
        s.dropJoint(*j);
        // Uses the id kept in the handle, as the joint itself may be gone.
        s.jointIndex.erase(keyOf(j->joint.id()));
        return true;
    });
}

// Places one common frame at the anchor and expresses it in each body. Both halves coincide at
// this moment, so the pose in which the bodies stand now is the joint's zero position, from which
// the limits count.
void BulletWorld::State::makeJoint(JointSlot& slot, btRigidBody& a, btRigidBody& b) {
    const Joint& j = *slot.joint;
    const Transform& t = j.transform();
    btVector3 axis = toBt(t.rotation().rotate(j.axis));
    // An axis of no length cannot be normalised, so the vertical stands in for it.
    axis = axis.fuzzyZero() ? btVector3(0, 1, 0) : axis.normalized();
    btVector3 p, q;
    btPlaneSpace1(axis, p, q);  // (axis, p, q) is right-handed
    // Bullet twists a cone about its frame's x axis and turns a hinge about its z axis.
    const bool cone = slot.description.kind == JointDescription::Kind::ConeTwist;
    // Both choices are cyclic orders of (axis, p, q), which keeps the frame right-handed and makes
    // it a proper rotation.
    const btVector3 x = cone ? axis : p, y = cone ? p : q, z = cone ? q : axis;
    // btMatrix3x3 takes its numbers row by row, so listing the x components first makes x, y and z
    // the columns.
    const btTransform frame(btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z()),
                            toBt(t.transformPoint(j.anchor)));
    // Uses the Bullet bodies' own transforms, which already include a single part's offset, and
    // not those of the game objects.
    const btTransform inA = a.getWorldTransform().inverse() * frame, inB = b.getWorldTransform().inverse() * frame;
    const JointDescription& d = slot.description;
    if (cone) {
        auto c = std::make_unique<btConeTwistConstraint>(a, b, inA, inB);
        // Both swing limits are the same, which makes the cone round; the twist about its axis has
        // a limit of its own.
        c->setLimit(d.high * kDegToRad, d.high * kDegToRad, d.twist * kDegToRad);
        slot.constraint = std::move(c);
    } else {
        auto h = std::make_unique<btHingeConstraint>(a, b, inA, inB, false);
        h->setLimit(d.low * kDegToRad, d.high * kDegToRad);
        slot.constraint = std::move(h);
    }
    // The second argument turns off collisions between the two joined bodies, which usually
    // overlap at the joint.
    world.addConstraint(slot.constraint.get(), true);
    slot.a = &a;
    slot.b = &b;
}

// Leaves the slot ready for a new constraint, and may be called on one that has none.
void BulletWorld::State::dropJoint(JointSlot& slot) {
    if (slot.constraint) world.removeConstraint(slot.constraint.get());
    slot.constraint.reset();
    slot.a = slot.b = nullptr;
}

// --- stepping ---------------------------------------------------------------------------------------------

void BulletWorld::simulate(int steps, float stepSeconds) {
    State& s = *state_;
    // Once is enough for several steps, because the steps update the bodies' bounds themselves and
    // move no static collider or trigger.
    if (steps > 0) s.flushAabbsBeforeStep();
    for (int i = 0; i < steps; ++i) {
        for (const State::AttachmentSlot& a : s.attachments)
            if (a.on) a.attachment->beforeStep(stepSeconds);
        // With 0 substeps Bullet advances by exactly the time given and keeps no remainder: 3
        // steps of 0.02 s move the world on by 0.06 s.
        s.world.stepSimulation(stepSeconds, 0, stepSeconds);
    }
    if (steps > 0) {
        s.staleAabbs.clear();  // each step brings every body's bounds up to date
        // A body whose handle no longer resolves has no transform to write to and is passed over
        // until sync removes it.
        for (auto& b : s.bodies)
            if (b->dynamic && b->body) s.writeBack(*b);
    }
    // Only trigger contacts need what follows, so without triggers the cost is saved. With steps
    // at 0 it still runs, and triggers notice objects that only the game has moved.
    if (s.triggers.empty()) return;
    // The trigger contacts are found where everything is now, moved by the steps or by the game: the
    // triggers follow their objects, and the bounds of what moved since the steps' own are updated.
    for (ColliderSlot* t : s.triggers)
        if (const Collider* c = t->collider.get()) s.placeCollider(*t, *c);
    // Bullet takes the bounds early in a step and moves the bodies at its end, so after the last
    // step the bounds lag behind the poses.
    if (steps > 0)
        for (auto& b : s.bodies)
            if (b->dynamic && b->rigid) s.world.updateSingleAabb(b->rigid.get());
    s.flushAabbs();
    // Brings each trigger's list of overlapping objects in line with the new bounds.
    s.world.computeOverlappingPairs();
}

// Undoes the placement of placeBody: the object's frame is the Bullet body's times the inverse of
// the offset.
void BulletWorld::State::writeBack(BodySlot& slot) {
    RigidBody& b = *slot.body;
    const btTransform frame = slot.rigid->getWorldTransform() * slot.offset.inverse();
    Transform& t = b.transform();
    t.setPosition(fromBt(frame.getOrigin()));
    t.setRotation(fromBt(frame.getRotation()));
    b.velocity = fromBt(slot.rigid->getLinearVelocity());
    b.angularVelocity = fromBt(slot.rigid->getAngularVelocity()) * (1 / kDegToRad);
    // Recorded as the transform returns them, not as they were set, so rounding inside the
    // transform does not look like a move by the game at the next placeBody.
    slot.position = t.position();
    slot.rotation = t.rotation();
    slot.velocity = b.velocity;
    slot.angularVelocity = b.angularVelocity;
}

// --- contacts and queries --------------------------------------------------------------------------------

namespace {

// Collects the overlaps (negative distance) that one object's shape has with others.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    explicit OverlapCallback(const btCollisionObject* self) : self(self) {}
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        // Bullet also reports points where the shapes are merely close, or touch at distance 0;
        // neither counts as an overlap.
        if (point.getDistance() >= 0) return 0;
        // Bullet may hand over the pair in either order, so the part index and the direction of
        // the normal depend on which side self is.
        const bool selfFirst = a->getCollisionObject() == self;
        const btCollisionObject* other = selfFirst ? b->getCollisionObject() : a->getCollisionObject();
        // The normal points out of b towards a; turned to point out of the other towards self.
        const btVector3 normal = selfFirst ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        hits.push_back({other, selfFirst ? indexB : indexA, normal, -point.getDistance()});
        return 0;
    }
    struct Overlap {
        const btCollisionObject* other;
        int part;
        btVector3 normal;
        float depth;
    };
    const btCollisionObject* self;
    // One pair can give several contact points, so the same object and part may appear more than
    // once; callers that need each only once sort that out.
    std::vector<Overlap> hits;
};

// A shape placed for one query, outside the world.
struct ProbeObject {
    // Built from the collider as it is now, so the collider need not have been synced. The offset
    // is added in world space and does not turn with the collider.
    ProbeObject(const Collider& c, const Vec3& offset) : built(buildShape(c.shape())) {
        object.setCollisionShape(built.shape.get());
        btTransform frame = colliderFrame(c);
        frame.setOrigin(frame.getOrigin() + toBt(offset));
        object.setWorldTransform(frame);
    }
    BuiltShape built;
    btCollisionObject object;
};

}  // namespace

namespace {

// Whether two convex shapes overlap, margins included, found by GJK alone: a trigger needs no contact
// points, and working out how deep a shape is inside a trigger is most of the cost of a full contact
// test. Nothing when GJK cannot tell (a degenerate pair), for the full test to decide.
std::optional<bool> convexOverlap(const btConvexShape& a, const btTransform& at, const btConvexShape& b,
                                  const btTransform& bt) {
    // Only a starting direction for the search, which must not be zero; coinciding origins get an
    // arbitrary axis.
    btVector3 guess = bt.getOrigin() - at.getOrigin();
    if (guess.fuzzyZero()) guess = btVector3(1, 0, 0);
    btGjkEpaSolver2::sResults result;
    // The distance is measured between the shapes without their margins, so they overlap when it
    // is below the sum of the margins. For a ball the margin is its whole radius: radii 0.5 and
    // 0.25 with centres 0.7 apart give 0.7 < 0.75, an overlap.
    if (btGjkEpaSolver2::Distance(&a, at, &b, bt, guess, result))
        return result.distance < a.getMarginNonVirtual() + b.getMarginNonVirtual();
    // Here the shapes already meet without their margins, so no distance was found but the answer
    // is certain.
    if (result.status == btGjkEpaSolver2::sResults::Penetrating) return true;
    return std::nullopt;
}

}  // namespace

// The parts of `other` (its child index for a compound, else -1) that overlap the trigger's shape.
std::vector<int> BulletWorld::State::partsInside(btCollisionObject& trigger, btCollisionObject& other) {
    std::vector<int> parts;
    const btCollisionShape& triggerShape = *trigger.getCollisionShape();
    const btCollisionShape& otherShape = *other.getCollisionShape();
    if (triggerShape.isConvex()) {
        const auto& convex = static_cast<const btConvexShape&>(triggerShape);
        const btTransform& frame = trigger.getWorldTransform();
        if (otherShape.isConvex()) {
            const auto inside =
                convexOverlap(convex, frame, static_cast<const btConvexShape&>(otherShape), other.getWorldTransform());
            if (inside) {
                // The other object is a single convex shape, so there is no child to name.
                if (*inside) parts.push_back(-1);
                return parts;
            }
        } else if (otherShape.isCompound()) {
            const auto& compound = static_cast<const btCompoundShape&>(otherShape);
            bool decided = true;
            // Stops at the first child that GJK cannot decide. The results so far are then
            // discarded, and the full test below answers for all children alike.
            for (int i = 0; i < compound.getNumChildShapes() && decided; ++i) {
                const btCollisionShape& child = *compound.getChildShape(i);
                const auto inside = child.isConvex()
                                        ? convexOverlap(convex, frame, static_cast<const btConvexShape&>(child),
                                                        other.getWorldTransform() * compound.getChildTransform(i))
                                        : std::nullopt;
                decided = inside.has_value();
                if (inside.value_or(false)) parts.push_back(i);
            }
            if (decided) return parts;
            parts.clear();
        }
    }
    OverlapCallback found(&trigger);
    // Reached for a mesh on either side or an undecided pair. The test runs the pair directly and
    // does not pass through skipTriggers.
    world.contactPairTest(&trigger, &other, found);
    for (const auto& hit : found.hits)
        if (std::find(parts.begin(), parts.end(), hit.part) == parts.end()) parts.push_back(hit.part);
    return parts;
}

// Reads the lists that simulate refreshed, so it reflects the moment of that call. The lists come
// from bounds alone, and partsInside then tests the real shapes. Where two triggers overlap, each
// finds the other, so the pair can appear in both orders.
std::vector<std::pair<Collider*, Collider*>> BulletWorld::triggerOverlaps() const {
    State& s = *state_;
    std::vector<std::pair<Collider*, Collider*>> out;
    for (ColliderSlot* t : s.triggers) {
        Collider* trigger = t->collider.get();
        if (!trigger) continue;
        auto& ghost = static_cast<btGhostObject&>(*t->object);
        for (int i = 0; i < ghost.getNumOverlappingObjects(); ++i) {
            btCollisionObject* other = ghost.getOverlappingObject(i);
            const bool staticOther = other->getUserIndex3() == kColliderObject &&
                                     other->getInternalType() != btCollisionObject::CO_GHOST_OBJECT;
            if (t->body == 0 && staticOther) continue;  // no rigid body on either side
            for (int part : s.partsInside(ghost, *other))
                if (Collider* c = s.colliderOf(*other, part)) out.emplace_back(trigger, c);
        }
    }
    return out;
}

std::vector<Collider*> BulletWorld::overlapping(const Collider& collider) const {
    const int layer = std::clamp(collider.layer(), 0, kLayerCount - 1);
    std::vector<Collider*> out;
    // The collider's own object may be in the world at the very place of the probe, so a hit on
    // itself is dropped.
    for (const Push& p : contacts(collider, {}, static_cast<LayerMask>(1u << layer)))
        if (p.other != &collider) out.push_back(p.other);
    return out;
}

// Builds both shapes anew and tests only those two, so neither collider has to be synced and
// layers play no part.
bool BulletWorld::overlaps(const Collider& a, const Collider& b) const {
    ProbeObject pa(a, {}), pb(b, {});
    OverlapCallback found(&pa.object);
    state_->world.contactPairTest(&pa.object, &pb.object, found);
    return !found.hits.empty();
}

std::vector<BulletWorld::Push> BulletWorld::contacts(const Collider& moving, const Vec3& offset,
                                                     LayerMask layers) const {
    State& s = *state_;
    s.flushAabbs();
    ProbeObject probe(moving, offset);
    OverlapCallback found(&probe.object);
    // An object is considered when its layer is among these and its own mask accepts at least one
    // of them.
    found.m_collisionFilterGroup = static_cast<int>(layers);
    found.m_collisionFilterMask = static_cast<int>(layers);
    s.world.contactTest(&probe.object, found);
    std::vector<Push> out;
    for (const auto& hit : found.hits) {
        Collider* other = s.colliderOf(*hit.other, hit.part);
        if (!other) continue;
        // Keeps one entry per collider, the deepest: points 0.02 and 0.05 deep on the same wall
        // become a single push of 0.05.
        const auto same = std::find_if(out.begin(), out.end(), [&](const Push& p) { return p.other == other; });
        const Push push{other, fromBt(hit.normal.normalized()), hit.depth};
        if (same == out.end())
            out.push_back(push);
        else if (same->depth < push.depth)
            *same = push;
    }
    return out;
}

namespace {

bool isTriggerObject(const btBroadphaseProxy* proxy) {
    return static_cast<const btCollisionObject*>(proxy->m_clientObject)->getCollisionFlags() &
           btCollisionObject::CF_NO_CONTACT_RESPONSE;
}

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const BulletWorld::State& state, const btVector3& from, const btVector3& to,
                const BulletWorld::Accept& accept)
        : ClosestRayResultCallback(from, to), state(state), accept(accept) {}
    // Boxes are met here, exactly (exact_ray.hpp), and left out of Bullet's own test.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (isTriggerObject(proxy) || !ClosestRayResultCallback::needsCollision(proxy)) return false;
        const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!isBoxObject(object)) return true;
        float fraction;
        btVector3 normal;
        if (rayMeetsBox(object, m_rayFromWorld, m_rayToWorld, m_closestHitFraction, fraction, normal)) {
            // Carries no shape info, so the part becomes -1, which is all colliderOf needs for a
            // static collider or a body of one part.
            btCollisionWorld::LocalRayResult hit(&object, nullptr, normal, fraction);
            // Bullet asks this while it walks its broadphase, between the results it reports.
            const_cast<RayCallback*>(this)->addSingleResult(hit, true);
        }
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorld) override {
        // For a compound shape Bullet passes the child index in m_triangleIndex, which is the part
        // that colliderOf expects.
        const int hitPart = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        if (accept) {
            const Collider* c = state.colliderOf(*result.m_collisionObject, hitPart);
            // Returning the fraction unchanged keeps the ray at its length, so a refused surface
            // does not hide those behind it.
            if (!c || !accept(*c)) return m_closestHitFraction;
        }
        // Set only when the hit is recorded, so that part and m_collisionObject belong to the same
        // surface.
        part = hitPart;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorld);
    }
    const BulletWorld::State& state;
    const BulletWorld::Accept& accept;
    int part = -1;
};

// The nearest accepted surface facing the motion.
struct ShapeSweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    ShapeSweepCallback(const BulletWorld::State& state, const btVector3& from, const btVector3& to,
                       const BulletWorld::Accept& accept)
        : ClosestConvexResultCallback(from, to), state(state), accept(accept), motion(to - from) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return !isTriggerObject(proxy) && ClosestConvexResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorld) override {
        // Bullet gives the normal either in world space or in the hit object's own axes; the
        // comparison with the motion needs the former.
        const btVector3 normal =
            normalInWorld ? result.m_hitNormalLocal
                          : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        const int hitPart = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        const Collider* c = state.colliderOf(*result.m_hitCollisionObject, hitPart);
        // Only surfaces that the motion runs against count. For motion (1, 0, 0), a wall with
        // normal (-1, 0, 0) gives -1 and stops it; a floor with normal (0, 1, 0) gives 0 and is
        // passed over, so a shape resting on it can slide. accept is called without a test for
        // emptiness, so it must be callable.
        if (normal.dot(motion) >= 0 || !c || !accept(*c)) return m_closestHitFraction;
        part = hitPart;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorld);
    }
    const BulletWorld::State& state;
    const BulletWorld::Accept& accept;
    btVector3 motion;
    int part = -1;
};

// Unlike ShapeSweepCallback, takes the nearest surface whichever way it faces and asks no accept
// function.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    using ClosestConvexResultCallback::ClosestConvexResultCallback;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return !isTriggerObject(proxy) && ClosestConvexResultCallback::needsCollision(proxy);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorld) override {
        part = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorld);
    }
    int part = -1;
};

template <class Callback>
void filterBy(Callback& callback, LayerMask layers) {
    // Posing as a member of every layer leaves the choice to `layers`: an object's own mask
    // refuses the query only if it holds no layer at all.
    callback.m_collisionFilterGroup = static_cast<int>(kAllLayers);
    callback.m_collisionFilterMask = static_cast<int>(layers);
}

}  // namespace

std::optional<BulletWorld::Hit> BulletWorld::raycast(const Vec3& from, const Vec3& to, LayerMask layers,
                                                     const Accept& accept) const {
    state_->flushAabbs();
    RayCallback callback(*state_, toBt(from), toBt(to), accept);
    filterBy(callback, layers);
    state_->world.rayTest(toBt(from), toBt(to), callback);
    if (!callback.hasHit()) return std::nullopt;
    Collider* c = state_->colliderOf(*callback.m_collisionObject, callback.part);
    if (!c) return std::nullopt;
    // The fraction runs from 0 at `from` to 1 at `to`: on a ray 10 m long, 0.3 is a hit 3 m along.
    return Hit{c, fromBt(callback.m_hitPointWorld), fromBt(callback.m_hitNormalWorld.normalized()),
               callback.m_closestHitFraction};
}

std::optional<BulletWorld::Hit> BulletWorld::sphereCast(const Vec3& from, const Vec3& to, float radius,
                                                        LayerMask layers) const {
    state_->flushAabbs();
    btSphereShape ball(std::max(radius, kMinExtent));
    SweepCallback callback(toBt(from), toBt(to));
    filterBy(callback, layers);
    // A ball looks the same however it is turned, so the sweep needs positions only.
    const btTransform start(btQuaternion::getIdentity(), toBt(from)), end(btQuaternion::getIdentity(), toBt(to));
    state_->world.convexSweepTest(&ball, start, end, callback);
    if (!callback.hasHit()) return std::nullopt;
    Collider* c = state_->colliderOf(*callback.m_hitCollisionObject, callback.part);
    if (!c) return std::nullopt;
    // The point lies on the surface touched, while the fraction tells how far the centre
    // travelled: a ball of radius 1 going from x = 0 to 10 towards a wall at x = 6 stops at about
    // 0.5.
    return Hit{c, fromBt(callback.m_hitPointWorld), fromBt(callback.m_hitNormalWorld.normalized()),
               callback.m_closestHitFraction};
}

std::optional<BulletWorld::Hit> BulletWorld::shapeCast(const Collider& moving, const Vec3& from, const Vec3& motion,
                                                       LayerMask layers, const Accept& accept) const {
    const BuiltShape built = buildShape(moving.shape());
    // Bullet sweeps convex shapes only, so a mesh collider finds nothing.
    if (!built.shape->isConvex()) return std::nullopt;
    state_->flushAabbs();
    btTransform start = colliderFrame(moving);
    // `from` is a shift from where the collider stands, not a position: with its centre at (1, 0,
    // 0), from (0, 2, 0) and motion (3, 0, 0), the sweep goes from (1, 2, 0) to (4, 2, 0).
    // Rotation stays the same throughout.
    start.setOrigin(start.getOrigin() + toBt(from));
    btTransform end = start;
    end.setOrigin(start.getOrigin() + toBt(motion));
    // The moving collider's own object is not left out of the sweep here, so refusing it is up to
    // accept.
    ShapeSweepCallback callback(*state_, start.getOrigin(), end.getOrigin(), accept);
    filterBy(callback, layers);
    state_->world.convexSweepTest(static_cast<const btConvexShape*>(built.shape.get()), start, end, callback);
    if (!callback.hasHit()) return std::nullopt;
    Collider* c = state_->colliderOf(*callback.m_hitCollisionObject, callback.part);
    if (!c) return std::nullopt;
    return Hit{c, fromBt(callback.m_hitPointWorld), fromBt(callback.m_hitNormalWorld.normalized()),
               callback.m_closestHitFraction};
}

}  // namespace engine
