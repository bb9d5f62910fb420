// Timed calls, routines and tweens under simulated time.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"

namespace {

using engine::Component;
using engine::NextFrame;
using engine::Routine;
using engine::WaitRealSeconds;
using engine::WaitSeconds;
using engine::World;

// Drives timed calls, routines and tweens by stepping a World by hand at 0.1 s a frame, and checks
// what ran and on which frame. Steps logs entries such as "A@2", the name and the frame count, so
// one list of strings proves both order and timing. Later tests cover a zero time scale,
// deactivation, destruction, delays that are not numbers, and tweens cancelled from their own
// callbacks.
class Steps : public Component {
public:
    std::vector<std::string> log;
    void A() { log.push_back("A@" + std::to_string(world().time().frameCount)); }
    void B() { log.push_back("B@" + std::to_string(world().time().frameCount)); }

    // Runs up to the first wait inside startRoutine, so "start" is logged before any frame. The
    // real-time wait begins only when the game-time wait has ended.
    Routine Waits(float game, float real) {
        log.push_back("start");
        co_await WaitSeconds{game};
        log.push_back("game@" + std::to_string(world().time().frameCount));
        co_await WaitRealSeconds{real};
        log.push_back("real@" + std::to_string(world().time().frameCount));
    }
    // Has no end of its own, so it runs until it is stopped or its object is deactivated or
    // destroyed. The first tick is counted at the start, before any frame.
    Routine Counter() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    int ticks = 0;
};

class DelayedStepsTest : public ::testing::Test {
protected:
    // Timed calls name their operation by string, so these names must be registered before a test
    // calls invoke.
    static void SetUpTestSuite() { engine::registerComponent<Steps>("Steps").op("A", &Steps::A).op("B", &Steps::B); }
    DelayedStepsTest() { world.setFixedStep(0.1f); }
    World world;
    // Declared after world because its initialiser uses it: members are initialised in the order
    // of declaration.
    Steps& steps = world.createObject("steps").addComponent<Steps>();
};

// At 0.1 s a frame the 0.2 s call is due on frame 2 and both 0.3 s calls on frame 3, where B comes
// first because it was asked for first.
TEST_F(DelayedStepsTest, TimedCallsFireInDueOrderThenCallOrder) {
    steps.invoke("B", 0.3f);
    steps.invoke("A", 0.2f);
    steps.invoke("A", 0.3f);
    EXPECT_TRUE(steps.isInvoking("B"));
    world.advanceFrames(4);
    EXPECT_EQ(steps.log, (std::vector<std::string>{"A@2", "B@3", "A@3"}));
    EXPECT_FALSE(steps.isInvoking("B"));
}

TEST_F(DelayedStepsTest, CancelAndUnknownOperation) {
    auto capture = std::make_shared<engine::CaptureSink>();
    world.log().addSink(capture);
    steps.invoke("A", 0.1f);
    steps.invoke("B", 0.1f);
    steps.cancelInvoke("A");
    world.advanceFrames(3);
    EXPECT_EQ(steps.log, (std::vector<std::string>{"B@1"}));
    // An unknown name fails at the call to invoke, not later when it would be due.
    EXPECT_THROW(steps.invoke("Missing", 1), engine::SceneDataError);
}

TEST_F(DelayedStepsTest, ZeroDelayWaitsResumeOnTheNextFrame) {
    // 0.01 s is less than a frame, so that wait ends on frame 1. The zero wait that follows does
    // not go on in the same frame but on frame 2.
    steps.startRoutine(steps.Waits(0.01f, 0.0f));
    EXPECT_EQ(steps.log, (std::vector<std::string>{"start"}));
    world.step();
    EXPECT_EQ(steps.log, (std::vector<std::string>{"start", "game@1"}));
    world.step();
    EXPECT_EQ(steps.log, (std::vector<std::string>{"start", "game@1", "real@2"}));
}

TEST_F(DelayedStepsTest, TimeScaleZeroFreezesGameTimeButNotRealTime) {
    steps.startRoutine(steps.Waits(0.0f, 0.25f));
    world.step();  // game wait over; real wait starts at frame 1
    world.setTimeScale(0);
    steps.invoke("A", 0.1f);
    float value = 0;
    world.tweens().value(steps.object().ref(), 0, 1, 0.2f, [&](float v) { value = v; });
    world.advanceFrames(5);
    // The real wait of 0.25 s began on frame 1 and needs three frames of 0.1 s, so it ends on
    // frame 4. The timed call and the tween have not moved.
    EXPECT_EQ(steps.log, (std::vector<std::string>{"start", "game@1", "real@4"}));
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(steps.isInvoking("A"));
    world.setTimeScale(1);
    // Frames 7 and 8: the call's 0.1 s is up on the first, the tween's 0.2 s on the second.
    world.advanceFrames(2);
    EXPECT_EQ(steps.log.back(), "A@7");
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(DelayedStepsTest, DeactivationStopsRoutinesButNotTimedCalls) {
    steps.startRoutine(steps.Counter());
    steps.invoke("A", 0.2f);
    world.step();
    steps.object().setActive(false);
    world.advanceFrames(3);
    // One tick at the start and one on frame 1; deactivation then ends the routine, while the
    // timed call still fires on frame 2.
    EXPECT_EQ(steps.ticks, 2);
    EXPECT_EQ(steps.log, (std::vector<std::string>{"A@2"}));
    EXPECT_EQ(world.routines().count(), 0u);
    auto capture = std::make_shared<engine::CaptureSink>();
    // Added only now, so the single line counted below comes from the refused start on an inactive
    // object.
    world.log().addSink(capture);
    EXPECT_FALSE(steps.startRoutine(steps.Counter()));
    EXPECT_EQ(capture->lines().size(), 1u);
}

TEST_F(DelayedStepsTest, DestructionEndsBothAndStoppedHandleIsCleared) {
    auto handle = steps.startRoutine(steps.Counter());
    steps.stopRoutine(handle);
    EXPECT_FALSE(handle);
    steps.startRoutine(steps.Counter());
    steps.invoke("A", 0.1f);
    // Both counts must be zero before another frame runs. The steps reference dangles once the
    // component is freed, so it is not used after this.
    world.destroy(steps.object());
    EXPECT_EQ(world.routines().count(), 0u);
    EXPECT_EQ(world.timedCalls().count(), 0u);
    world.advanceFrames(2);  // nothing runs on the freed component
}

TEST_F(DelayedStepsTest, TweenEasesThenRunsCompletionsInOrderAndRealTimeIgnoresScale) {
    engine::SceneObject& o = steps.object();
    std::vector<int> done;
    world.tweens().move(o.ref(), {10, 0, 0}, 0.4f).then([&] { done.push_back(1); }).then([&] { done.push_back(2); });
    world.step();
    // One frame is 0.1 / 0.4 = 0.25 of the way, which eases to 0.4375, so x is 4.375.
    EXPECT_NEAR(o.transform().position().x, 10 * (0.25f * (2 - 0.25f)), 1e-4);  // ease-out quad
    world.advanceFrames(3);
    EXPECT_FLOAT_EQ(o.transform().position().x, 10);
    EXPECT_EQ(done, (std::vector<int>{1, 2}));
    world.setTimeScale(0);
    world.tweens().scale(o.ref(), 2, 0.2f).realTime().ease(engine::Ease::Linear);
    world.step();
    // Half of 0.2 s has passed in real time, so the linear scale from 1 to 2 stands at 1.5
    // although game time is frozen.
    EXPECT_NEAR(o.transform().localScale().x, 1.5f, 1e-4);
}

// A delay that is not a number (a division by zero upstream) runs at the next frame, and holds back
// neither the other timed calls nor the other waits.
TEST_F(DelayedStepsTest, NotANumberDelaysRunAtTheNextFrameAndHoldNothingBack) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    steps.invoke("A", nan);
    steps.invoke("B", 0.2f);
    steps.startRoutine(steps.Waits(nan, nan));
    steps.startRoutine(steps.Waits(0.2f, 0.0f));
    world.advanceFrames(3);
    // The first routine takes a frame for each wait: game@1, real@2. The second waits 0.2 s and
    // then a frame: game@2, real@3.
    EXPECT_EQ(steps.log,
              (std::vector<std::string>{"start", "start", "A@1", "game@1", "B@2", "game@2", "real@2", "real@3"}));
    world.setTimeScale(nan);
    world.step();
    EXPECT_EQ(world.time().timeScale, 0.0f);
    EXPECT_FALSE(std::isnan(world.time().time));
    world.advanceSeconds(nan);
    // Three frames and the single step make 4: advancing by a time that is not a number runs no
    // frame.
    EXPECT_EQ(world.time().frameCount, 4u);
}

TEST_F(DelayedStepsTest, ATweenOfNoDurationEndsAtOnceAndOneCancelledByItsOwnStepNeverCompletes) {
    engine::SceneObject& o = steps.object();
    std::vector<std::string> seen;
    world.tweens()
        .value(o.ref(), 0, 1, std::numeric_limits<float>::quiet_NaN(),
               [&](float v) { seen.push_back(std::to_string(v)); })
        .then([&] { seen.push_back("done"); });
    // Declared before the tween because the callback captures it by reference and cancels through
    // it; the handle is assigned only after the callback has been made.
    engine::TweenRef self;
    self = world.tweens().value(o.ref(), 0, 1, 0.3f, [&](float) {
        seen.push_back("self");
        self.cancel();
    });
    // Lasts one frame, so it cancels itself in the very step that reaches its end, and even then
    // its completion must not run.
    world.tweens().value(o.ref(), 0, 1, 0.1f, [&](float) { world.tweens().cancelAll(o.ref()); }).then([&] {
        seen.push_back("never");
    });
    world.advanceFrames(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"1.000000", "done", "self"}));
    EXPECT_EQ(world.tweens().count(), 0u);
}

}  // namespace
