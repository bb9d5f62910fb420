#pragma once
// Colliders: the solid shapes of scene objects, and the trigger zones.
//
// Shapes, in the object's local space, turned by its world rotation and scaled by its world scale;
// `center` is an offset in local space. A BoxCollider is a box of `size` metres. A SphereCollider is
// a ball of `radius` (scaled by the largest scale). A CapsuleCollider stands along its local y axis,
// `height` metres from end to end (at least its diameter), its radius scaled by the larger of the x
// and z scales. A MeshCollider is a static triangle mesh (roads, kerbs, buildings): `vertices` in
// local space and `triangles`, three vertex indices each; it is static geometry even under a rigid
// body and never part of one, and its mesh is read when the collider is enabled.
//
// The rigid body of a collider is the nearest enabled RigidBody on its object or its parents; a
// collider without one is static. The physics layer is the object's.
#include <vector>

#include "engine/base/math.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/reflection.hpp"

namespace engine {

class RigidBody;
class SceneObject;

// A collider's shape in world units, as the physics world builds it.
struct ShapeDescription {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Sphere;
    Vec3 halfExtents{};                           // boxes
    float radius = 0;                             // spheres, capsules
    float height = 0;                             // capsules: end to end
    const std::vector<Vec3>* vertices = nullptr;  // meshes, in local space, before `scale`
    const std::vector<int>* triangles = nullptr;
    Vec3 scale{1, 1, 1};  // meshes
    friend bool operator==(const ShapeDescription&, const ShapeDescription&) = default;
};

class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center{};  // local offset of the shape's centre

    int layer() const;
    // The nearest enabled RigidBody on this object or its parents, or nullptr.
    RigidBody* attachedRigidBody() const;
    // The shape at the object's current world scale.
    virtual ShapeDescription shape() const = 0;
    // The shape's centre and rotation in the world now.
    Vec3 worldCenter() const;
    Quat worldRotation() const;

    // Registration with the physics world; not meant to be overridden.
    void onEnabled() override;
    void onDisabled() final;
};

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};  // metres
    ShapeDescription shape() const override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;  // metres
    ShapeDescription shape() const override;
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;  // metres
    float height = 2.0f;  // metres, end to end
    ShapeDescription shape() const override;
};

class MeshCollider : public Collider {
public:
    std::vector<Vec3> vertices;  // local space, metres
    std::vector<int> triangles;  // three indices into `vertices` per triangle
    ShapeDescription shape() const override;
    // What is wrong with the mesh: an index count that is not a multiple of 3, each index outside
    // `vertices`. A scene file with such a mesh does not load (the problems name their JSON paths).
    std::vector<FieldProblem> problems() const;
    // A scene-data error naming the object for the first of problems(), for meshes made by code.
    void onEnabled() override;
};

// Colliders switched off for a while: a character that the game carries (into a car seat, say)
// meets nothing and shoves nothing on the way, and meets the world again once it is let go.
class StowedColliders {
public:
    // Switches off the enabled colliders on `object` and below, remembering them.
    void stow(SceneObject& object);
    // Switches on again the remembered colliders that still exist, and forgets them.
    void restore();

private:
    std::vector<Handle<Collider>> colliders_;
};

}  // namespace engine
