#include "engine/physics/physics.hpp"

#include <algorithm>
#include <cmath>

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"

namespace engine {
namespace {

// Registered colliders are enabled, but while a hierarchy is being switched off its colliders stay
// registered until their own disabled event; they no longer take part from the switch on.
bool participates(const Collider* c) { return c && c->isActiveAndEnabled() && c->object().activeInHierarchy(); }

bool finite(const GroundBounds& b) {
    return std::isfinite(b.minX) && std::isfinite(b.minZ) && std::isfinite(b.maxX) && std::isfinite(b.maxZ);
}

bool isWithin(const SceneObject& object, const SceneObject& root) {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

}  // namespace

// --- colliders and bodies ---------------------------------------------------------------------------

int Collider::layer() const { return object().layer(); }

RigidBody* Collider::attachedRigidBody() const {
    for (const SceneObject* o = &object(); o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* body = dynamic_cast<RigidBody*>(c.get()); body && body->isActiveAndEnabled()) return body;
    return nullptr;
}

GroundShape Collider::groundShape() const {
    const Transform& t = transform();
    const Vec3 c = t.transformPoint(center);
    return footprint({c.x, c.z}, t.rotation(), t.lossyScale());
}

void Collider::onEnabled() { world().system<Physics>().add(*this); }
void Collider::onDisabled() { world().system<Physics>().remove(*this); }

GroundShape BoxCollider::footprint(GroundVec worldCenter, const Quat& rotation, const Vec3& scale) const {
    const Vec3 right = rotation.rotate({1, 0, 0});
    GroundVec axis{right.x, right.z};
    if (right.x * right.x + right.z * right.z < 1e-8f) {  // on its side: take the yaw from the forward axis
        const Vec3 forward = rotation.rotate({0, 0, 1});
        axis = {forward.z, -forward.x};
    }
    return GroundShape::box(worldCenter, axis, size.x * scale.x / 2, size.z * scale.z / 2);
}

GroundShape CircleCollider::footprint(GroundVec worldCenter, const Quat&, const Vec3& scale) const {
    return GroundShape::circle(worldCenter, radius * std::max(std::abs(scale.x), std::abs(scale.z)));
}

void RigidBody::onEnabled() { world().system<Physics>().add(*this); }
void RigidBody::onDisabled() { world().system<Physics>().remove(*this); }

// --- registration -------------------------------------------------------------------------------------

void Physics::add(Collider& collider) { colliders_.push_back({&collider, nextSequence_++}); }

void Physics::remove(Collider& collider) {
    const auto it = std::find_if(colliders_.begin(), colliders_.end(),
                                 [&](const Entry& e) { return e.collider.id() == collider.handleId(); });
    if (it == colliders_.end()) return;
    const std::uint64_t sequence = it->sequence;
    colliders_.erase(it);

    std::vector<std::pair<PairKey, Contact>> ended;
    for (auto c = contacts_.begin(); c != contacts_.end();) {
        if (c->first.first == sequence || c->first.second == sequence) {
            ended.emplace_back(*c);
            c = contacts_.erase(c);
        } else {
            ++c;
        }
    }
    for (const auto& [key, contact] : ended)
        deliver(key, key.first == sequence ? contact.second : contact.first, collider, false);
}

void Physics::remove(RigidBody& body) {
    std::erase_if(bodies_, [&](const Handle<RigidBody>& b) { return b.id() == body.handleId(); });
}

// --- the step -------------------------------------------------------------------------------------------

void Physics::step() {
    if (world_.time().deltaTime <= 0) return;
    integrate();
    const std::map<PairKey, Contact> now = currentContacts();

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
        contacts_.emplace(key, contact);
        deliver(key, contact.first, *second, true);
        deliver(key, contact.second, *first, true);
    }
}

void Physics::integrate() {
    const float dt = world_.time().deltaTime;
    for (const Handle<RigidBody>& handle : bodies_) {
        RigidBody* body = handle.get();
        if (!body || body->isKinematic) continue;
        Transform& t = body->transform();
        t.setPosition(t.position() + body->velocity * dt);
        const float turn = body->angularVelocity.length();
        if (turn > 0) t.setRotation(Quat::angleAxis(turn * dt, body->angularVelocity) * t.rotation());
    }
}

std::map<Physics::PairKey, Physics::Contact> Physics::currentContacts() {
    struct Proxy {
        Collider* collider;
        std::uint64_t sequence;
        GroundShape shape;
        RigidBody* body;
    };
    std::vector<Proxy> proxies;
    std::vector<GroundBounds> bounds;
    proxies.reserve(colliders_.size());
    bounds.reserve(colliders_.size());
    for (const Entry& e : colliders_) {  // enable order, so sequences rise with the index
        Collider* c = e.collider.get();
        if (!participates(c)) continue;
        const GroundShape shape = c->groundShape();
        const GroundBounds b = shape.bounds();
        if (!finite(b)) continue;
        proxies.push_back({c, e.sequence, shape, c->attachedRigidBody()});
        bounds.push_back(b);
    }
    const auto sideOf = [](const Proxy& p) {
        SceneObject* bodyObject = p.body ? &p.body->object() : nullptr;
        return Side{p.collider, bodyObject != &p.collider->object() ? ObjectRef(bodyObject) : ObjectRef()};
    };
    std::map<PairKey, Contact> out;
    for (const auto& [i, j] : grid_.pairs(bounds)) {
        const Proxy& a = proxies[i];
        const Proxy& b = proxies[j];
        if (!a.collider->isTrigger && !b.collider->isTrigger) continue;
        if ((!a.body && !b.body) || a.body == b.body) continue;
        if (!engine::overlaps(a.shape, b.shape)) continue;
        out.emplace(PairKey{a.sequence, b.sequence}, Contact{sideOf(a), sideOf(b)});
    }
    return out;
}

void Physics::deliver(const PairKey& key, const Side& to, Collider& other, bool enter) {
    Collider* self = to.collider.get();
    SceneObject* const objects[2] = {self ? &self->object() : nullptr, to.bodyObject.get()};
    for (SceneObject* o : objects) {
        if (!o) continue;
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
    const GroundShape shape = collider.groundShape();
    std::vector<Collider*> out;
    for (const Entry& e : colliders_) {
        Collider* c = e.collider.get();
        if (c == &collider || !participates(c)) continue;
        if (engine::overlaps(shape, c->groundShape())) out.push_back(c);
    }
    return out;
}

bool Physics::overlaps(const Collider& a, const Collider& b) {
    return engine::overlaps(a.groundShape(), b.groundShape());
}

std::optional<Vec3> Physics::pushOut(const Collider& moving, const Vec3& bodyPosition) const {
    const RigidBody* body = moving.attachedRigidBody();
    const SceneObject& bodyObject = body ? body->object() : moving.object();
    const Vec3 now = bodyObject.transform().position();
    GroundShape shape = moving.groundShape().moved({bodyPosition.x - now.x, bodyPosition.z - now.z});

    std::vector<GroundShape> statics;
    for (const Entry& e : colliders_) {
        const Collider* c = e.collider.get();
        if (!participates(c) || c->isTrigger || c->attachedRigidBody() || isWithin(c->object(), bodyObject)) continue;
        statics.push_back(c->groundShape());
    }

    constexpr int kRounds = 4;
    constexpr float kSkin = 1e-4f;  // leaves the shapes just apart rather than exactly touching
    GroundVec total;
    bool touched = false;
    for (int round = 0; round < kRounds; ++round) {
        bool moved = false;
        for (const GroundShape& s : statics) {
            const std::optional<GroundVec> m = separation(shape, s);
            if (!m) continue;
            const float len = m->length();
            const GroundVec push = *m * (len > 0 ? (len + kSkin) / len : 0);
            shape = shape.moved(push);
            total = total + push;
            moved = touched = true;
        }
        if (!moved) break;
    }
    if (!touched) return std::nullopt;
    return Vec3{bodyPosition.x + total.x, bodyPosition.y, bodyPosition.z + total.z};
}

void registerPhysicsTypes() {
    registerRecord<Collider>("Collider").field("isTrigger", &Collider::isTrigger).field("center", &Collider::center);
    registerComponent<BoxCollider>("BoxCollider").base<Collider>().field("size", &BoxCollider::size);
    registerComponent<CircleCollider>("CircleCollider").base<Collider>().field("radius", &CircleCollider::radius);
    registerComponent<CapsuleCollider>("CapsuleCollider")
        .base<CircleCollider>()
        .field("height", &CapsuleCollider::height);
    registerComponent<RigidBody>("RigidBody")
        .field("isKinematic", &RigidBody::isKinematic)
        .field("useGravity", &RigidBody::useGravity)
        .field("velocity", &RigidBody::velocity)
        .field("angularVelocity", &RigidBody::angularVelocity);
}

}  // namespace engine
