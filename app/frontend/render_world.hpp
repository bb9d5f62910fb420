#pragma once
// What of the world is shown: components that are enabled on objects active in hierarchy.
#include <vector>

#include "engine/media/ui.hpp"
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

// The shown canvases that are not inside another (those are drawn with it), in the order they are
// drawn: by sorting order, then in hierarchy order, so the last one is on top.
std::vector<engine::Canvas*> canvasesInDrawOrder(const engine::World& world);

}  // namespace frontend
