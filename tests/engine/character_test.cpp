// The character kit: walking, its input, the get-in and get-out moves and the on-foot camera.
#include "engine/kits/character/character.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/media/animation.hpp"
#include "engine/media/ui.hpp"
#include "engine/physics/physics.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"

namespace {

using namespace engine;

class CharacterTest : public ::testing::Test {
protected:
    CharacterTest() {
        SceneObject& o = world.createObject("Player_Gang");
        controller = &o.addComponent<ThirdPersonController>();
        input = &o.addComponent<ThirdPersonInput>();
        animator = &o.addComponent<Animator>();
        body = &o.addComponent<RigidBody>();
        collider = &o.addComponent<CapsuleCollider>();
        input->joystick = &world.createObject("Joystick").addComponent<TouchJoystick>();
        world.step();
    }
    Vec3 position() const { return controller->transform().position(); }
    float yaw() const { return controller->transform().eulerAngles().y; }

    World world;
    ThirdPersonController* controller = nullptr;
    ThirdPersonInput* input = nullptr;
    Animator* animator = nullptr;
    RigidBody* body = nullptr;
    Collider* collider = nullptr;
};

void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// ---- Walking ---------------------------------------------------------------------------------------

TEST_F(CharacterTest, MovesByItsMoveVectorAtMoveSpeedAndTurnsToFaceTheWay) {
    input->setEnabled(false);  // drive the controller directly
    struct Case {
        Vec3 move;
        Vec3 expectedStep;  // metres in one second
        float expectedYaw;
    };
    const Case cases[] = {
        {{0, 0, 1}, {0, 0, 3}, 0},
        {{1, 0, 0}, {3, 0, 0}, 90},
        {{0, 0, -0.5f}, {0, 0, -1.5f}, 180},
        {{-4, 7, 0}, {-3, 0, 0}, 270},  // longer than 1: full speed; y ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.expectedYaw));
        const Vec3 start = position();
        controller->moveInput = c.move;
        world.advanceSeconds(1);
        expectNear(position() - start, c.expectedStep);
        EXPECT_NEAR(yaw(), c.expectedYaw, 1e-2);
        EXPECT_TRUE(controller->isMoving());
        EXPECT_FLOAT_EQ(animator->getFloat("Speed"), c.expectedStep.length());
    }
}

TEST_F(CharacterTest, TurnsAtTurnSpeed) {
    input->setEnabled(false);
    controller->moveInput = {0, 0, -1};  // half a turn at 540 degrees per second: 1/3 s
    world.advanceFrames(10);
    EXPECT_NEAR(yaw(), 90, 1e-2);
    world.advanceFrames(10);
    EXPECT_NEAR(yaw(), 180, 1e-2);
}

TEST_F(CharacterTest, StopsWhenItsControllerIsDisabledOrItsBodyKinematic) {
    input->setEnabled(false);
    controller->moveInput = {0, 0, 1};
    world.advanceSeconds(0.5);
    controller->setEnabled(false);
    EXPECT_EQ(controller->moveInput, (Vec3{}));
    EXPECT_EQ(animator->getFloat("Speed"), 0);
    const Vec3 stopped = position();
    controller->moveInput = {0, 0, 1};
    world.advanceSeconds(1);
    EXPECT_EQ(position(), stopped);

    controller->setEnabled(true);
    body->isKinematic = true;
    world.advanceSeconds(1);
    EXPECT_EQ(position(), stopped);
    EXPECT_FALSE(controller->isMoving());
    body->isKinematic = false;
    world.advanceSeconds(1);
    EXPECT_GT(position().z, stopped.z + 2.9f);
}

TEST_F(CharacterTest, WalksIntoAStaticBoxNoFurtherThanItsFace) {
    auto& wall = world.createObject("wall").addComponent<BoxCollider>();
    wall.size = {10, 1, 1};
    wall.transform().setPosition({0, 0, 3});  // face at z = 2.5
    input->setEnabled(false);
    controller->moveInput = {0, 0, 1};
    world.advanceSeconds(3);
    EXPECT_NEAR(position().z, 2.5f - static_cast<CapsuleCollider*>(collider)->radius, 1e-3);
}

TEST_F(CharacterTest, InputWalksByTheJoystickRelativeToTheCamera) {
    world.input().keyDown("w");  // the joystick's keyboard fallback: full forward
    world.advanceSeconds(1);
    // Two frames of lag: the controller reads last frame's input, which read last frame's joystick.
    EXPECT_NEAR(position().z, 3, 0.11);
    EXPECT_NEAR(position().x, 0, 1e-4);

    SceneObject& camera = world.createObject("camera");
    camera.transform().setEulerAngles({20, 90, 0});  // looking down towards +x
    input->cameraObject = camera.ref();
    const Vec3 before = position();
    world.advanceSeconds(1);
    EXPECT_NEAR(position().x - before.x, 3, 0.11);
    EXPECT_NEAR(position().z - before.z, 0, 0.11);
    EXPECT_NEAR(yaw(), 90, 1e-2);

    expectNear(input->worldMove({1, 0}), {0, 0, -1}, 1e-5);  // right of a camera facing +x is -z

    input->setEnabled(false);
    EXPECT_EQ(controller->moveInput, (Vec3{}));
    const Vec3 stopped = position();
    world.advanceSeconds(1);
    EXPECT_EQ(position(), stopped);
}

TEST_F(CharacterTest, ADisabledJoystickGivesNoMove) {
    world.input().keyDown("w");
    input->joystick->setEnabled(false);
    world.advanceSeconds(1);
    EXPECT_EQ(position(), (Vec3{}));
}

// ---- Getting in and out ------------------------------------------------------------------------------

TEST_F(CharacterTest, GetInStopsTheCharacterStowsItsCollidersAndSeatsItOverTheGetInTime) {
    controller->moveInput = {0, 0, 1};
    input->setEnabled(false);
    controller->setEnabled(false);  // the game stops the character before it gets in
    controller->enterVehicle(VehicleSide::Left);
    EXPECT_EQ(controller->state(), CharacterState::GettingIn);
    EXPECT_FALSE(collider->enabled());
    EXPECT_TRUE(animator->isTriggerSet("GetInLeft"));
    EXPECT_TRUE(animator->getBool("InVehicle"));
    world.advanceSeconds(0.5);
    EXPECT_GT(controller->seatBlend, 0.2f);
    EXPECT_LT(controller->seatBlend, 0.8f);
    world.advanceSeconds(0.5);
    world.step();  // the tween's clock sums frame steps: allow one for rounding
    EXPECT_EQ(controller->state(), CharacterState::InVehicle);
    EXPECT_EQ(controller->seatBlend, 1);

    // In the car nothing walks it, even when enabled and fed.
    controller->setEnabled(true);
    controller->moveInput = {0, 0, 1};
    world.advanceSeconds(1);
    EXPECT_EQ(position(), (Vec3{}));

    controller->enterVehicle(VehicleSide::Right);  // already in: nothing
    EXPECT_FALSE(animator->isTriggerSet("GetInRight"));
}

TEST_F(CharacterTest, GetOutWalksOrJumpsByTheCarSpeedThenHandsTheCharacterBack) {
    struct Case {
        float carSpeed;
        VehicleSide side;
        const char* trigger;
        float seconds;
    };
    for (const Case c :
         {Case{0, VehicleSide::Left, "GetOutLeft", 0.6f}, Case{10, VehicleSide::Right, "GetOutRight", 0.6f},
          Case{30, VehicleSide::Left, "JumpOutLeft", 1.2f}, Case{-25, VehicleSide::Right, "JumpOutRight", 1.2f}}) {
        SCOPED_TRACE(c.trigger);
        input->setEnabled(false);
        controller->setEnabled(false);
        controller->enterVehicle(VehicleSide::Left);
        world.advanceSeconds(1.1);
        ASSERT_EQ(controller->state(), CharacterState::InVehicle);

        controller->exitVehicle(c.side, c.carSpeed);
        EXPECT_EQ(controller->state(), CharacterState::GettingOut);
        EXPECT_TRUE(animator->isTriggerSet(c.trigger));
        EXPECT_FALSE(animator->getBool("InVehicle"));
        world.advanceSeconds(c.seconds - 0.05f);
        EXPECT_EQ(controller->state(), CharacterState::GettingOut);
        EXPECT_FALSE(collider->enabled());
        world.advanceSeconds(0.05f);
        world.step();  // rounding of the tween's clock
        EXPECT_EQ(controller->state(), CharacterState::OnFoot);
        EXPECT_EQ(controller->seatBlend, 0);
        EXPECT_TRUE(collider->enabled());
        EXPECT_TRUE(controller->enabled());
        EXPECT_TRUE(input->enabled());
        animator->resetTrigger(c.trigger);
    }
}

TEST_F(CharacterTest, GetOutCutsAGetInShortAndIsIgnoredOnFoot) {
    controller->exitVehicle(VehicleSide::Left, 0);  // on foot: nothing
    EXPECT_EQ(controller->state(), CharacterState::OnFoot);
    EXPECT_TRUE(animator->triggersSet().empty());

    controller->enterVehicle(VehicleSide::Left);
    world.advanceSeconds(0.5);
    const float halfway = controller->seatBlend;
    controller->exitVehicle(VehicleSide::Left, 0);
    world.step();
    EXPECT_LT(controller->seatBlend, halfway);  // going back down, not on up
    world.advanceSeconds(0.6);
    EXPECT_EQ(controller->state(), CharacterState::OnFoot);
    EXPECT_TRUE(collider->enabled());
}

TEST_F(CharacterTest, AColliderAlreadyOffBeforeGettingInStaysOff) {
    auto& sensor = controller->object().addComponent<SphereCollider>();
    sensor.isTrigger = true;
    sensor.setEnabled(false);
    controller->enterVehicle(VehicleSide::Left);
    world.advanceSeconds(1);
    controller->exitVehicle(VehicleSide::Left, 0);
    world.advanceSeconds(1);
    EXPECT_TRUE(collider->enabled());
    EXPECT_FALSE(sensor.enabled());
}

// ---- Camera -------------------------------------------------------------------------------------------

TEST_F(CharacterTest, CameraOrbitsBehindTheCharacterAndFollowsIt) {
    auto& camera = world.createObject("camera").addComponent<ThirdPersonCamera>();
    camera.target = controller->object().ref();
    camera.followSpeed = 0;
    camera.resetCamera();
    expectNear(camera.transform().position(), {0, 2, -4});
    controller->transform().setPosition({5, 0, 5});
    world.step();
    expectNear(camera.transform().position(), {5, 2, 1});
    camera.addYaw(90);  // look along +x: stand on the -x side
    world.step();
    expectNear(camera.transform().position(), {1, 2, 5});
    const Vec3 toTarget = (Vec3{5, 1.5f, 5} - camera.transform().position()).normalized();
    EXPECT_NEAR(dot(camera.transform().forward(), toTarget), 1, 1e-4);
}

TEST_F(CharacterTest, SmoothCameraCatchesUpAndEnablingSnapsIt) {
    auto& camera = world.createObject("camera").addComponent<ThirdPersonCamera>();
    camera.target = controller->object().ref();
    camera.resetCamera();
    controller->transform().setPosition({0, 0, 10});
    world.step();
    EXPECT_GT(camera.transform().position().z, -4);
    EXPECT_LT(camera.transform().position().z, 6);
    world.advanceSeconds(2);
    EXPECT_NEAR(camera.transform().position().z, 6, 1e-3);

    camera.setEnabled(false);
    controller->transform().setPosition({40, 0, 0});
    world.advanceSeconds(1);
    expectNear(camera.transform().position(), {0, 2, 6});  // a disabled camera stays
    camera.setEnabled(true);
    expectNear(camera.transform().position(), {40, 2, -4});
}

TEST_F(CharacterTest, SwipingTheLookPadTurnsTheCamera) {
    SceneObject& canvas = world.createObject("Canvas");
    canvas.addComponent<Canvas>();
    SceneObject& padObject = world.createObject("LookPad", &canvas);
    auto& rect = padObject.addComponent<UIRect>();
    rect.anchor = rect.pivot = {0, 0};
    rect.size = {1920, 1080};
    auto& pad = padObject.addComponent<TouchLookPad>();
    auto& camera = world.createObject("camera").addComponent<ThirdPersonCamera>();
    camera.target = controller->object().ref();
    camera.lookPad = &pad;
    world.step();
    world.input().touchDown(1, {500, 500});
    world.step();
    world.input().touchMove(1, {620, 500});
    world.step();
    EXPECT_NEAR(camera.yaw, 120 * 0.25f, 1e-4);
}

TEST(CharacterTypes, RegisteredWithTheirFields) {
    registerCharacterTypes();
    const TypeRegistry& registry = TypeRegistry::global();
    const TypeInfo* controller = registry.find("ThirdPersonController");
    ASSERT_NE(controller, nullptr);
    for (const char* f : {"moveSpeed", "turnSpeed", "getInTime", "getOutTime", "jumpOutSpeed", "moveInput"})
        EXPECT_NE(controller->findField(f), nullptr) << f;
    const TypeInfo* input = registry.find("ThirdPersonInput");
    ASSERT_NE(input, nullptr);
    EXPECT_NE(input->findField("joystick"), nullptr);
    const TypeInfo* camera = registry.find("ThirdPersonCamera");
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(camera->findOperation("resetCamera"), nullptr);
    EXPECT_EQ(camera->findOperation("addYaw")->arg, ArgKind::Float);
}

}  // namespace
