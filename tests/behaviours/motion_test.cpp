// The small motions: wheels spun for a set time (at most one frame for 0, again after re-enabling),
// a prop turned per frame, the floor turned by keys, the garage car turned by a one-finger swipe, and
// the mesh test's set-up, wobble and broken triangles.
#include <gtest/gtest.h>

#include <cmath>

#include "behaviours/activate_object.hpp"
#include "behaviours/all_wheel_rotation.hpp"
#include "behaviours/floor_rotate.hpp"
#include "behaviours/rotate_obj.hpp"
#include "behaviours/test_code.hpp"
#include "engine/media/render.hpp"
#include "tests/behaviours/behaviours_world.hpp"

namespace {

using behaviourstest::BehavioursWorld;

// The wheels' object starts switched off, so each test sets its timers before the enable that
// starts the spin. With steps of 0.1 s, a spinning frame turns the right wheel by 6 degrees about
// x and the left by 5 about z.
class AllWheelRotationTest : public ::testing::Test {
protected:
    AllWheelRotationTest() {
        right = &h.object("WheelR");
        left = &h.object("WheelL");
        wheels = &h.dormant<AllWheelRotation>("Wheels");
        wheels->RightWheels = {right->ref()};
        wheels->LeftWheels = {left->ref()};
        wheels->RightWheelRotation = {60, 0, 0};
        wheels->LeftWheelRotation = {0, 0, 50};
    }
    float rightTurn() const { return right->transform().localEulerAngles().x; }
    float leftTurn() const { return left->transform().localEulerAngles().z; }

    BehavioursWorld h;
    engine::SceneObject* right = nullptr;
    engine::SceneObject* left = nullptr;
    AllWheelRotation* wheels = nullptr;
};

TEST_F(AllWheelRotationTest, StopTimerZeroSpinsForOneFrameAfterTheStartDelay) {
    wheels->StopTimer = 0;
    wheels->object().setActive(true);
    // Enabling alone does not start the spin; Stopcheck turns true only once the start delay is
    // over.
    EXPECT_FALSE(wheels->Stopcheck);
    h.frames(1);  // the 0.01 s start delay has passed: one frame's turn
    EXPECT_TRUE(wheels->Stopcheck);
    EXPECT_NEAR(rightTurn(), 6, 1e-3);
    EXPECT_NEAR(leftTurn(), 5, 1e-3);
    h.seconds(1);
    // The further second adds no turn, so the angles below are still those of the single frame.
    EXPECT_FALSE(wheels->Stopcheck);
    EXPECT_NEAR(rightTurn(), 6, 1e-3);
    EXPECT_NEAR(leftTurn(), 5, 1e-3);
}

TEST_F(AllWheelRotationTest, ReEnabledAfterStoppingItWaitsAndSpinsAgainForStopTimer) {
    wheels->StopTimer = 0.5f;
    wheels->object().setActive(true);
    h.seconds(2);
    EXPECT_FALSE(wheels->Stopcheck);
    EXPECT_NEAR(rightTurn(), 30, 1e-3);  // five frames of 0.1 s at 60 degrees a second

    wheels->StartDelayTime = 0.3f;
    // Only the component is switched off and on, not its object, and that is enough to start the
    // delay and the spin afresh.
    wheels->setEnabled(false);
    wheels->setEnabled(true);
    // Two frames make 0.2 s, still short of the new 0.3 s delay, so the wheel stays at 30; the
    // third frame starts it.
    h.seconds(0.2);
    EXPECT_FALSE(wheels->Stopcheck);
    EXPECT_NEAR(rightTurn(), 30, 1e-3);
    h.frames(1);
    EXPECT_TRUE(wheels->Stopcheck);
    h.seconds(2);
    // The second run adds to the first: ten spinning frames in all, 10 x 6 degrees on the right
    // and 10 x 5 on the left.
    EXPECT_NEAR(rightTurn(), 60, 1e-3);
    EXPECT_NEAR(leftTurn(), 50, 1e-3);
}

TEST(RotateObj, TurnsByItsAmountEveryFrameWhateverTheFrameTime) {
    BehavioursWorld h;
    auto& prop = h.object("Prop").addComponent<RotateObj>();
    prop.Rotate = {0, 10, 0};
    h.frames(3);
    EXPECT_NEAR(prop.transform().eulerAngles().y, 30, 1e-3);
    // Frames five times as long still add 10 degrees each, 30 to 60; a turn scaled by time would
    // not.
    h.world.setFixedStep(0.5f);
    h.frames(3);
    EXPECT_NEAR(prop.transform().eulerAngles().y, 60, 1e-3);
}

TEST(FloorRotate, AWinsOverDAndNoKeyTurnsNothing) {
    struct Case {
        std::vector<const char*> held;
        float yaw;  // after 1 s at 30 degrees a second, from 100
    };
    for (const Case& c : {Case{{"a"}, 70}, Case{{"d"}, 130}, Case{{"a", "d"}, 70}, Case{{}, 100}}) {
        // A new world for each case, so keys held in one are not still down in the next.
        BehavioursWorld h;
        auto& floor = h.object("Floor").addComponent<FloorRotate>();
        floor.rotateSpeed = 30;
        floor.transform().setEulerAngles({0, 100, 0});
        for (const char* key : c.held) h.world.input().keyDown(key);
        h.seconds(1);
        EXPECT_NEAR(floor.transform().eulerAngles().y, c.yaw, 1e-3) << c.held.size();
    }
}

// The press is separate from the touch: tests call OnDown and OnUP themselves, while the finger's
// movement comes through the world's input.
class ActivateObjectTest : public ::testing::Test {
protected:
    ActivateObjectTest() {
        car = &h.object("CarPivot");
        swipe = &h.object("SwipeArea").addComponent<ActivateObject>();
        swipe->Car = car->ref();
        swipe->Speed = 2;
    }
    engine::Input& input() { return h.world.input(); }
    float yaw() const { return car->transform().eulerAngles().y; }

    BehavioursWorld h;
    engine::SceneObject* car = nullptr;
    ActivateObject* swipe = nullptr;
};

TEST_F(ActivateObjectTest, OneFingerSwipeRightTurnsTheCarClockwiseUntilTheFingerLifts) {
    swipe->OnDown();
    // The touch gets a frame of its own before it moves, so the next frame sees a movement of 30
    // px.
    input().touchDown(0, {100, 300});
    h.frames(1);
    input().touchMove(0, {130, 300});
    h.frames(1);
    EXPECT_NEAR(yaw(), 6, 1e-3);  // 30 px x 2 x 0.1 s
    // The car starts out facing along z, so a forward that leans towards positive x is a clockwise
    // turn seen from above.
    EXPECT_GT(car->transform().forward().x, 0);
    input().touchUp(0);
    h.frames(1);
    // The lifted finger ended the press by itself, without a call to OnUP.
    EXPECT_FALSE(swipe->Clicked);
    input().touchDown(0, {100, 300});
    h.frames(1);
    input().touchMove(0, {160, 300});
    h.frames(1);
    EXPECT_NEAR(yaw(), 6, 1e-3);  // no press on the swipe area: nothing turns
}

TEST_F(ActivateObjectTest, TwoFingersTurnNothingAndKeepThePressUntilOnUp) {
    swipe->OnDown();
    input().touchDown(0, {100, 300});
    input().touchDown(1, {400, 300});
    h.frames(1);
    // With one finger these 100 px would turn the car by 20 degrees.
    input().touchMove(0, {200, 300});
    h.frames(1);
    input().touchUp(0);
    input().touchUp(1);
    h.frames(2);
    EXPECT_NEAR(yaw(), 0, 1e-3);
    // Lifting both fingers does not clear the press the way lifting a single one does, so OnUP has
    // to.
    EXPECT_TRUE(swipe->Clicked);
    swipe->OnUP();
    EXPECT_FALSE(swipe->Clicked);
}

TEST_F(ActivateObjectTest, WithoutACarAnEndedTouchStillEndsThePress) {
    swipe->Car = {};
    swipe->OnDown();
    input().touchDown(0, {100, 300});
    h.frames(1);
    input().touchMove(0, {200, 300});
    h.frames(1);
    input().touchUp(0);
    h.frames(1);
    // The missing car must not cut the touch handling short, or the press would stay on after the
    // finger is gone.
    EXPECT_FALSE(swipe->Clicked);
    EXPECT_TRUE(h.errors().empty());
}

class TestCodeTest : public ::testing::Test {
protected:
    TestCodeTest() {
        engine::SceneObject& o = h.object("Wobble", false);
        filter = &o.addComponent<engine::MeshFilter>();
        auto original = std::make_shared<engine::Mesh>();
        // A single vertex at height 5 marks the original mesh, so a test can tell whether it was
        // replaced or moved.
        original->vertices = {{0, 5, 0}};
        filter->mesh = original;
        code = &o.addComponent<TestCode>();
        // A 2 x 2 square on the ground, facing up.
        code->newVertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
        code->newUV = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        // The order of the corners decides which way the normals point. Here both triangles face
        // up, so a positive offset raises the square; reversed, it would sink.
        code->newTriangles = {0, 2, 1, 0, 3, 2};
    }
    BehavioursWorld h;
    engine::MeshFilter* filter = nullptr;
    TestCode* code = nullptr;
};

TEST_F(TestCodeTest, SetsItsMeshAndPushesEveryVertexAlongItsNormalBySinOfTheTime) {
    code->object().setActive(true);
    h.frames(3);
    const engine::Mesh& mesh = *filter->mesh;
    ASSERT_EQ(mesh.vertices.size(), 4u);
    EXPECT_EQ(mesh.triangles, code->newTriangles);
    EXPECT_EQ(mesh.uvs.size(), 4u);
    // Frames end at 0.1, 0.2 and 0.3 s and each pushes the already moved vertices, so the height
    // is the sum, about 0.594, not the last sine alone.
    const float lifted = std::sin(0.1f) + std::sin(0.2f) + std::sin(0.3f);  // the offsets add up
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(mesh.vertices[i].y, lifted, 1e-4) << i;
        // The normals point straight up, so x must not change.
        EXPECT_FLOAT_EQ(mesh.vertices[i].x, code->newVertices[i].x) << i;
    }
    EXPECT_TRUE(h.errors().empty());
}

TEST_F(TestCodeTest, TrianglesNamingAMissingVertexAreReportedOnceAndLeaveTheMeshAlone) {
    // The square has vertices 0 to 3, so 7 names none of them.
    code->newTriangles = {0, 1, 7};
    code->object().setActive(true);
    h.frames(5);
    // Five frames but one report, in keeping with the component being switched off at the end.
    ASSERT_EQ(h.errors().size(), 1u);
    EXPECT_NE(h.errors()[0].find("names vertex 7"), std::string::npos) << h.errors()[0];
    EXPECT_NE(h.errors()[0].find("Wobble"), std::string::npos) << h.errors()[0];
    // Still the one vertex of the original mesh, at its old height: neither the new vertices nor
    // the wobble reached it.
    ASSERT_EQ(filter->mesh->vertices.size(), 1u);
    EXPECT_FLOAT_EQ(filter->mesh->vertices[0].y, 5);
    EXPECT_FALSE(code->enabled());
}

}  // namespace
