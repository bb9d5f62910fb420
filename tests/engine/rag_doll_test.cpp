// Joints between rigid bodies, and a pedestrian's rag doll: hit by a car it falls away from it and
// gets up again where it lies.
#include "engine/physics/rag_doll.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/physics.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"
#include "tests/engine/pedestrian_stand_in.hpp"

namespace {

using namespace engine;

void ground(World& world) {
    auto& mesh = world.createObject("ground").addComponent<MeshCollider>();
    mesh.vertices = {{-50, 0, -50}, {50, 0, -50}, {50, 0, 50}, {-50, 0, 50}};
    mesh.triangles = {0, 2, 1, 0, 3, 2};
}

RigidBody& box(World& world, const char* name, Vec3 at, bool kinematic = false) {
    SceneObject& o = world.createObject(name);
    o.transform().setPosition(at);
    o.addComponent<BoxCollider>().size = {0.2f, 0.2f, 0.2f};
    auto& body = o.addComponent<RigidBody>();
    body.isKinematic = kinematic;
    return body;
}

TEST(RagDollJoint, ConeTwistHoldsABodyAtItsAnchorUntilRemoved) {
    World world;
    RigidBody& hook = box(world, "hook", {0, 5, 0}, true);
    RigidBody& weight = box(world, "weight", {1, 5, 0});
    auto& joint = weight.object().addComponent<ConeTwistJoint>();
    joint.connectedBody = &hook.object();
    joint.anchor = {-1, 0, 0};  // at the hook
    joint.axis = {-1, 0, 0};
    joint.swingLimit = 90;
    world.advanceSeconds(2);
    // It swings on its one metre, never further; without the joint it would be 20 m down.
    const Vec3 p = weight.transform().position();
    EXPECT_NEAR((p - Vec3{0, 5, 0}).length(), 1.0f, 0.05f);
    EXPECT_LT(p.y, 4.5f);

    world.destroy(joint);
    world.advanceSeconds(0.5);
    EXPECT_LT(weight.transform().position().y, p.y - 0.8f);
}

TEST(RagDollJoint, HingeTurnsOnlyAboutItsAxisWithinItsLimits) {
    World world;
    RigidBody& frame = box(world, "frame", {0, 5, 0}, true);
    RigidBody& door = box(world, "door", {1, 5, 0});
    auto& hinge = door.object().addComponent<HingeJoint>();
    hinge.connectedBody = &frame.object();
    hinge.anchor = {-1, 0, 0};
    hinge.axis = {0, 0, 1};  // a lid: gravity turns it down about z
    hinge.lowerLimit = -30;
    hinge.upperLimit = 30;
    world.advanceSeconds(3);
    const Vec3 p = door.transform().position();
    EXPECT_NEAR(p.z, 0, 0.02f);  // it does not leave the plane of the hinge
    // It hangs at the limit, 30 degrees below level, not straight down.
    const float degrees = std::atan2(5 - p.y, p.x) * 180 / 3.14159265f;
    EXPECT_NEAR(degrees, 30, 4);
}

TEST(RagDollJoint, BodyDestroyedDuringTheFrameTakesItsJointAtTheNextStep) {
    World world;
    RigidBody& hook = box(world, "hook", {0, 5, 0}, true);
    RigidBody& weight = box(world, "weight", {0, 4, 0});
    auto& joint = weight.object().addComponent<ConeTwistJoint>();
    joint.connectedBody = &hook.object();
    joint.anchor = {0, 1, 0};
    world.advanceSeconds(0.5);
    EXPECT_NEAR(weight.transform().position().y, 4, 0.05f);
    world.destroy(hook.object());
    world.advanceSeconds(0.5);
    EXPECT_LT(weight.transform().position().y, 3);
}

// A pedestrian stand-in that gets up 3 s after a fall.
RagDoll& pedestrian(World& world, Vec3 at) { return enginetest::pedestrian(world, at, 3); }

TEST(RagDoll, HitAtSpeedFallsAwayFromTheCarAndStandsAgainWhereItLies) {
    World world;
    ground(world);
    RagDoll& doll = pedestrian(world, {0, 0, 0});
    // The car: a kinematic box driving along +x at 12 m/s until it reaches the pedestrian.
    SceneObject& car = world.createObject("car");
    car.addComponent<BoxCollider>().size = {4, 1.4f, 1.8f};
    car.addComponent<RigidBody>().isKinematic = true;
    const Vec3 speed{12, 0, 0};
    car.transform().setPosition({-8, 0.8f, 0});
    while (car.transform().position().x < -2.4f) {
        car.transform().translate(speed * (1.0f / 60));
        world.advanceFrames(1);
    }
    doll.fall(speed);
    EXPECT_TRUE(doll.fallen());
    EXPECT_FALSE(doll.object().getComponent<CapsuleCollider>()->enabled());
    RigidBody& pelvis = *doll.pelvis();
    const float standing = 0.54f * doll.height;
    EXPECT_NEAR(pelvis.transform().position().y, standing, 1e-4f);

    world.advanceSeconds(2.5);
    const Vec3 lying = pelvis.transform().position();
    EXPECT_LT(lying.y, 0.35f);                             // down on the road
    EXPECT_GT(lying.x, car.transform().position().x + 3);  // well ahead of the car's front
    EXPECT_TRUE(doll.fallen());

    world.advanceSeconds(0.6);  // past the get-up time
    EXPECT_FALSE(doll.fallen());
    const Vec3 stands = doll.transform().position();
    EXPECT_NEAR(stands.x, lying.x, 0.3f);
    EXPECT_NEAR(stands.z, lying.z, 0.3f);
    EXPECT_NEAR(stands.y, 0, 1e-3f);
    EXPECT_TRUE(doll.object().getComponent<CapsuleCollider>()->enabled());
    EXPECT_TRUE(doll.object().getComponent<RigidBody>()->enabled());
    EXPECT_FALSE(doll.bodies()->activeSelf());
}

TEST(RagDoll, FallsAgainAfterStandingAndWaitsForGameTime) {
    World world;
    ground(world);
    RagDoll& doll = pedestrian(world, {0, 0, 0});
    doll.fall({0, 0, -6});
    world.advanceSeconds(3.1);
    ASSERT_FALSE(doll.fallen());
    const Vec3 first = doll.transform().position();
    EXPECT_LT(first.z, -1);  // pushed along -z
    doll.fall({0, 0, -6});
    world.setTimeScale(0);
    world.advanceSeconds(5);
    EXPECT_TRUE(doll.fallen());  // no game time passed
    EXPECT_NEAR(doll.pelvis()->transform().position().y, 0.54f * doll.height, 1e-4f);
    world.setTimeScale(1);
    world.advanceSeconds(3.1);
    EXPECT_FALSE(doll.fallen());
    EXPECT_LT(doll.transform().position().z, first.z - 1);
}

TEST(RagDoll, SwitchedOffWhileLyingItIsPutAwayAndStandsWhenShownAgain) {
    World world;
    ground(world);
    RagDoll& doll = pedestrian(world, {0, 0, 0});
    doll.getUpTime = 60;
    doll.fall({0, 0, 6});
    world.advanceSeconds(1);
    ASSERT_TRUE(doll.fallen());
    doll.object().setActive(false);
    EXPECT_FALSE(doll.fallen());
    EXPECT_FALSE(doll.bodies()->activeSelf());
    EXPECT_EQ(doll.transform().position(), (Vec3{0, 0, 0}));  // not carried to where the body lies

    doll.transform().setPosition({5, 0, 0});
    doll.object().setActive(true);
    world.advanceSeconds(1);
    EXPECT_TRUE(doll.object().getComponent<CapsuleCollider>()->enabled());
    EXPECT_TRUE(doll.object().getComponent<RigidBody>()->enabled());
    EXPECT_NEAR(doll.transform().position().x, 5, 1e-4f);
    doll.fall({0, 0, 6});  // on its feet again: a new hit knocks it down
    EXPECT_TRUE(doll.fallen());
}

}  // namespace
