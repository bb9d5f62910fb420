#pragma once
// The collider that a self-moving body (a car, a walking character) is pushed out of static
// colliders with: the first enabled collider that is not a trigger, on the object or below it
// (active objects only), or nullptr when it has none.
namespace engine {

class Collider;
class SceneObject;

Collider* solidCollider(const SceneObject& object);

}  // namespace engine
