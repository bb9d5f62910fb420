/*
 * Picks out of the world what the renderers draw. One walk sorts enabled components by kind for
 * the 3D view; another lists the outermost canvases in drawing order. Both results hold plain
 * pointers into the world, so they are valid only while those components exist.
 */
#include "app/frontend/render_world.hpp"

#include <algorithm>

namespace frontend {

ShownScene shownScene(const engine::World& world) {
    ShownScene shown;
    forEachActiveObject(world, [&](const engine::SceneObject& object) {
        const engine::MeshFilter* filter = nullptr;
        // A filter may stand after its renderer in the component list, so this object's meshes are
        // noted from here and given their filter once the list is done.
        const std::size_t firstMesh = shown.meshes.size();
        for (const auto& owned : object.components()) {
            engine::Component* component = owned.get();
            if (component->destroyed()) continue;
            // The first filter that is not destroyed wins, and it is taken before the enabled test
            // below.
            if (auto* f = dynamic_cast<const engine::MeshFilter*>(component)) {
                if (!filter) filter = f;
                continue;
            }
            if (!component->isActiveAndEnabled()) continue;
            // A camera replaces the chosen one only with a greater depth, so of depths 0, 1, 1 the
            // second is kept.
            if (auto* renderer = dynamic_cast<const engine::MeshRenderer*>(component))
                shown.meshes.push_back({renderer, nullptr});
            else if (auto* light = dynamic_cast<const engine::Light*>(component))
                shown.lights.push_back(light);
            else if (auto* line = dynamic_cast<const engine::LineRenderer*>(component))
                shown.lines.push_back(line);
            else if (auto* effect = dynamic_cast<const engine::ParticleEffect*>(component))
                shown.effects.push_back(effect);
            else if (auto* car = dynamic_cast<const engine::CarController*>(component))
                shown.cars.push_back(car);
            else if (auto* camera = dynamic_cast<const engine::Camera*>(component);
                     camera && (!shown.camera || camera->depth > shown.camera->depth))
                shown.camera = camera;
        }
        for (std::size_t i = firstMesh; i < shown.meshes.size(); ++i) shown.meshes[i].filter = filter;
    });
    return shown;
}

std::vector<engine::Canvas*> canvasesInDrawOrder(const engine::World& world) {
    std::vector<engine::Canvas*> canvases;
    for (engine::Canvas* canvas : shownComponents<engine::Canvas>(world)) {
        // The search starts at the parent, which keeps the canvas from finding itself.
        const engine::SceneObject* parent = canvas->object().parent();
        if (!parent || !parent->getComponentInParent<engine::Canvas>()) canvases.push_back(canvas);
    }
    // The sort must be stable to keep hierarchy order among equals: orders 1, 0, 1 come out as
    // second, first, third.
    std::stable_sort(canvases.begin(), canvases.end(), [](const engine::Canvas* a, const engine::Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    return canvases;
}

}  // namespace frontend
