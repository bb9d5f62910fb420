/*
 * Swaps a character for a set of jointed capsules that falls under physics, then stands it up
 * again. Falling builds the capsules from a table when there are none, switches off the
 * character's own collider and body, and activates the capsules in its pose. After the set time
 * the character is moved to where the pelvis lies and the swap is undone; disabling undoes it
 * without the move.
 */
#include "engine/physics/rag_doll.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "engine/physics/collider.hpp"
#include "engine/physics/joint.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/solid_collider.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"

namespace engine {
namespace {

// One capsule of the standing body, in shares of the height (x to the character's right, y up from
// the soles), and its joint to an earlier part at `joint` (also in shares of the height).
struct Part {
    const char* name;
    // Must be an earlier row: build() looks it up among the parts already made.
    int parent;  // -1 for the pelvis
    float x, y, length, radius;
    float massShare;
    float jointY;
    bool knee;           // a hinge about the sideways axis, else a cone-twist along the bone
    float swing, twist;  // cone-twist limits, degrees
};

constexpr std::array<Part, 9> kLayout{{
    {"pelvis", -1, 0, 0.54f, 0.12f, 0.08f, 0.15f, 0, false, 0, 0},
    {"torso", 0, 0, 0.72f, 0.24f, 0.09f, 0.30f, 0.60f, false, 30, 20},
    {"head", 1, 0, 0.93f, 0.14f, 0.06f, 0.08f, 0.85f, false, 40, 40},
    {"left upper leg", 0, -0.06f, 0.375f, 0.25f, 0.045f, 0.10f, 0.50f, false, 60, 15},
    {"right upper leg", 0, 0.06f, 0.375f, 0.25f, 0.045f, 0.10f, 0.50f, false, 60, 15},
    {"left lower leg", 3, -0.06f, 0.125f, 0.25f, 0.04f, 0.06f, 0.25f, true, 0, 0},
    {"right lower leg", 4, 0.06f, 0.125f, 0.25f, 0.04f, 0.06f, 0.25f, true, 0, 0},
    {"left arm", 1, -0.16f, 0.67f, 0.32f, 0.035f, 0.075f, 0.83f, false, 80, 30},
    {"right arm", 1, 0.16f, 0.67f, 0.32f, 0.035f, 0.075f, 0.83f, false, 80, 30},
}};
constexpr float kKneeMin = -5, kKneeMax = 130;  // degrees
constexpr float kDrag = 0.05f, kAngularDrag = 0.3f;

}  // namespace

RigidBody* RagDoll::pelvis() const {
    const SceneObject* p = parts_.empty() ? nullptr : parts_.front().get();
    return p ? p->getComponent<RigidBody>() : nullptr;
}

void RagDoll::build() {
    SceneObject& root = world().createObject(object().name() + " rag doll");
    // Inactive until fall() has placed the parts, so none is simulated half built.
    root.setActive(false);
    root_ = &root;
    for (const Part& p : kLayout) {
        SceneObject& o = world().createObject(p.name, &root);
        o.setLayer(object().layer());
        auto& capsule = o.addComponent<CapsuleCollider>();
        capsule.radius = p.radius * height;
        // Never shorter than the two round ends: the pelvis, 0.12 long with radius 0.08, gets
        // 0.16.
        capsule.height = std::max(p.length, 2 * p.radius) * height;
        auto& body = o.addComponent<RigidBody>();
        body.mass = p.massShare * mass;
        body.drag = kDrag;
        body.angularDrag = kAngularDrag;
        parts_.push_back(&o);
        if (p.parent < 0) continue;
        // The joint sits on the part, at the point it shares with its parent.
        const Vec3 anchor{0, (p.jointY - p.y) * height, 0};
        Joint* joint = nullptr;
        if (p.knee) {
            auto& hinge = o.addComponent<HingeJoint>();
            hinge.axis = {1, 0, 0};
            hinge.lowerLimit = kKneeMin;
            hinge.upperLimit = kKneeMax;
            joint = &hinge;
        } else {
            auto& cone = o.addComponent<ConeTwistJoint>();
            cone.swingLimit = p.swing;
            cone.twistLimit = p.twist;
            joint = &cone;
        }
        // Measured from the part's centre: an upper leg at height 1.8 gets (0.50 - 0.375) * 1.8 =
        // 0.225 m, its top end.
        joint->anchor = anchor;
        joint->connectedBody = parts_[p.parent];
    }
}

void RagDoll::fall(const Vec3& push) {
    if (fallen_) return;
    if (!root_.get()) build();
    off_.clear();
    Collider* own = solidCollider(object());
    RigidBody* body = object().getComponent<RigidBody>();
    // Only what is enabled now is noted, so putAway() does not switch on something that was
    // already off.
    for (Component* c : {static_cast<Component*>(own), static_cast<Component*>(body)})
        if (c && c->enabled()) {
            c->setEnabled(false);
            off_.push_back(c);
        }
    const Transform& t = object().transform();
    for (std::size_t i = 0; i < kLayout.size(); ++i) {
        SceneObject* o = parts_[i].get();
        o->transform().setPosition(t.transformPoint(Vec3{kLayout[i].x, kLayout[i].y, 0} * height));
        o->transform().setRotation(t.rotation());
        auto* part = o->getComponent<RigidBody>();
        // Parts are reused, so speeds left from an earlier fall are overwritten; the push reaches
        // the other parts through the joints.
        part->velocity = i == 0 ? push : Vec3{};
        part->angularVelocity = {};
    }
    // Last, so the parts enter the physics world already placed and with their starting
    // velocities.
    root_->setActive(true);
    fallen_ = true;
    fallenFor_ = 0;
}

void RagDoll::onUpdate() {
    if (!fallen_) return;
    fallenFor_ += world().time().deltaTime;
    if (fallenFor_ >= getUpTime) standUp();
}

void RagDoll::standUp() {
    const Vec3 at = pelvis()->transform().position();
    // The ground under the pelvis, the rag doll itself passed through.
    const auto ground = world().system<Physics>().raycast(at, {0, -1, 0}, height, kAllLayers, root_.get());
    // With no ground within one height below, the pelvis is taken to rest on its radius: 0.08 *
    // 1.8 = 0.144 m under its centre at height 1.8.
    const float floor = ground ? ground->point.y : at.y - kLayout[0].radius * height;
    // Moved before putAway(), so the collider comes back at the new place; the rotation is left
    // alone.
    object().transform().setPosition({at.x, floor, at.z});
    putAway();
}

void RagDoll::onDisabled() {
    if (fallen_ && !object().destroyed()) putAway();
}

void RagDoll::putAway() {
    if (SceneObject* root = root_.get()) root->setActive(false);
    for (const Handle<Component>& c : off_)
        if (Component* own = c.get()) own->setEnabled(true);
    off_.clear();
    fallen_ = false;
}

void RagDoll::onDestroyed() {
    // The root has no parent, so destroying the character's object does not take it along.
    if (SceneObject* root = root_.get()) world().destroy(*root);
}

}  // namespace engine
