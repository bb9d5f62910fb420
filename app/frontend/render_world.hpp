#pragma once
// What of the world is shown: components that are enabled on objects active in hierarchy.
#include <vector>

#include "engine/kits/vehicle/car_controller.hpp"
#include "engine/media/render.hpp"
#include "engine/media/ui.hpp"
#include "engine/runtime/world.hpp"

namespace frontend {

// Calls `visit` on every object active in hierarchy, root by root in hierarchy order. An inactive
// object's subtree is skipped whole, so no object looks up its parents.
template <class F>
void forEachActiveObject(const engine::SceneObject& object, F& visit) {
    if (!object.activeSelf() || object.destroyed()) return;
    visit(object);
    for (const engine::SceneObject* child : object.children()) forEachActiveObject(*child, visit);
}
template <class F>
void forEachActiveObject(const engine::World& world, F&& visit) {
    for (const engine::SceneObject* root : world.roots()) forEachActiveObject(*root, visit);
}

// Every shown T, root by root in hierarchy order.
template <class T>
std::vector<T*> shownComponents(const engine::World& world) {
    std::vector<T*> out;
    forEachActiveObject(world, [&](const engine::SceneObject& object) {
        for (const auto& component : object.components())
            if (T* t = engine::SceneObject::as<T>(component.get()); t && t->isActiveAndEnabled()) out.push_back(t);
    });
    return out;
}

// A shown mesh renderer with its object's mesh filter (none if the object has none).
struct ShownMesh {
    const engine::MeshRenderer* renderer;
    const engine::MeshFilter* filter;
};

// Everything the 3D view draws, gathered in one walk over the world, each kind in hierarchy order.
struct ShownScene {
    std::vector<ShownMesh> meshes;
    std::vector<const engine::Light*> lights;
    std::vector<const engine::LineRenderer*> lines;
    std::vector<const engine::ParticleEffect*> effects;
    std::vector<const engine::CarController*> cars;
    const engine::Camera* camera = nullptr;  // the one engine::currentCamera names
};
ShownScene shownScene(const engine::World& world);

// The shown canvases that are not inside another (those are drawn with it), in the order they are
// drawn: by sorting order, then in hierarchy order, so the last one is on top.
std::vector<engine::Canvas*> canvasesInDrawOrder(const engine::World& world);

}  // namespace frontend
