/*
 * Picks the first match in the order getComponentsInChildren returns them, so further solid
 * colliders have no effect here.
 */
#include "engine/physics/solid_collider.hpp"

#include "engine/physics/physics.hpp"
#include "engine/runtime/scene_object.hpp"

namespace engine {

Collider* solidCollider(const SceneObject& object) {
    for (Collider* c : object.getComponentsInChildren<Collider>())
        if (!c->isTrigger && c->isActiveAndEnabled()) return c;
    return nullptr;
}

}  // namespace engine
