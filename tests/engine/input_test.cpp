// Touches and keys as the frame sees them, and how they advance from frame to frame.
#include "engine/services/input.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/world.hpp"

namespace {

using engine::Component;
using engine::Input;
using engine::Touch;
using engine::TouchPhase;
using engine::Vec2;
using engine::World;

// Copies what the per-frame calls see.
class Probe : public Component {
public:
    // Takes its copy during the frame, so a test can inspect after step() what a component saw
    // while the frame ran.
    void onUpdate() override {
        const Input& in = world().input();
        touches = in.touches();
        // The two queries differ in case on purpose, and the key test also presses "W" and
        // releases "w": all of them must mean the same key.
        wHeld = in.keyHeld("w");
        wPressed = in.keyPressedThisFrame("W");
    }
    std::vector<Touch> touches;
    bool wHeld = false, wPressed = false;
};

class InputTest : public ::testing::Test {
protected:
    // Runs one frame up front, so the probe is past its first frame before a test feeds any input.
    InputTest() : probe(world.createObject("probe").addComponent<Probe>()) { world.step(); }
    Input& input() { return world.input(); }

    // Must stay declared before probe, which is a reference to a component created in this world.
    World world;
    Probe& probe;
};

struct Seen {
    TouchPhase phase;
    Vec2 position, delta;
};

TEST_F(InputTest, TouchPhasesAdvanceOverFrames) {
    struct Frame {
        // Serves as the trace label and also selects the calls below; the coordinates in the text
        // are not parsed, so they have to be kept in step with those calls by hand.
        const char* feed;  // what the front-end does before the frame
        bool present;
        Seen seen;
    };
    // Moves within one frame merge into one: from (10,20) by way of (15,20) to (18,26) gives a
    // delta of (8,6). A move to the same spot counts as Stationary, and a lifted finger is listed
    // for one more frame as Ended before it disappears.
    const Frame frames[] = {
        {"down (10,20)", true, {TouchPhase::Began, {10, 20}, {0, 0}}},
        {"nothing", true, {TouchPhase::Stationary, {10, 20}, {0, 0}}},
        {"move (15,20) then (18,26)", true, {TouchPhase::Moved, {18, 26}, {8, 6}}},
        {"nothing", true, {TouchPhase::Stationary, {18, 26}, {0, 0}}},
        {"move to the same spot", true, {TouchPhase::Stationary, {18, 26}, {0, 0}}},
        {"up", true, {TouchPhase::Ended, {18, 26}, {0, 0}}},
        {"nothing", false, {}},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.feed);
        const std::string feed = f.feed;
        if (feed.starts_with("down")) input().touchDown(3, {10, 20});
        // The open parenthesis keeps "move to the same spot" out of this branch.
        if (feed.starts_with("move (")) {
            input().touchMove(3, {15, 20});
            input().touchMove(3, {18, 26});
        }
        if (feed == "move to the same spot") input().touchMove(3, {18, 26});
        if (feed == "up") input().touchUp(3);
        world.step();
        // An assertion rather than an expectation, because the first touch is read right after it.
        ASSERT_EQ(probe.touches.size(), f.present ? 1u : 0u);
        if (!f.present) continue;
        const Touch& t = probe.touches[0];
        EXPECT_EQ(t.id, 3);
        EXPECT_EQ(t.phase, f.seen.phase);
        EXPECT_EQ(t.position, f.seen.position);
        EXPECT_EQ(t.delta, f.seen.delta);
    }
}

// Down and up arrive before a single frame, yet the frame sees Began first and Ended comes one
// frame later, so a quick tap is not lost. The move from x 5 to 7 shows as delta (2,0) in the
// first frame and is not repeated in the second.
TEST_F(InputTest, TapWithinOneFrameShowsBeganThenEnded) {
    input().touchDown(1, {5, 5});
    input().touchMove(1, {7, 5});
    input().touchUp(1);
    world.step();
    ASSERT_EQ(probe.touches.size(), 1u);
    EXPECT_EQ(probe.touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(probe.touches[0].delta, (Vec2{2, 0}));
    world.step();
    ASSERT_EQ(probe.touches.size(), 1u);
    EXPECT_EQ(probe.touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(probe.touches[0].delta, (Vec2{0, 0}));
    world.step();
    EXPECT_TRUE(probe.touches.empty());
}

// Finger 7 is older than 2 and so comes first, though its id is higher. Once it has been canceled
// and touches down again it counts as new and is listed after 2.
TEST_F(InputTest, FingersAreListedOldestFirstAndUnknownIdsAreIgnored) {
    input().touchDown(7, {1, 1});
    world.step();
    input().touchDown(2, {9, 9});
    input().touchMove(5, {3, 3});  // never went down
    input().touchUp(5);
    input().touchCancel(7);
    world.step();
    ASSERT_EQ(probe.touches.size(), 2u);
    EXPECT_EQ(probe.touches[0].id, 7);
    EXPECT_EQ(probe.touches[0].phase, TouchPhase::Canceled);
    EXPECT_EQ(probe.touches[1].id, 2);
    EXPECT_EQ(probe.touches[1].phase, TouchPhase::Began);
    input().touchMove(7, {4, 4});  // already ended: ignored
    input().touchDown(7, {6, 6});  // the id comes back as a new finger
    world.step();
    ASSERT_EQ(probe.touches.size(), 2u);
    EXPECT_EQ(probe.touches[0].id, 2);
    EXPECT_EQ(probe.touches[1].id, 7);
    EXPECT_EQ(probe.touches[1].phase, TouchPhase::Began);
    EXPECT_EQ(probe.touches[1].position, (Vec2{6, 6}));
}

TEST_F(InputTest, KeysAreHeldUntilReleasedAndPressedOnlyInTheirFirstFrame) {
    struct Frame {
        const char* feed;
        bool held, pressed;
    };
    // A repeated key-down while the key is held is not a new press. A tap that begins and ends
    // between two frames still reads as held and pressed for one frame, then as neither.
    const Frame frames[] = {
        {"nothing", false, false}, {"down", true, true}, {"nothing", true, false},  {"repeat", true, false},
        {"up", false, false},      {"tap", true, true},  {"nothing", false, false},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.feed);
        const std::string feed = f.feed;
        if (feed == "down" || feed == "repeat") input().keyDown("W");
        if (feed == "up") input().keyUp("w");
        if (feed == "tap") {
            input().keyDown("w");
            input().keyUp("w");
        }
        world.step();
        EXPECT_EQ(probe.wHeld, f.held);
        EXPECT_EQ(probe.wPressed, f.pressed);
    }
    EXPECT_FALSE(input().keyHeld("space"));
}

}  // namespace
