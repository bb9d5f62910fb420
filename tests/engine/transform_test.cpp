// World positions, rotations and scales are kept once worked out: every write of a transform, a change
// of parent and the physics step's write of a body must bring the transforms below up to date.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"

namespace {

using namespace engine;

// World-space reference value, built without reading the world values that the transforms keep, so
// a stale one cannot hide in both sides of a comparison.
struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

// The world pose worked out through the whole parent chain from the local values.
Pose throughChain(const SceneObject& o) {
    const Transform& t = o.transform();
    // A root's local values are its world values, which ends the recursion.
    if (!o.parent()) return {t.localPosition(), t.localRotation(), t.localScale()};
    const Pose up = throughChain(*o.parent());
    // The order matters: the local offset is stretched by the parent's world scale, then turned by
    // its rotation, then added to its position. A local x of 1 below a scale of 2 becomes an
    // offset of 2 before it is turned. Scales multiply component by component, as the comparison
    // with lossyScale() expects.
    return {up.position + up.rotation.rotate(t.localPosition().scaled(up.scale)), up.rotation * t.localRotation(),
            up.scale.scaled(t.localScale())};
}

// The tolerance allows for rounding, since the two sides may reach the same pose through different
// sums.
void expectNear(const Vec3& a, const Vec3& b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// Besides checking, this reads the world position, rotation and scale, so a call before a write
// makes the transform work them out first.
void expectUpToDate(const SceneObject& o, const std::string& what) {
    const Pose want = throughChain(o);
    expectNear(o.transform().position(), want.position, what + ": position");
    // Rotations are compared by what they do to a vector, because a quaternion and its negative
    // are the same turn yet differ in every component. The vector has three different non-zero
    // parts, so a turn about any coordinate axis moves it.
    expectNear(o.transform().rotation().rotate({1, 2, 3}), want.rotation.rotate({1, 2, 3}), what + ": rotation");
    expectNear(o.transform().lossyScale(), want.scale, what + ": scale");
}

// Three levels, so that a write at the top has to reach past a direct child. The turned root and
// the scaled middle make the order of scaling and turning matter for the leaf.
struct Chain {
    Chain() {
        root.transform().setLocalPosition({1, 2, 3});
        root.transform().setLocalEulerAngles({0, 30, 0});
        middle.transform().setLocalPosition({0, 1, 4});
        middle.transform().setLocalScale({2, 2, 2});
        leaf.transform().setLocalPosition({1, 0, 0});
        leaf.transform().setLocalEulerAngles({10, 0, 0});
    }
    // Members are initialised in the order they are declared: the world must come before the
    // objects it creates, and each parent before its child.
    World world;
    SceneObject& root = world.createObject("Root");
    SceneObject& middle = world.createObject("Middle", &root);
    SceneObject& leaf = world.createObject("Leaf", &middle);
};

TEST(TransformTest, EveryWriteAboveBringsTheWorldPoseBelowUpToDate) {
    // Local, world-space and relative writes are all listed, as each must mark the poses below as
    // out of date. A new way of writing a Transform needs its own entry here.
    const std::vector<std::pair<std::string, std::function<void(Transform&)>>> writes = {
        {"setLocalPosition",
         [](Transform& t) {
             t.setLocalPosition({5, -1, 2});
         }},
        {"setLocalRotation",
         [](Transform& t) {
             t.setLocalRotation(Quat::angleAxis(40, {0, 0, 1}));
         }},
        {"setLocalEulerAngles",
         [](Transform& t) {
             t.setLocalEulerAngles({0, 0, 25});
         }},
        {"setLocalScale",
         [](Transform& t) {
             t.setLocalScale({1, 3, 0.5f});
         }},
        {"setPosition",
         [](Transform& t) {
             t.setPosition({-7, 0, 9});
         }},
        {"setRotation",
         [](Transform& t) {
             t.setRotation(Quat::angleAxis(-60, {0, 1, 0}));
         }},
        {"setEulerAngles",
         [](Transform& t) {
             t.setEulerAngles({15, 45, 0});
         }},
        {"translate",
         [](Transform& t) {
             t.translate({0, 2, 0});
         }},
        {"rotate",
         [](Transform& t) {
             t.rotate({0, 90, 0});
         }},
        {"lookAt",
         [](Transform& t) {
             t.lookAt({20, 0, -20});
         }},
    };
    for (const auto& [name, write] : writes)
        for (const bool onRoot : {true, false}) {
            // A fresh chain for each write, so that one case cannot refresh or disturb the poses
            // of the next.
            Chain c;
            // Without this read the write might come before anything was kept, and a missed update
            // would go unnoticed.
            expectUpToDate(c.leaf, "before");  // worked out and kept
            write((onRoot ? c.root : c.middle).transform());
            const std::string what = (onRoot ? "Root." : "Middle.") + name;
            // When the write is on Middle this checks the written transform itself; when it is on
            // Root it checks a direct child.
            expectUpToDate(c.middle, what);
            expectUpToDate(c.leaf, what);
        }
}

TEST(TransformTest, ANewParentMovesTheObjectAndWhatIsBelowIt) {
    for (const bool keepWorld : {false, true}) {
        Chain c;
        SceneObject& other = c.world.createObject("Other");
        other.transform().setPosition({0, 10, 0});
        other.transform().setEulerAngles({0, 90, 0});
        // Taken before the change of parent, this read also makes the leaf's old world position a
        // kept one.
        const Vec3 before = c.leaf.transform().position();
        // Other is both moved and turned, so keeping the world pose takes new local values for
        // Middle, while not keeping it moves the whole branch.
        c.middle.setParent(&other, keepWorld);
        expectUpToDate(c.leaf, keepWorld ? "kept in place" : "moved with the new parent");
        if (keepWorld) expectNear(c.leaf.transform().position(), before, "kept in place");
        // And the new parent's own moves reach it.
        other.transform().setPosition({3, 3, 3});
        expectUpToDate(c.leaf, "after the new parent moved");
    }
}

TEST(TransformTest, TheStepsWriteOfAFallingBodyMovesItsChildren) {
    World world;
    SceneObject& crate = world.createObject("Crate");
    crate.transform().setPosition({0, 10, 0});
    crate.addComponent<BoxCollider>();
    crate.addComponent<RigidBody>();
    SceneObject& lamp = world.createObject("Lamp", &crate);
    lamp.transform().setLocalPosition({0, 1, 0});
    // Reading the lamp here makes its position a kept one before the physics step starts to move
    // the crate.
    const float before = lamp.transform().position().y;
    // There is no ground below. At 60 steps a second this is half a second of free fall, about
    // 9.81 / 2 x 0.5^2 = 1.2 m, well past the half metre asked for below.
    world.advanceFrames(30);
    EXPECT_LT(crate.transform().position().y, 9.5f);
    EXPECT_LT(lamp.transform().position().y, before - 0.5f);
    expectUpToDate(lamp, "after the fall");
}

}  // namespace
