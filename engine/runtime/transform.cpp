#include "engine/runtime/transform.hpp"

#include <cmath>
#include <numbers>

#include "engine/runtime/scene_object.hpp"

namespace engine {

Transform* Transform::parent() const {
    SceneObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const Vec3& world) {
    const Transform* p = parent();
    localPosition_ = p ? p->inverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(const Quat& world) {
    const Transform* p = parent();
    localRotation_ = p ? p->rotation().inverse() * world : world;
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale().scaled(localScale_) : localScale_;
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    return position() + rotation().rotate(local.scaled(lossyScale()));
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    const Vec3 s = lossyScale();
    const Vec3 unrotated = rotation().inverse().rotate(world - position());
    auto safeDiv = [](float v, float d) { return std::abs(d) > 1e-6f ? v / d : 0.0f; };
    return {safeDiv(unrotated.x, s.x), safeDiv(unrotated.y, s.y), safeDiv(unrotated.z, s.z)};
}

void Transform::lookAt(const Vec3& target) {
    const Vec3 d = target - position();
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    if (flat < 1e-6f && std::abs(d.y) < 1e-6f) return;
    constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;
    const float yaw = std::atan2(d.x, d.z) * kRadToDeg;
    const float pitch = -std::atan2(d.y, flat) * kRadToDeg;
    setRotation(Quat::fromEuler({pitch, yaw, 0}));
}

}  // namespace engine
