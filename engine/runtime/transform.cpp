/*
 * Converts between local and world space and caches the world pose. Setters store local values and
 * call moved to mark the subtree stale; a later read calls refresh, which pulls the parent's pose
 * up to date first.
 */
#include "engine/runtime/transform.hpp"

#include <cmath>
#include <numbers>

#include "engine/runtime/scene_object.hpp"

namespace engine {

Transform* Transform::parent() const {
    SceneObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

void Transform::setPosition(const Vec3& world) {
    const Transform* p = parent();
    setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

void Transform::setRotation(const Quat& world) {
    const Transform* p = parent();
    // Undoes the parent's rotation, so that refresh multiplying it back in yields the requested
    // one.
    setLocalRotation(p ? p->rotation().inverse() * world : world);
}

void Transform::moved() {
    if (stale_) return;
    stale_ = true;
    for (const ObjectRef& child : owner_.children_)
        if (SceneObject* c = child.get()) c->transform().moved();
}

void Transform::refresh() const {
    const Transform* p = parent();
    if (!p) {
        world_ = {localPosition_, localRotation_, localScale_};
    } else {
        const WorldPose& up = p->world();
        // With an unrotated parent at x 10 and scale 2, local x 3 becomes 10 + 3 * 2 = 16.
        world_ = {up.position + up.rotation.rotate(localPosition_.scaled(up.scale)), up.rotation * localRotation_,
                  up.scale.scaled(localScale_)};
    }
    // The parents are fresh by now, so no fresh transform sits below a stale one, as the early
    // return in moved requires.
    stale_ = false;
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    return position() + rotation().rotate(local.scaled(lossyScale()));
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    const Vec3 s = lossyScale();
    const Vec3 unrotated = rotation().inverse().rotate(world - position());
    // An axis scaled to almost zero cannot be inverted; it yields 0 instead of an infinite or huge
    // value.
    auto safeDiv = [](float v, float d) { return std::abs(d) > 1e-6f ? v / d : 0.0f; };
    return {safeDiv(unrotated.x, s.x), safeDiv(unrotated.y, s.y), safeDiv(unrotated.z, s.z)};
}

void Transform::lookAt(const Vec3& target) {
    const Vec3 d = target - position();
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    // A target at the object's own position gives no direction, so the rotation is kept.
    if (flat < 1e-6f && std::abs(d.y) < 1e-6f) return;
    constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
    const float yaw = std::atan2(d.x, d.z) * kRadToDeg;
    const float pitch = -std::atan2(d.y, flat) * kRadToDeg;
    setRotation(Quat::fromEuler({pitch, yaw, 0}));
}

}  // namespace engine
