/*
 * Turns collider components into the shape descriptions, world poses and body lookups that the
 * physics world works from, and registers them with the world's Physics while they are enabled.
 * Each shape() reads the object's world scale during the call, so a description is a snapshot and
 * a later change of scale shows only in a new one. A mesh has its indices checked before it
 * registers, and StowedColliders remembers which colliders it switched off so that it can switch
 * on just those.
 */
#include "engine/physics/collider.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/errors.hpp"
#include "engine/physics/physics.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"

namespace engine {
namespace {

Vec3 absolute(const Vec3& v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }

}  // namespace

int Collider::layer() const { return object().layer(); }

RigidBody* Collider::attachedRigidBody() const {
    // Asked for every collider at every physics sync: RigidBody is final, so each component's type is
    // compared, not searched (SceneObject::as).
    for (const SceneObject* o = &object(); o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* body = SceneObject::as<RigidBody>(c.get()); body && body->isActiveAndEnabled()) return body;
    return nullptr;
}

Vec3 Collider::worldCenter() const { return transform().transformPoint(center); }
Quat Collider::worldRotation() const { return transform().rotation(); }

void Collider::onEnabled() { world().system<Physics>().add(*this); }
void Collider::onDisabled() { world().system<Physics>().remove(*this); }

void StowedColliders::stow(SceneObject& object) {
    // Only colliders enabled at this moment are remembered, so restore() leaves alone those that
    // were off already. A second stow() before restore() adds to the list.
    for (Collider* c : object.getComponentsInChildren<Collider>(true))
        if (c->enabled()) {
            c->setEnabled(false);
            colliders_.emplace_back(c);
        }
}

void StowedColliders::restore() {
    for (const Handle<Collider>& c : colliders_)
        if (c) c->setEnabled(true);
    colliders_.clear();
}

ShapeDescription BoxCollider::shape() const {
    ShapeDescription d;
    d.kind = ShapeDescription::Kind::Box;
    // The absolute value keeps the extents positive on a mirrored object: a size of (2, 1, 4) at
    // scale (-3, 1, 1) gives half extents (3, 0.5, 2).
    d.halfExtents = absolute(size.scaled(transform().lossyScale())) * 0.5f;
    return d;
}

ShapeDescription SphereCollider::shape() const {
    const Vec3 s = absolute(transform().lossyScale());
    ShapeDescription d;
    d.kind = ShapeDescription::Kind::Sphere;
    d.radius = std::abs(radius) * std::max({s.x, s.y, s.z});
    return d;
}

ShapeDescription CapsuleCollider::shape() const {
    const Vec3 s = absolute(transform().lossyScale());
    ShapeDescription d;
    d.kind = ShapeDescription::Kind::Capsule;
    d.radius = std::abs(radius) * std::max(s.x, s.z);
    // A capsule cannot be shorter than its diameter: radius 0.5 and height 2 at scale (3, 1, 1)
    // give radius 1.5 and height 3, which is a ball.
    d.height = std::max(std::abs(height) * s.y, 2 * d.radius);
    return d;
}

ShapeDescription MeshCollider::shape() const {
    ShapeDescription d;
    d.kind = ShapeDescription::Kind::Mesh;
    // Pointers into this component, not copies: the description must not outlive the collider, and
    // comparing two descriptions compares these addresses, not the mesh contents.
    d.vertices = &vertices;
    d.triangles = &triangles;
    d.scale = transform().lossyScale();
    return d;
}

std::vector<FieldProblem> MeshCollider::problems() const {
    std::vector<FieldProblem> out;
    if (triangles.size() % 3 != 0)
        out.push_back({"triangles", std::nullopt, "", "three vertex indices per triangle (a multiple of 3)",
                       std::to_string(triangles.size()) + " indices"});
    // An empty mesh gets its own wording because size() - 1 would wrap around to a huge number.
    const std::string vertexRange = vertices.empty()
                                        ? "a vertex index (the mesh has no vertices)"
                                        : "a vertex index from 0 to " + std::to_string(vertices.size() - 1);
    for (std::size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] < 0 || static_cast<std::size_t>(triangles[i]) >= vertices.size())
            out.push_back({"triangles", i, "", vertexRange, std::to_string(triangles[i])});
    return out;
}

// Throws before the base class registers the collider, so a mesh with a bad index never reaches
// Physics.
void MeshCollider::onEnabled() {
    const std::vector<FieldProblem> found = problems();
    if (!found.empty()) {
        const FieldProblem& p = found.front();
        throw SceneDataError("the MeshCollider of " + object().name() + ": " + p.place() + ": expected " + p.expected +
                             ", found " + p.found);
    }
    Collider::onEnabled();
}

}  // namespace engine
