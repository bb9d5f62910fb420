#pragma once
// What of the world is shown: components that are enabled on objects active in hierarchy.
#include <vector>

#include "engine/runtime/world.hpp"

namespace frontend {

// Every shown T, root by root in hierarchy order.
template <class T>
std::vector<T*> shownComponents(const engine::World& world) {
    std::vector<T*> out;
    for (const engine::SceneObject* root : world.roots())
        for (T* component : root->getComponentsInChildren<T>())
            if (component->isActiveAndEnabled()) out.push_back(component);
    return out;
}

}  // namespace frontend
