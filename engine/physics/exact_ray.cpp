#include "engine/physics/exact_ray.hpp"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace engine {

bool isBoxObject(const btCollisionObject& object) {
    return object.getCollisionShape() && object.getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
}

bool rayMeetsBox(const btCollisionObject& object, const btVector3& from, const btVector3& to, float maxFraction,
                 float& fraction, btVector3& normal) {
    const auto& box = static_cast<const btBoxShape&>(*object.getCollisionShape());
    const btVector3 half = box.getHalfExtentsWithMargin();
    const btTransform& frame = object.getWorldTransform();
    const btTransform toLocal = frame.inverse();
    const btVector3 start = toLocal(from), way = toLocal(to) - start;
    // The slabs between each pair of opposite faces: the ray is inside the box where it is inside all
    // three, from the latest entry to the earliest exit.
    float enter = 0, leave = maxFraction;
    int enteredAxis = -1;
    float enteredSide = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const float s = start[axis], d = way[axis], h = half[axis];
        if (std::abs(d) < 1e-12f) {
            if (s < -h || s > h) return false;
            continue;
        }
        const float near = ((d > 0 ? -h : h) - s) / d, far = ((d > 0 ? h : -h) - s) / d;
        if (near > enter) {
            enter = near;
            enteredAxis = axis;
            enteredSide = d > 0 ? -1.0f : 1.0f;
        }
        if (far < leave) leave = far;
        if (enter > leave) return false;
    }
    if (enteredAxis < 0) return false;  // starts inside
    btVector3 local(0, 0, 0);
    local[enteredAxis] = enteredSide;
    fraction = enter;
    normal = frame.getBasis() * local;
    return true;
}

}  // namespace engine
