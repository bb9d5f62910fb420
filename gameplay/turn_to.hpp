#pragma once
// Turning an object to a world rotation with a local-rotation tween: the target local rotation is
// the one that gives the object that world rotation under its current parent.
#include "engine/base/math.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/tween.hpp"

// The local rotation that makes `object` face `worldRotation` under its current parent.
engine::Quat localRotationFor(const engine::SceneObject& object, const engine::Quat& worldRotation);

// Tweens `object`'s local rotation over `seconds` (game time) so that it ends facing `worldRotation`.
engine::TweenRef turnTo(engine::SceneObject& object, const engine::Quat& worldRotation, float seconds);
