#pragma once
// The transform of a scene object: local position, rotation and scale relative to its parent, and
// the world values derived from the parent chain. Setting a world value converts it into the local
// frame of the current parent.
#include "engine/base/math.hpp"

namespace engine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    SceneObject& object() const { return owner_; }
    Transform* parent() const;

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p) { localPosition_ = p; }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& r) { localRotation_ = r; }
    Vec3 localEulerAngles() const { return localRotation_.euler(); }
    void setLocalEulerAngles(const Vec3& degrees) { localRotation_ = Quat::fromEuler(degrees); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s) { localScale_ = s; }

    Vec3 position() const;
    void setPosition(const Vec3& world);
    Quat rotation() const;
    void setRotation(const Quat& world);
    Vec3 eulerAngles() const { return rotation().euler(); }
    void setEulerAngles(const Vec3& degrees) { setRotation(Quat::fromEuler(degrees)); }
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation().rotate({0, 0, 1}); }
    Vec3 right() const { return rotation().rotate({1, 0, 0}); }
    Vec3 up() const { return rotation().rotate({0, 1, 0}); }

    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    void translate(const Vec3& worldDelta) { setPosition(position() + worldDelta); }
    void rotate(const Vec3& localEulerDegrees) { localRotation_ = localRotation_ * Quat::fromEuler(localEulerDegrees); }
    // Turns the object so its forward axis points at the target (keeps the world up axis).
    void lookAt(const Vec3& target);

private:
    SceneObject& owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
};

}  // namespace engine
