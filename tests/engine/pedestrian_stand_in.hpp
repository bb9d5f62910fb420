#pragma once
// A pedestrian stand-in for the physics tests: a kinematic capsule with its feet at `at` and a rag
// doll that gets up `getUpTime` seconds after a fall.
#include "engine/physics/physics.hpp"
#include "engine/physics/rag_doll.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"

namespace enginetest {

inline engine::RagDoll& pedestrian(engine::World& world, engine::Vec3 at, float getUpTime) {
    engine::SceneObject& o = world.createObject("pedestrian");
    o.transform().setPosition(at);
    auto& capsule = o.addComponent<engine::CapsuleCollider>();
    capsule.radius = 0.3f;
    capsule.height = 1.8f;
    capsule.center = {0, 0.9f, 0};
    o.addComponent<engine::RigidBody>().isKinematic = true;
    auto& doll = o.addComponent<engine::RagDoll>();
    doll.getUpTime = getUpTime;
    return doll;
}

}  // namespace enginetest
