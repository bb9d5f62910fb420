// The character kit: walking, its input, the get-in and get-out moves and the on-foot camera.
#include "engine/kits/character/character.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "engine/media/animation.hpp"
#include "engine/media/ui.hpp"
#include "engine/physics/physics.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"

namespace {

using namespace engine;

constexpr float kDegToRad = std::numbers::pi_v<float> / 180;

class CharacterTest : public ::testing::Test {
protected:
    CharacterTest() {
        SceneObject& o = world.createObject("Player_Gang");
        controller = &o.addComponent<ThirdPersonController>();
        input = &o.addComponent<ThirdPersonInput>();
        animator = &o.addComponent<Animator>();
        body = &o.addComponent<RigidBody>();
        collider = &o.addComponent<CapsuleCollider>();
        collider->center = {0, 1, 0};  // feet at the object's position
        input->joystick = &world.createObject("Joystick").addComponent<TouchJoystick>();
        addBox("ground", {0, -0.5f, 0}, {200, 1, 200});  // top at y = 0
        world.step();
    }
    BoxCollider& addBox(const char* name, Vec3 position, Vec3 size, Vec3 eulerDegrees = {}) {
        auto& box = world.createObject(name).addComponent<BoxCollider>();
        box.size = size;
        box.transform().setPosition(position);
        box.transform().setEulerAngles(eulerDegrees);
        return box;
    }
    Vec3 position() const { return controller->transform().position(); }
    float yaw() const { return controller->transform().eulerAngles().y; }

    World world;
    ThirdPersonController* controller = nullptr;
    ThirdPersonInput* input = nullptr;
    Animator* animator = nullptr;
    RigidBody* body = nullptr;
    CapsuleCollider* collider = nullptr;
};

// Two millimetres: a standing capsule keeps a millimetre of skin above the ground.
void expectNear(Vec3 actual, Vec3 expected, float tolerance = 2e-3f) {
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
    addBox("wall", {0, 1, 3}, {10, 2, 1});  // face at z = 2.5
    input->setEnabled(false);
    controller->moveInput = {0, 0, 1};
    world.advanceSeconds(3);
    EXPECT_NEAR(position().z, 2.5f - collider->radius, 2e-3);
}

// What the capsule meets as it walks +z from the origin for a few seconds, on the level ground.
TEST_F(CharacterTest, WalksKerbsWallsSlopesAndLedgesAsACapsuleShould) {
    input->setEnabled(false);
    struct Case {
        const char* name;
        Vec3 boxPosition, boxSize, boxEuler;
        Vec3 move;
        float seconds;
        Vec3 start;       // where the character is put first
        Vec3 expected;    // where it ends
        float tolerance;  // metres on each axis
        bool grounded;    // at the end
    };
    // A ramp of 20 degrees rising along +z from z = 1 and a bank of 60 degrees from z = 2. On a slope
    // the capsule's round bottom rests a little above the ground under the object: r (1/cos - 1).
    const float tan20 = std::tan(20 * kDegToRad), cos20 = std::cos(20 * kDegToRad);
    const float onRamp = collider->radius * (1 / cos20 - 1);
    const Vec3 ramp{0, 10 * tan20, 11}, rampSize{10, 0.01f, 20 / cos20};
    const Vec3 bank{0, 2 * std::tan(60 * kDegToRad), 4}, bankSize{10, 0.01f, 8};
    // Resting on the floor against the bank: the capsule's centre half a radius up, r from its plane.
    const float atBankFoot = 2 - collider->radius * (1 - std::cos(60 * kDegToRad)) / std::sin(60 * kDegToRad);
    const Case cases[] = {
        // Walls: walking square on stops at the face, slantwise it slides along it and never passes.
        {"wall head on", {0, 1.5f, 3}, {10, 3, 1}, {}, {0, 0, 1}, 2, {}, {0, 0, 2}, 3e-3f, true},
        {"wall slantwise", {0, 1.5f, 3}, {10, 3, 1}, {}, {1, 0, 1}, 2, {}, {6 * 0.7071f, 0, 2}, 0.35f, true},
        // A kerb of 0.2 m is climbed, a step of 0.6 m (above the 0.35 m step height) is not.
        {"low kerb", {0, 0.1f, 5}, {10, 0.2f, 6}, {}, {0, 0, 1}, 2, {}, {0, 0.2f, 6}, 2e-3f, true},
        {"high step", {0, 0.3f, 5}, {10, 0.6f, 6}, {}, {0, 0, 1}, 2, {}, {0, 0, 1.5f}, 0.03f, true},
        // Walked up the ramp, and stood on it still without sliding.
        {"ramp up", ramp, rampSize, {-20, 0, 0}, {0, 0, 1}, 2, {}, {0, 5 * tan20 + onRamp, 6}, 0.01f, true},
        {"ramp still",
         ramp,
         rampSize,
         {-20, 0, 0},
         {},
         2,
         {0, 4 * tan20 + 0.1f, 5},
         {0, 4 * tan20 + onRamp, 5},
         0.01f,
         true},
        // The bank is not walked up (no higher than a step) and is slid down from to its foot.
        {"bank up", bank, bankSize, {-60, 0, 0}, {0, 0, 1}, 2, {}, {0, 0, atBankFoot}, 0.03f, true},
        {"bank still", bank, bankSize, {-60, 0, 0}, {}, 2, {0, 4.1f, 4}, {0, 0, atBankFoot}, 0.05f, true},
        // Off a 2 m ledge at z = 1: falls to the ground below and walks on.
        {"ledge", {0, 1, -4}, {10, 2, 10}, {}, {0, 0, 1}, 2, {0, 2, 0}, {0, 0, 6}, 0.1f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCollider& box = addBox(c.name, c.boxPosition, c.boxSize, c.boxEuler);
        controller->transform().setPosition(c.start);
        controller->transform().setRotation({});
        controller->moveInput = c.move;
        world.advanceSeconds(c.seconds);
        expectNear(position(), c.expected, c.tolerance);
        EXPECT_EQ(controller->isGrounded(), c.grounded);
        controller->moveInput = {};
        world.destroy(box.object());
        world.step();
    }
}

TEST_F(CharacterTest, FallsUnderGravityOffALedge) {
    input->setEnabled(false);
    controller->transform().setPosition({0, 20, 0});
    world.advanceSeconds(1);
    EXPECT_FALSE(controller->isGrounded());
    // From rest, one second of fall under 9.81 m/s^2, counted a frame at a time.
    EXPECT_NEAR(position().y, 20 - 0.5f * 9.81f, 0.1f);
    world.advanceSeconds(2);
    EXPECT_TRUE(controller->isGrounded());
    EXPECT_NEAR(position().y, 0, 2e-3);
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
