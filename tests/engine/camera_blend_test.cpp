// The camera-blending rig under simulated frames: the main camera follows the viewpoint shown last
// that is still shown, blending between them in game time.
#include "engine/kits/camera/camera_blend.hpp"

#include <gtest/gtest.h>

#include "engine/runtime/world.hpp"

namespace {

using engine::CameraBlender;
using engine::CameraViewpoint;
using engine::SceneObject;
using engine::Vec3;

void expectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class CameraBlendTest : public ::testing::Test {
protected:
    CameraBlendTest() {
        world.setFixedStep(0.1f);
        blender.defaultBlendTime = 1;
    }

    // A viewpoint at `at`, hidden until a test shows it.
    SceneObject& viewpoint(const char* name, Vec3 at, float yaw = 0) {
        SceneObject& o = world.createObject(name);
        o.transform().setPosition(at);
        o.transform().setEulerAngles({0, yaw, 0});
        o.setActive(false);
        o.addComponent<CameraViewpoint>();
        return o;
    }
    Vec3 camera() const { return blender.transform().position(); }

    engine::World world;
    CameraBlender& blender = world.createObject("MainCamera").addComponent<CameraBlender>();
    SceneObject& a = viewpoint("A", {0, 0, 0});
    SceneObject& b = viewpoint("B", {10, 0, 0}, 90);
    SceneObject& c = viewpoint("C", {0, 0, 20});
};

TEST_F(CameraBlendTest, TheFirstViewpointIsTakenAtOnceAndNoneLeavesTheCameraWhereItIs) {
    blender.transform().setPosition({5, 5, 5});
    world.advanceFrames(3);
    expectNear(camera(), {5, 5, 5});
    EXPECT_EQ(blender.liveViewpoint(), nullptr);
    b.setActive(true);
    world.step();
    expectNear(camera(), {10, 0, 0});
    EXPECT_NEAR(blender.transform().eulerAngles().y, 90, 1e-3f);
    EXPECT_FALSE(blender.isBlending());
}

TEST_F(CameraBlendTest, ANewlyShownViewpointIsReachedOverTheBlendTimeEasedAtBothEnds) {
    a.setActive(true);
    world.step();
    b.setActive(true);
    world.step();
    const float firstStep = camera().x;
    world.advanceFrames(4);  // half of the 1 s blend: eased in and out alike, so exactly half way
    expectNear(camera(), {5, 0, 0});
    EXPECT_TRUE(blender.isBlending());
    world.step();
    const float middleStep = camera().x - 5;
    // 10 m in ten frames: slower than 1 m a frame at the start, quicker in the middle.
    EXPECT_LT(firstStep, 0.5f);
    EXPECT_GT(middleStep, 1.2f);
    world.advanceFrames(4);
    expectNear(camera(), {10, 0, 0});
    EXPECT_FALSE(blender.isBlending());
    b.transform().setPosition({10, 3, 0});  // a moving viewpoint carries the camera
    world.step();
    expectNear(camera(), {10, 3, 0});
}

TEST_F(CameraBlendTest, HidingTheLatestViewpointGoesBackToTheOneShownBeforeIt) {
    a.setActive(true);
    b.setActive(true);
    c.setActive(true);
    world.step();
    EXPECT_EQ(&blender.liveViewpoint()->object(), &c);
    c.setActive(false);
    world.advanceFrames(10);
    EXPECT_EQ(&blender.liveViewpoint()->object(), &b);
    expectNear(camera(), {10, 0, 0});
    a.setActive(false);  // not the live one: the camera stays on b
    world.advanceFrames(10);
    expectNear(camera(), {10, 0, 0});
    b.setActive(false);
    world.advanceFrames(10);
    expectNear(camera(), {10, 0, 0});  // nothing shown: it stays
    a.setActive(true);
    world.advanceFrames(10);
    expectNear(camera(), {0, 0, 0});
}

TEST_F(CameraBlendTest, ShowingAViewpointAgainPutsItOnTop) {
    a.setActive(true);
    b.setActive(true);
    world.advanceFrames(10);
    a.setActive(false);
    a.setActive(true);
    world.advanceFrames(10);
    EXPECT_EQ(&blender.liveViewpoint()->object(), &a);
    expectNear(camera(), {0, 0, 0});
}

TEST_F(CameraBlendTest, AChangeMidBlendStartsFromWhereTheCameraIsAndTheBlendTimeIsReadAtTheStart) {
    a.setActive(true);
    world.step();
    b.setActive(true);
    world.advanceFrames(5);
    expectNear(camera(), {5, 0, 0});
    blender.defaultBlendTime = 2;  // the blend under way keeps its 1 s
    c.setActive(true);
    world.advanceFrames(10);  // half of the new 2 s blend, from (5, 0, 0) to (0, 0, 20)
    expectNear(camera(), {2.5f, 0, 10});
    world.advanceFrames(10);
    expectNear(camera(), {0, 0, 20});
}

TEST_F(CameraBlendTest, ABlendTimeOfZeroCutsAndGameTimeDrivesTheBlend) {
    a.setActive(true);
    world.step();
    world.setTimeScale(0);
    b.setActive(true);
    world.advanceFrames(20);
    expectNear(camera(), {0, 0, 0});  // paused: the blend waits
    world.setTimeScale(1);
    world.advanceFrames(10);
    expectNear(camera(), {10, 0, 0});
    blender.defaultBlendTime = 0;
    c.setActive(true);
    world.step();
    expectNear(camera(), {0, 0, 20});
}

TEST_F(CameraBlendTest, ADestroyedViewpointIsLeftOutAndADisabledOneIsNotShown) {
    a.setActive(true);
    b.setActive(true);
    world.step();
    world.destroy(b);
    world.advanceFrames(11);
    expectNear(camera(), {0, 0, 0});
    c.setActive(true);
    c.getComponent<CameraViewpoint>()->setEnabled(false);
    world.advanceFrames(11);
    expectNear(camera(), {0, 0, 0});
}

}  // namespace
