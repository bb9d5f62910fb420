#include "app/frontend/render_world.hpp"

#include <algorithm>

namespace frontend {

std::vector<engine::Canvas*> canvasesInDrawOrder(const engine::World& world) {
    std::vector<engine::Canvas*> canvases;
    for (engine::Canvas* canvas : shownComponents<engine::Canvas>(world)) {
        const engine::SceneObject* parent = canvas->object().parent();
        if (!parent || !parent->getComponentInParent<engine::Canvas>()) canvases.push_back(canvas);
    }
    std::stable_sort(canvases.begin(), canvases.end(), [](const engine::Canvas* a, const engine::Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return canvases;
}

}  // namespace frontend
