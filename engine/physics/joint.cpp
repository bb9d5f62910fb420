/*
 * Looks up the two rigid bodies of a joint and packs its limits for the physics world. The bodies
 * are searched for at each call and not kept, so a joint can be registered with Physics while
 * either of them is still nullptr.
 */
#include "engine/physics/joint.hpp"

#include "engine/physics/physics.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"

namespace engine {

RigidBody* Joint::body() const { return object().getComponent<RigidBody>(); }

RigidBody* Joint::connected() const {
    const SceneObject* other = connectedBody.get();
    return other ? other->getComponent<RigidBody>() : nullptr;
}

void Joint::onEnabled() { world().system<Physics>().add(*this); }
void Joint::onDisabled() { world().system<Physics>().remove(*this); }

JointDescription ConeTwistJoint::description() const {
    return {JointDescription::Kind::ConeTwist, 0, swingLimit, twistLimit};
}

JointDescription HingeJoint::description() const { return {JointDescription::Kind::Hinge, lowerLimit, upperLimit, 0}; }

}  // namespace engine
