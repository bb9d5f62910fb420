#include "gameplay/turn_to.hpp"

#include "engine/runtime/world.hpp"

engine::Quat localRotationFor(const engine::SceneObject& object, const engine::Quat& worldRotation) {
    const engine::SceneObject* parent = object.parent();
    return parent ? parent->transform().rotation().inverse() * worldRotation : worldRotation;
}

engine::TweenRef turnTo(engine::SceneObject& object, const engine::Quat& worldRotation, float seconds) {
    return object.world().tweens().rotateLocal(object.ref(), localRotationFor(object, worldRotation).euler(), seconds);
}
