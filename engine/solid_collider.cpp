/*
 * Finds the first active, non-trigger collider that getComponentsInChildren returns for an object,
 * or null when none qualifies.
 */
#include "engine/solid_collider.hpp"

#include "engine/physics.hpp"
#include "engine/scene_object.hpp"

namespace engine {

Collider* solidCollider(const SceneObject& object) {
    for (Collider* c : object.getComponentsInChildren<Collider>())
        if (!c->isTrigger && c->isActiveAndEnabled()) return c;
    return nullptr;
}

}  // namespace engine
