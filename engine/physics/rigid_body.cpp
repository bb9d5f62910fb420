/*
 * Registers a body with the physics system while it is enabled, and works out afresh on each call
 * whether physics may move it, so nothing cached can go stale.
 */
#include "engine/physics/rigid_body.hpp"

#include "engine/physics/physics.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"

namespace engine {

bool RigidBody::simulated() const {
    if (isKinematic) return false;
    for (const auto& c : object().components())
        if (dynamic_cast<const BodyDriver*>(c.get())) return false;
    return true;
}

void RigidBody::onEnabled() { world().system<Physics>().add(*this); }
void RigidBody::onDisabled() { world().system<Physics>().remove(*this); }

}  // namespace engine
