#pragma once
// Joints: a constraint between the rigid body on the joint's object and the one on `connectedBody`'s
// object. The joint is made in the physics world when both bodies are there and at least one of them
// is moved by the world, with the two bodies where they are then: `anchor` and `axis` are in the
// joint's object's local space at that moment. It goes with its component (disabled, its object off
// or destroyed) or with either body, at the start of the next step as bodies do. Joined bodies do not
// collide with each other.
//
// A ConeTwistJoint is a ball joint whose `axis` may swing `swingLimit` degrees away from where it was
// and twist `twistLimit` degrees either way about itself (a shoulder, a hip, a neck). A HingeJoint
// turns only about `axis`, from `lowerLimit` to `upperLimit` degrees (a knee, an elbow, a door).
#include "engine/base/math.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"

namespace engine {

class RigidBody;

// A joint's kind and limits, as the physics world builds it.
struct JointDescription {
    enum class Kind { ConeTwist, Hinge };
    Kind kind = Kind::ConeTwist;
    float low = 0, high = 0, twist = 0;  // degrees: hinge range, or swing (in `high`) and twist
    friend bool operator==(const JointDescription&, const JointDescription&) = default;
};

class Joint : public Component {
public:
    ObjectRef connectedBody;  // the object of the other rigid body
    Vec3 anchor{};            // local space of this object, metres
    Vec3 axis{0, 1, 0};       // local space of this object

    // The rigid bodies on the two objects, or nullptr.
    RigidBody* body() const;
    RigidBody* connected() const;
    virtual JointDescription description() const = 0;

    void onEnabled() final;
    void onDisabled() final;
};

class ConeTwistJoint : public Joint {
public:
    float swingLimit = 45;  // degrees
    float twistLimit = 20;  // degrees, either way
    JointDescription description() const override;
};

class HingeJoint : public Joint {
public:
    float lowerLimit = -90;  // degrees
    float upperLimit = 0;    // degrees
    JointDescription description() const override;
};

}  // namespace engine
