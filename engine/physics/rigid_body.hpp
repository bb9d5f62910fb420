#pragma once
// Rigid bodies. A dynamic body (not kinematic) is moved by the physics world: gravity, its velocity,
// collisions with other bodies and static colliders, its drag and its freeze constraints. A
// kinematic body goes where its transform is put, pushes dynamic bodies and is never pushed; it
// takes part in trigger contacts like any body. The body's shape is made of its solid colliders (on
// its object and below, up to the next RigidBody); a body without one collides with nothing.
//
// `velocity` and `angularVelocity` are the body's state, both ways: the world writes them after each
// step, and a value set by code is taken at the next step. Moving the object's transform moves the
// body there (a dynamic body keeps its velocity).
//
// A controller that moves its object itself every frame, as the car and the on-foot character do,
// is also a BodyDriver: while one is on the body's object the world treats the body as kinematic,
// whatever `isKinematic` says, and `isKinematic` keeps its meaning for the controller.
#include "engine/base/math.hpp"
#include "engine/physics/physics_settings.hpp"
#include "engine/runtime/component.hpp"

namespace engine {

// The mark of a component that moves its object's rigid body through the transform.
class BodyDriver {
public:
    virtual ~BodyDriver() = default;
};

class RigidBody final : public Component, public BodySettings {
public:
    Vec3 velocity{};         // metres per second, world space
    Vec3 angularVelocity{};  // degrees per second about the world axes

    // Whether the world moves this body by itself: not kinematic and no BodyDriver on its object.
    bool simulated() const;

    void onEnabled() final;
    void onDisabled() final;
};

}  // namespace engine
