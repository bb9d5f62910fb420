/*
 * Adds the same turn on each update: 2 degrees at 60 frames a second makes 120 a second.
 */
#include "behaviours/rotate_obj.hpp"

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/transform.hpp"

void RotateObj::onUpdate() { transform().rotate(Rotate); }

void registerRotateObjTypes() { engine::registerComponent<RotateObj>("RotateObj").field("Rotate", &RotateObj::Rotate); }
