#pragma once
// The transform of a scene object: local position, rotation and scale relative to its parent, and
// the world values derived from the parent chain. Setting a world value converts it into the local
// frame of the current parent.
//
// The world values are kept once worked out: every write of a local or world value, and a change of
// parent, marks them out of date on this transform and on every one below it, and the next read works
// them out again from the parent's (the same sums as through the whole chain).
#include "engine/base/math.hpp"

namespace engine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}

    SceneObject& object() const { return owner_; }
    Transform* parent() const;

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p) {
        localPosition_ = p;
        moved();
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& r) {
        localRotation_ = r;
        moved();
    }
    Vec3 localEulerAngles() const { return localRotation_.euler(); }
    void setLocalEulerAngles(const Vec3& degrees) { setLocalRotation(Quat::fromEuler(degrees)); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s) {
        localScale_ = s;
        moved();
    }

    Vec3 position() const { return world().position; }
    void setPosition(const Vec3& world);
    Quat rotation() const { return world().rotation; }
    void setRotation(const Quat& world);
    Vec3 eulerAngles() const { return rotation().euler(); }
    void setEulerAngles(const Vec3& degrees) { setRotation(Quat::fromEuler(degrees)); }
    Vec3 lossyScale() const { return world().scale; }

    Vec3 forward() const { return rotation().rotate({0, 0, 1}); }
    Vec3 right() const { return rotation().rotate({1, 0, 0}); }
    Vec3 up() const { return rotation().rotate({0, 1, 0}); }

    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    void translate(const Vec3& worldDelta) { setPosition(position() + worldDelta); }
    void rotate(const Vec3& localEulerDegrees) {
        setLocalRotation(localRotation_ * Quat::fromEuler(localEulerDegrees));
    }
    // Turns the object so its forward axis points at the target (keeps the world up axis).
    void lookAt(const Vec3& target);

    // Marks the world values of this transform and of every transform below it out of date (the
    // setters do; so does a change of parent).
    void moved();

private:
    struct WorldPose {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    const WorldPose& world() const {
        if (stale_) refresh();
        return world_;
    }
    void refresh() const;

    SceneObject& owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    // Out of date here means out of date on every transform below too, so marking stops at one that is.
    mutable bool stale_ = true;
    mutable WorldPose world_{};
};

}  // namespace engine
