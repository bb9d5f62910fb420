/*
 * Finds the object the player hears from and converts world points into its frame. listenerOf()
 * takes the position and rotation of the chosen camera object, and heardAt() uses them to place a
 * source relative to the listener.
 */
#include "app/frontend/sound_listener.hpp"

#include "engine/kits/character/third_person_camera.hpp"
#include "engine/kits/vehicle/chase_camera.hpp"
#include "engine/media/render.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"

namespace frontend {
namespace {

// Takes the first match in root order, so among several enabled cameras of one kind the earlier
// root wins.
template <class CameraKind>
const engine::SceneObject* firstEnabled(const engine::World& world) {
    for (const engine::SceneObject* root : world.roots())
        for (const CameraKind* camera : root->getComponentsInChildren<CameraKind>())
            if (camera->isActiveAndEnabled()) return &camera->object();
    return nullptr;
}

const engine::SceneObject* cameraObject(const engine::World& world) {
    if (const engine::Camera* camera = engine::currentCamera(world)) return &camera->object();
    if (const engine::SceneObject* chase = firstEnabled<engine::ChaseCamera>(world)) return chase;
    return firstEnabled<engine::ThirdPersonCamera>(world);
}

}  // namespace

Listener listenerOf(const engine::World& world) {
    const engine::SceneObject* camera = cameraObject(world);
    if (!camera) return {};
    return {camera->transform().position(), camera->transform().rotation()};
}

engine::Vec3 heardAt(const Listener& listener, const engine::Vec3& worldPoint, float spatialBlend) {
    // Blending scales the offset, so a source comes nearer without changing direction. For an
    // unturned listener at the origin, (2, 0, 10) at blend 0.5 is heard at (1, 0, -5).
    const engine::Vec3 local = listener.rotation.inverse().rotate(worldPoint - listener.position) * spatialBlend;
    return {local.x, local.y, -local.z};
}

}  // namespace frontend
