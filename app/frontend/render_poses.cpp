/*
 * Keeps two snapshots of poses, keyed by object handle, and blends between them; record must run
 * once per world step, or both snapshots hold the same step.
 */
#include "app/frontend/render_poses.hpp"

#include "app/frontend/render_world.hpp"
#include "engine/media/render.hpp"

namespace frontend {

namespace {

// The generation is part of the key so that a new object in a reused slot does not blend from the
// old one's pose.
std::uint64_t key(const engine::SceneObject& object) {
    const engine::HandleId id = object.handleId();
    return (static_cast<std::uint64_t>(id.slot) << 32) | id.generation;
}

Pose now(const engine::SceneObject& object) { return {object.transform().position(), object.transform().rotation()}; }

}  // namespace

void PoseHistory::record(const engine::World& world) {
    // The older snapshot is swapped in to be cleared and refilled, so the swap must come first.
    std::swap(before_, last_);
    last_.clear();
    for (const engine::MeshRenderer* renderer : shownComponents<engine::MeshRenderer>(world))
        last_.emplace(key(renderer->object()), now(renderer->object()));
    if (const engine::Camera* camera = engine::currentCamera(world))
        last_.emplace(key(camera->object()), now(camera->object()));
}

Pose PoseHistory::at(const engine::SceneObject& object, float blend) const {
    const auto before = before_.find(key(object));
    const auto last = last_.find(key(object));
    // After the first record before_ is still empty, so everything is drawn where it is.
    if (before == before_.end() || last == last_.end()) return now(object);
    return {engine::lerp(before->second.position, last->second.position, blend),
            engine::slerp(before->second.rotation, last->second.rotation, blend)};
}

Pose FrameBlend::at(const engine::SceneObject& object) const { return poses ? poses->at(object, share) : now(object); }

}  // namespace frontend
