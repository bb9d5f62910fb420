/*
 * Keeps the registered colliders, bodies and joints, brings those that take part into the Bullet
 * world, steps it and turns its trigger overlaps into enter and exit events. step() syncs,
 * simulates whole fixed steps, and compares the contacts it then finds with contacts_, the record
 * of contacts already delivered. The casts, overlapping() and pushOut() go through prepareQuery(),
 * which syncs again only when something changed. Code that alters the registrations or the matrix
 * must set changed_, or a query in the same frame may see an outdated world.
 */
#include "engine/physics/physics.hpp"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_world.hpp"
#include "engine/physics/collision_layers.hpp"
#include "engine/physics/rag_doll.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"

namespace engine {
namespace {

// Registered colliders are enabled, but while a hierarchy is being switched off its colliders stay
// registered until their own disabled event; they no longer take part from the switch on.
bool participates(const Collider* c) { return c && c->isActiveAndEnabled() && c->object().activeInHierarchy(); }

bool participates(const RigidBody* b) { return b && b->isActiveAndEnabled() && b->object().activeInHierarchy(); }

// A joint needs both its bodies to take part; a missing one comes as nullptr, which the body's
// test rejects.
bool participates(const Joint* j) {
    return j && j->isActiveAndEnabled() && j->object().activeInHierarchy() && participates(j->body()) &&
           participates(j->connected());
}

// Packs both parts of the id, so that ids with the same slot but different generations get
// different keys.
std::uint64_t keyOf(HandleId id) { return (std::uint64_t(id.slot) << 32) | id.generation; }

// An object counts as within itself.
bool isWithin(const SceneObject& object, const SceneObject& root) {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

}  // namespace

Physics::Physics(World& world, const WorldSettings& settings)
    : world_(world), settings_(settings), bullet_(std::make_unique<BulletWorld>(settings)) {
    std::fill(std::begin(matrix_), std::end(matrix_), kAllLayers);
}

Physics::~Physics() = default;

void Physics::setLayersCollide(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
    changed_ = true;  // the queries filter by the objects' masks in the dynamics world
    // Both masks change so that the matrix stays symmetric: for layers 3 and 5, bit 5 of
    // matrix_[3] and bit 3 of matrix_[5] are set or cleared together.
    const auto set = [collide](LayerMask& mask, int layer) {
        mask = collide ? mask | (1u << layer) : mask & ~(1u << layer);
    };
    set(matrix_[a], b);
    set(matrix_[b], a);
}

// Out-of-range layers are clamped here, while setLayersCollide() ignores them: a negative layer
// answers as layer 0.
bool Physics::layersCollide(int a, int b) const { return (layerMask(a) >> std::clamp(b, 0, kLayerCount - 1)) & 1u; }

LayerMask Physics::layerMask(int layer) const { return matrix_[std::clamp(layer, 0, kLayerCount - 1)]; }

// --- registration -------------------------------------------------------------------------------------

void Physics::add(Collider& collider) {
    // Each registration takes a new sequence number, so a collider that was off and on again forms
    // contacts under new keys.
    colliders_.push_back({&collider, nextSequence_++});
    changed_ = true;
}

void Physics::add(RigidBody& body) {
    bodies_.emplace_back(&body);
    changed_ = true;
}

void Physics::add(Joint& joint) {
    joints_.emplace_back(&joint);
    changed_ = true;
}

void Physics::remove(Collider& collider) {
    changed_ = true;
    const auto it = std::find_if(colliders_.begin(), colliders_.end(),
                                 [&](const Entry& e) { return e.collider.id() == collider.handleId(); });
    if (it == colliders_.end()) return;
    const std::uint64_t sequence = it->sequence;
    colliders_.erase(it);

    // The ended contacts leave contacts_ before the first event goes out: a handler may disable
    // another collider, and the nested remove() would erase from the map during the loop.
    std::vector<std::pair<PairKey, Contact>> ended;
    for (auto c = contacts_.begin(); c != contacts_.end();) {
        if (c->first.first == sequence || c->first.second == sequence) {
            ended.emplace_back(*c);
            c = contacts_.erase(c);
        } else {
            ++c;
        }
    }
    // Only the other side hears of the end; the collider being removed gets no exit event for
    // these contacts.
    for (const auto& [key, contact] : ended)
        deliver(key, key.first == sequence ? contact.second : contact.first, collider, false);
}

void Physics::remove(RigidBody& body) {
    changed_ = true;
    std::erase_if(bodies_, [&](const Handle<RigidBody>& b) { return b.id() == body.handleId(); });
}

void Physics::remove(Joint& joint) {
    changed_ = true;
    std::erase_if(joints_, [&](const Handle<Joint>& j) { return j.id() == joint.handleId(); });
}

// --- the step -------------------------------------------------------------------------------------------

void Physics::sync() const {
    std::vector<Collider*> colliders;
    colliders.reserve(colliders_.size());
    for (const Entry& e : colliders_)
        if (Collider* c = e.collider.get(); participates(c)) colliders.push_back(c);
    std::vector<RigidBody*> bodies;
    bodies.reserve(bodies_.size());
    for (const Handle<RigidBody>& handle : bodies_)
        if (RigidBody* b = handle.get(); participates(b)) bodies.push_back(b);
    bullet_->sync(colliders, bodies, matrix_);
    // Joints come last because they tie bodies that the sync above must have brought in first.
    std::vector<Joint*> joints;
    for (const Handle<Joint>& handle : joints_)
        if (Joint* j = handle.get(); participates(j)) joints.push_back(j);
    bullet_->syncJoints(joints);
    // From here until the frame number moves on or something sets changed_, prepareQuery() tries
    // refreshPoses() before it falls back on a full sync.
    changed_ = false;
    syncedFrame_ = world_.time().frameCount;
}

// Prepares the world once, then holds openBatches_ above zero so that queries skip the preparation
// while the batch lives. Changes made meanwhile reach the queries only after the last open batch
// has closed, unless step() syncs first. Batches may be nested, hence a count and not a flag.
Physics::QueryBatch::QueryBatch(const Physics& physics) : physics_(physics) {
    physics_.prepareQuery();
    ++physics_.openBatches_;
}

Physics::QueryBatch::~QueryBatch() { --physics_.openBatches_; }

void Physics::prepareQuery() const {
    if (openBatches_ > 0) return;
    // The order matters: refreshPoses() runs only when the registrations and the frame are
    // unchanged, and a false from it leads to the full sync.
    if (changed_ || syncedFrame_ != world_.time().frameCount || !bullet_->refreshPoses()) sync();
}

void Physics::step() {
    const float dt = world_.time().deltaTime;
    // A frame without game time sends no events either: contacts_ stays as it is until time moves
    // on.
    if (dt <= 0) return;
    sync();
    // Whole fixed steps over the game time so far; a frame may run none (a short frame) or several.
    const double stepSeconds = 1.0 / settings_.stepsPerSecond;
    dueSeconds_ += dt;
    // At 50 steps per second a step is 0.02 s, so 0.05 s due gives two steps and leaves 0.01 s.
    // The small addition counts a step that rounding left just short of whole; the remainder may
    // then fall slightly below zero, which the max() corrects.
    int steps = static_cast<int>(std::floor(dueSeconds_ / stepSeconds + 1e-6));
    dueSeconds_ = std::max(dueSeconds_ - steps * stepSeconds, 0.0);
    // Time beyond the limit is dropped, not carried over; otherwise the backlog of one slow frame
    // would load the frames after it.
    if (steps > settings_.maxStepsPerFrame) {
        steps = settings_.maxStepsPerFrame;
        dueSeconds_ = 0;
    }
    // This is also called with 0 steps, and the contacts are compared in such a frame too.
    bullet_->simulate(steps, static_cast<float>(stepSeconds));
    const std::map<PairKey, Contact> now = currentContacts();

    // Both lists are complete before the first event, because delivery adds to and erases from
    // contacts_, which these loops walk.
    std::vector<PairKey> exits;
    for (const auto& [key, contact] : contacts_)
        if (!now.contains(key)) exits.push_back(key);
    std::vector<PairKey> enters;
    for (const auto& [key, contact] : now)
        if (!contacts_.contains(key)) enters.push_back(key);

    // Events may switch colliders off (which ends their contacts at once) or on, so every event checks
    // against the delivered contacts as they are when its turn comes.
    for (const PairKey& key : exits) {
        const auto it = contacts_.find(key);
        if (it == contacts_.end()) continue;
        // Copied and erased before delivery: if a handler switches one of the colliders off,
        // remove() no longer finds this contact and sends no second exit for it.
        const Contact contact = it->second;
        contacts_.erase(it);
        Collider* first = contact.first.collider.get();
        Collider* second = contact.second.collider.get();
        if (!first || !second) continue;
        deliver(key, contact.first, *second, false);
        deliver(key, contact.second, *first, false);
    }
    for (const PairKey& key : enters) {
        const Contact& contact = now.at(key);
        Collider* first = contact.first.collider.get();
        Collider* second = contact.second.collider.get();
        if (!participates(first) || !participates(second) || contacts_.contains(key)) continue;
        // Recorded before delivery, because deliver() drops an enter whose key is not in
        // contacts_. If a handler of the first side switches either collider off, remove() erases
        // the key and the second side is not told of an enter.
        contacts_.emplace(key, contact);
        deliver(key, contact.first, *second, true);
        deliver(key, contact.second, *first, true);
    }
}

// Gives 0 for a collider that is not registered. Each call walks the list, which is why
// currentContacts() looks its sequences up in one pass instead.
std::uint64_t Physics::sequenceOf(const Collider& collider) const {
    const auto it = std::find_if(colliders_.begin(), colliders_.end(),
                                 [&](const Entry& e) { return e.collider.id() == collider.handleId(); });
    return it == colliders_.end() ? 0 : it->sequence;
}

std::map<Physics::PairKey, Physics::Contact> Physics::currentContacts() {
    const std::vector<std::pair<Collider*, Collider*>> overlaps = bullet_->triggerOverlaps();
    if (overlaps.empty()) return {};
    // The enable sequences of the colliders in contact, looked up in one pass over the enabled ones.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> sequences;  // (handle key, sequence) by key
    for (const auto& [trigger, other] : overlaps) {
        sequences.emplace_back(keyOf(trigger->handleId()), 0);
        sequences.emplace_back(keyOf(other->handleId()), 0);
    }
    std::sort(sequences.begin(), sequences.end());
    sequences.erase(std::unique(sequences.begin(), sequences.end()), sequences.end());
    const auto entryOf = [&](std::uint64_t key) {
        // The keys are unique and 0 is the lowest sequence, so the search lands on the key's entry
        // both before and after its sequence is filled in.
        return std::lower_bound(sequences.begin(), sequences.end(), std::pair{key, std::uint64_t{0}});
    };
    for (const Entry& e : colliders_)
        if (const auto it = entryOf(keyOf(e.collider.id()));
            it != sequences.end() && it->first == keyOf(e.collider.id()))
            it->second = e.sequence;
    const auto sideOf = [](Collider& c, RigidBody* body) {
        SceneObject* bodyObject = body ? &body->object() : nullptr;
        // The body's object is kept only when it is not the collider's own, or deliver() would
        // tell the same components twice.
        return Side{&c, bodyObject != &c.object() ? ObjectRef(bodyObject) : ObjectRef()};
    };
    std::map<PairKey, Contact> out;
    for (const auto& [trigger, other] : overlaps) {
        if (!participates(trigger) || !participates(other)) continue;
        RigidBody* triggerBody = trigger->attachedRigidBody();
        RigidBody* otherBody = other->attachedRigidBody();
        // A contact needs a rigid body on at least one side, and two colliders of the same body
        // make none.
        if ((!triggerBody && !otherBody) || triggerBody == otherBody) continue;
        const std::uint64_t a = entryOf(keyOf(trigger->handleId()))->second;
        const std::uint64_t b = entryOf(keyOf(other->handleId()))->second;
        const Side triggerSide = sideOf(*trigger, triggerBody), otherSide = sideOf(*other, otherBody);
        // The lower sequence goes first, so a pair has one key whichever side is the trigger:
        // sequences 7 and 4 give the key {4, 7} with the sides swapped to match. If the pair is
        // listed twice, emplace() keeps the first.
        if (a < b)
            out.emplace(PairKey{a, b}, Contact{triggerSide, otherSide});
        else
            out.emplace(PairKey{b, a}, Contact{otherSide, triggerSide});
    }
    return out;
}

// Tells the components on the collider's object first, then those on its body's object. The key is
// checked only for an enter, since an exit is delivered after its contact has been erased.
void Physics::deliver(const PairKey& key, const Side& to, Collider& other, bool enter) {
    Collider* self = to.collider.get();
    SceneObject* const objects[2] = {self ? &self->object() : nullptr, to.bodyObject.get()};
    for (SceneObject* o : objects) {
        if (!o) continue;
        // Goes by index and reads the size afresh each time, because a handler may add components
        // and so invalidate iterators.
        for (std::size_t i = 0; i < o->components().size(); ++i) {
            // An earlier handler may have switched this side off or, for an enter, ended the contact.
            if (!participates(self) || (enter && !contacts_.contains(key))) return;
            Component* c = o->components()[i].get();
            if (!c->isActiveAndEnabled() || !c->object().activeInHierarchy()) continue;
            if (enter)
                world_.guard(c, "trigger entered", [c, &other] { c->onTriggerEnter(other); });
            else
                world_.guard(c, "trigger left", [c, &other] { c->onTriggerExit(other); });
        }
    }
}

// --- queries ----------------------------------------------------------------------------------------------

std::vector<Collider*> Physics::overlapping(const Collider& collider) const {
    prepareQuery();
    std::vector<Collider*> out;
    for (Collider* c : bullet_->overlapping(collider))
        if (participates(c)) out.push_back(c);
    // Sorted by the order of enabling, so the result does not depend on the order in which Bullet
    // finds the colliders.
    std::sort(out.begin(), out.end(), [&](Collider* a, Collider* b) { return sequenceOf(*a) < sequenceOf(*b); });
    return out;
}

bool Physics::overlaps(const Collider& a, const Collider& b) {
    // Static, so it finds the Physics through the world of a; it does not go through
    // prepareQuery().
    return a.world().system<Physics>().bullet_->overlaps(a, b);
}

std::optional<PhysicsHit> Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                           LayerMask layers, const SceneObject* ignored) const {
    prepareQuery();
    // The direction may have any length other than zero, as only maxDistance sets the reach. The
    // hit's fraction is a share of that reach: 0.25 of 20 m is a distance of 5 m.
    const Vec3 to = origin + direction.normalized() * maxDistance;
    BulletWorld::Accept outsideIgnored;
    if (ignored) outsideIgnored = [ignored](const Collider& c) { return !isWithin(c.object(), *ignored); };
    const auto hit = bullet_->raycast(origin, to, layers, outsideIgnored);
    if (!hit) return std::nullopt;
    return PhysicsHit{hit->collider, hit->point, hit->normal, hit->fraction * maxDistance};
}

std::optional<PhysicsHit> Physics::sphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                              float maxDistance, LayerMask layers) const {
    prepareQuery();
    const Vec3 to = origin + direction.normalized() * maxDistance;
    const auto hit = bullet_->sphereCast(origin, to, radius, layers);
    if (!hit) return std::nullopt;
    return PhysicsHit{hit->collider, hit->point, hit->normal, hit->fraction * maxDistance};
}

std::optional<PhysicsHit> Physics::shapeCast(const Collider& moving, const Vec3& from, const Vec3& motion) const {
    const float length = motion.length();
    // Without motion there is no direction to cast in, so nothing is reported even if the shape
    // already overlaps something.
    if (length <= 0) return std::nullopt;
    const RigidBody* body = moving.attachedRigidBody();
    // Everything at or below this object is left out of the cast, so that a body is not stopped by
    // its own colliders. A collider without a body uses its own object.
    const SceneObject& bodyObject = body ? body->object() : moving.object();
    prepareQuery();
    const auto outsideBody = [&](const Collider& c) { return participates(&c) && !isWithin(c.object(), bodyObject); };
    const auto hit = bullet_->shapeCast(moving, from, motion, layerMask(moving.layer()), outsideBody);
    if (!hit) return std::nullopt;
    return PhysicsHit{hit->collider, hit->point, hit->normal, hit->fraction * length};
}

// Finds a place near bodyPosition where the collider is clear of static solids. Each round takes
// the contacts with the pushes so far applied, since leaving one wall may lead into another; after
// the last round some overlap may remain. The height stays that of bodyPosition, and the result is
// empty when nothing pushed.
std::optional<Vec3> Physics::pushOut(const Collider& moving, const Vec3& bodyPosition) const {
    const RigidBody* body = moving.attachedRigidBody();
    const SceneObject& bodyObject = body ? body->object() : moving.object();
    prepareQuery();
    const auto pushes = [&](const BulletWorld::Push& p) {
        const Collider* c = p.other;
        // Triggers do not push, nor do colliders moved by a rigid body. Mesh colliders push even
        // under a body, because they count as static geometry there too.
        const bool solidStatic = !c->isTrigger && (!c->attachedRigidBody() || dynamic_cast<const MeshCollider*>(c));
        return participates(c) && solidStatic && !isWithin(c->object(), bodyObject);
    };

    constexpr int kRounds = 4;
    constexpr float kSkin = 1e-4f;        // leaves the shapes just apart rather than exactly touching
    constexpr float kLevelEnough = 0.3f;  // normals with less of a level part are floors and ceilings
    // Read once: contacts() takes an offset from where the body stands now, and this function does
    // not move it.
    const Vec3 now = bodyObject.transform().position();
    Vec3 total;
    bool touched = false;
    for (int round = 0; round < kRounds; ++round) {
        bool moved = false;
        for (const BulletWorld::Push& p :
             bullet_->contacts(moving, bodyPosition + total - now, layerMask(moving.layer()))) {
            if (!pushes(p)) continue;
            // For a normal of (0.6, 0.8, 0) and a depth of 0.03, share is 0.6 and the push is 0.03
            // / 0.6 = 0.05 along x, plus the skin. Moving 0.05 along x covers 0.05 * 0.6 = 0.03
            // along the normal, which is the whole depth.
            const Vec3 level{p.normal.x, 0, p.normal.z};
            const float share = level.length();
            if (share < kLevelEnough) continue;
            // Along the level normal far enough to cover the depth along the contact normal.
            total += level * ((p.depth / share + kSkin) / share);
            moved = touched = true;
        }
        // A round without a push would only repeat itself, as total has not changed.
        if (!moved) break;
    }
    if (!touched) return std::nullopt;
    return Vec3{bodyPosition.x + total.x, bodyPosition.y, bodyPosition.z + total.z};
}

void registerPhysicsTypes() {
    constexpr float kMaxSize = 1e4f;  // metres: larger shapes are a typing error in the scene
    registerRecord<AxisFlags>("AxisFlags")
        .field("x", &AxisFlags::x)
        .field("y", &AxisFlags::y)
        .field("z", &AxisFlags::z);
    // Collider and Joint are abstract, so they are registered as records, and the concrete
    // components take in their fields through base().
    registerRecord<Collider>("Collider").field("isTrigger", &Collider::isTrigger).field("center", &Collider::center);
    registerComponent<BoxCollider>("BoxCollider").base<Collider>().field("size", &BoxCollider::size).range(0, kMaxSize);
    registerComponent<SphereCollider>("SphereCollider")
        .base<Collider>()
        .field("radius", &SphereCollider::radius)
        .range(0, kMaxSize);
    registerComponent<CapsuleCollider>("CapsuleCollider")
        .base<Collider>()
        .field("radius", &CapsuleCollider::radius)
        .range(0, kMaxSize)
        .field("height", &CapsuleCollider::height)
        .range(0, kMaxSize);
    // The check runs the same problems() as onEnabled(), so scene files and meshes made by code
    // follow one rule.
    registerComponent<MeshCollider>("MeshCollider")
        .base<Collider>()
        .field("vertices", &MeshCollider::vertices)
        .field("triangles", &MeshCollider::triangles)
        .check([](const MeshCollider& mesh) { return mesh.problems(); });
    registerRecord<LayerPair>("LayerPair").field("a", &LayerPair::a).field("b", &LayerPair::b);
    registerComponent<CollisionLayers>("CollisionLayers")
        .field("names", &CollisionLayers::names)
        .field("ignore", &CollisionLayers::ignore)
        .check([](const CollisionLayers& layers) { return layers.problems(); });
    registerRecord<Joint>("Joint")
        .field("connectedBody", &Joint::connectedBody)
        .field("anchor", &Joint::anchor)
        .field("axis", &Joint::axis);
    registerComponent<ConeTwistJoint>("ConeTwistJoint")
        .base<Joint>()
        .field("swingLimit", &ConeTwistJoint::swingLimit)
        .range(0, 180)
        .field("twistLimit", &ConeTwistJoint::twistLimit)
        .range(0, 180);
    registerComponent<HingeJoint>("HingeJoint")
        .base<Joint>()
        .field("lowerLimit", &HingeJoint::lowerLimit)
        .range(-180, 180)
        .field("upperLimit", &HingeJoint::upperLimit)
        .range(-180, 180);
    registerComponent<RagDoll>("RagDoll")
        .field("height", &RagDoll::height)
        .range(0.3f, 3)
        .field("mass", &RagDoll::mass)
        .range(1, 500)
        .field("getUpTime", &RagDoll::getUpTime)
        .range(0, 60);
    // The lower limit keeps a mass read from a scene above zero, so that its inverse is finite.
    registerComponent<RigidBody>("RigidBody")
        .field("mass", &RigidBody::mass)
        .range(1e-3f, 1e6f)
        .field("drag", &RigidBody::drag)
        .range(0, 1)
        .field("angularDrag", &RigidBody::angularDrag)
        .range(0, 1)
        .field("isKinematic", &RigidBody::isKinematic)
        .field("useGravity", &RigidBody::useGravity)
        .field("freezePosition", &RigidBody::freezePosition)
        .field("freezeRotation", &RigidBody::freezeRotation)
        .field("velocity", &RigidBody::velocity)
        .field("angularVelocity", &RigidBody::angularVelocity);
}

}  // namespace engine
