// The on-screen joystick and the camera swipe pad, driven by simulated touches and keys.
#include "engine/kits/touch/touch_controls.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/media/ui.hpp"
#include "engine/runtime/world.hpp"

namespace {

using namespace engine;

// A 200 x 200 panel whose bottom-left corner is at (100, 100) on a 1920 x 1080 canvas: centre
// (200, 200), full push 100 units from it.
class TouchControlsTest : public ::testing::Test {
protected:
    template <class Control>
    Control& makeControl(const char* name) {
        SceneObject& o = world.createObject(name, &canvas);
        auto& rect = o.addComponent<UIRect>();
        rect.anchor = rect.pivot = {0, 0};
        rect.anchoredPosition = {100, 100};
        rect.size = {200, 200};
        return o.addComponent<Control>();
    }
    // A finger goes down at `from` (one frame) and moves to `to` (another frame).
    void drag(int finger, Vec2 from, Vec2 to) {
        world.input().touchDown(finger, from);
        world.step();
        world.input().touchMove(finger, to);
        world.step();
    }
    World world;
    SceneObject& canvas = [this]() -> SceneObject& {
        SceneObject& c = world.createObject("Canvas");
        c.addComponent<Canvas>();
        return c;
    }();
    TouchJoystick& stick = makeControl<TouchJoystick>("Joystick");
};

void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4);
    EXPECT_NEAR(actual.y, expected.y, 1e-4);
}

TEST_F(TouchControlsTest, FingerOffsetGivesAValueWithDeadZoneAndUnitCircleClamp) {
    const float d = 1 / std::sqrt(2.0f);
    struct Case {
        Vec2 finger;
        Vec2 value;
        Vec2 knob;
    } cases[] = {
        {{200, 200}, {0, 0}, {0, 0}},               // at the centre
        {{205, 200}, {0, 0}, {5, 0}},               // inside the dead zone
        {{200, 150}, {0, -0.4f / 0.9f}, {0, -50}},  // half a push: rescaled past the dead zone
        {{300, 200}, {1, 0}, {100, 0}},             // full push
        {{500, 200}, {1, 0}, {100, 0}},             // beyond the panel: clamped, still held
        {{300, 300}, {d, d}, {100 * d, 100 * d}},   // diagonal corner: on the unit circle
    };
    int finger = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "finger at " << c.finger.x << "," << c.finger.y);
        drag(++finger, {200, 200}, c.finger);
        EXPECT_TRUE(stick.held());
        expectNear(stick.value(), c.value);
        expectNear(stick.knobOffset(), c.knob);
        EXPECT_LE(std::hypot(stick.value().x, stick.value().y), 1 + 1e-5);
        world.input().touchUp(finger);
        world.step();
        EXPECT_FALSE(stick.held());
        expectNear(stick.value(), {0, 0});
    }
}

TEST_F(TouchControlsTest, OnlyAFingerThatWentDownInsideIsTakenAndItIsKeptUntilLifted) {
    drag(1, {50, 50}, {300, 200});  // went down outside the panel
    EXPECT_FALSE(stick.held());
    expectNear(stick.value(), {0, 0});

    drag(2, {250, 200}, {300, 200});
    expectNear(stick.value(), {1, 0});
    drag(3, {200, 200}, {200, 300});  // a second finger does not take over
    expectNear(stick.value(), {1, 0});

    world.input().touchCancel(2);
    world.step();
    EXPECT_FALSE(stick.held());
    expectNear(stick.value(), {0, 0});
}

TEST_F(TouchControlsTest, FloatingStickCentresOnTheFingerAndDisablingResets) {
    stick.floating = true;
    drag(1, {150, 150}, {200, 150});
    expectNear(stick.centre(), {150, 150});
    expectNear(stick.value(), {0.4f / 0.9f, 0});

    stick.setEnabled(false);
    EXPECT_FALSE(stick.held());
    expectNear(stick.value(), {0, 0});
    stick.setEnabled(true);
    world.step();  // the finger was let go: moving it does nothing now
    expectNear(stick.value(), {0, 0});
    expectNear(stick.centre(), {200, 200});
}

TEST_F(TouchControlsTest, HeldKeysDriveTheStickWhenNoFingerIsOnIt) {
    world.input().keyDown("w");
    world.input().keyDown("D");
    world.step();
    const float d = 1 / std::sqrt(2.0f);
    expectNear(stick.value(), {d, d});

    drag(1, {200, 200}, {200, 100});
    expectNear(stick.value(), {0, -1});

    world.input().touchUp(1);
    world.input().keyUp("d");
    world.step();
    expectNear(stick.value(), {0, 1});

    stick.useKeyboard = false;
    world.step();
    expectNear(stick.value(), {0, 0});
}

TEST_F(TouchControlsTest, LookPadReportsTheMovementOfItsFingerPerFrame) {
    auto& pad = makeControl<TouchLookPad>("LookPad");
    pad.sensitivity = 2;
    stick.setEnabled(false);
    world.input().touchDown(1, {150, 150});
    world.step();
    expectNear(pad.delta(), {0, 0});
    world.input().touchMove(1, {160, 145});
    world.step();
    EXPECT_TRUE(pad.held());
    expectNear(pad.delta(), {20, -10});
    world.step();
    expectNear(pad.delta(), {0, 0});
    world.input().touchMove(1, {600, 145});  // outside the pad: still its finger
    world.step();
    expectNear(pad.delta(), {880, 0});
    world.input().touchUp(1);
    world.step();
    EXPECT_FALSE(pad.held());
    expectNear(pad.delta(), {0, 0});
}

}  // namespace
