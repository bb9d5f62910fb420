/*
 * Finds the hit interface by dynamic_cast over an object's components, skipping destroyed ones.
 */
#include "gameplay/hit_by_car.hpp"

HitByCar* findHitByCar(const engine::SceneObject& object) {
    for (const auto& component : object.components())
        if (!component->destroyed())
            if (auto* hit = dynamic_cast<HitByCar*>(component.get())) return hit;
    return nullptr;
}
