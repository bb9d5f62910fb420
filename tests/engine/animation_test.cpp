// Animators and timeline players under simulated frames.
#include "engine/media/animation.hpp"

#include <gtest/gtest.h>

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"

namespace {

using engine::Animator;
using engine::Binding;
using engine::Component;
using engine::Handle;
using engine::PlayState;
using engine::TimelinePlayer;
using engine::Value;
using engine::World;

// Counts how often a timeline reports its end, so tests can tell one event from none or from a
// repeat.
class CutSceneProbe : public Component {
public:
    int ended = 0;
    void Ended() { ++ended; }
};

class AnimationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Registration must come before the tests run, because bindings look up operations such as
        // "Ended" by name through the component's type.
        engine::registerAnimationTypes();
        engine::registerComponent<CutSceneProbe>("CutSceneProbe").op("Ended", &CutSceneProbe::Ended);
    }
    // One frame is 0.1 s, so frame counts below read as tenths of a second at time scale 1.
    AnimationTest() { world.setFixedStep(0.1f); }

    // A hidden cut-scene of the given length whose end is reported to the probe.
    TimelinePlayer& cutScene(float duration) {
        auto& o = world.createObject("CutCam");
        // Hidden before the player is added. On an active object it could start playing before its
        // duration and end binding are set.
        o.setActive(false);
        auto& timeline = o.addComponent<TimelinePlayer>();
        timeline.duration = duration;
        timeline.onStopped.bindings.push_back(
            Binding{Handle<Component>(&probe), probe.type().findOperation("Ended"), Value{}, "probe.Ended"});
        return timeline;
    }

    World world;
    // Built from world, so it has to be declared after it: members are initialised in declaration
    // order.
    CutSceneProbe& probe = world.createObject("probe").addComponent<CutSceneProbe>();
};

TEST_F(AnimationTest, AnimatorRecordsStatesAndTriggersAndKeepsParameters) {
    auto& o = world.createObject("door");
    o.setActive(false);
    auto& animator = o.addComponent<Animator>();
    // The controller is assigned while the object is hidden, because the default state "Closed" is
    // entered on the first enabling.
    animator.controller = std::make_shared<engine::AnimatorController>(engine::AnimatorController{"Door", "Closed"});
    o.setActive(true);  // first enabling enters the default state
    EXPECT_EQ(animator.currentState(), "Closed");

    // Bindings reach the animator's operations with their argument, like an animation event would.
    Binding open{Handle<Component>(&animator), animator.type().findOperation("setTrigger"),
                 Value{std::string("DoorOpen")}, ""};
    engine::SceneEvent event{{open}};
    event.raise(world);
    animator.setTrigger("DoorClose");
    animator.resetTrigger("DoorOpen");
    EXPECT_FALSE(animator.isTriggerSet("DoorOpen"));
    EXPECT_TRUE(animator.isTriggerSet("DoorClose"));
    // triggersSet is a history, so "DoorOpen" stays listed after its reset, while isTriggerSet
    // tells what is set now.
    EXPECT_EQ(animator.triggersSet(), (std::vector<std::string>{"DoorOpen", "DoorClose"}));

    animator.setEnabled(false);  // a disabled animator still takes orders
    animator.play("CarFuleCoverOpen");
    EXPECT_EQ(animator.currentState(), "CarFuleCoverOpen");
    animator.setEnabled(true);  // and keeps its state when enabled again
    // Just two entries: enabling again did not enter "Closed" a second time.
    EXPECT_EQ(animator.playedStates(), (std::vector<std::string>{"Closed", "CarFuleCoverOpen"}));

    EXPECT_FALSE(animator.getBool("fule"));
    animator.setBool("fule", true);
    animator.setFloat("Speed", 2.5f);
    animator.setInteger("AnimStatus", 2);
    EXPECT_TRUE(animator.getBool("fule"));
    EXPECT_FLOAT_EQ(animator.getFloat("Speed"), 2.5f);
    EXPECT_EQ(animator.getInteger("AnimStatus"), 2);
    // A parameter that was never set reads as 0, just as the unset bool above reads false.
    EXPECT_EQ(animator.getInteger("Other"), 0);
}

TEST_F(AnimationTest, TimelinePlaysWhenShownAndFollowsTheTimeScale) {
    TimelinePlayer& timeline = cutScene(2);
    // Time passing while the object is hidden must not start the timeline.
    world.advanceFrames(3);
    EXPECT_EQ(timeline.state(), PlayState::Stopped);
    timeline.object().setActive(true);
    EXPECT_TRUE(timeline.isPlaying());
    world.advanceFrames(6);
    EXPECT_NEAR(timeline.time(), 0.6f, 1e-4f);
    world.setTimeScale(0);
    world.advanceFrames(20);
    EXPECT_NEAR(timeline.time(), 0.6f, 1e-4f);
    EXPECT_TRUE(timeline.isPlaying());
    world.setTimeScale(0.5f);
    // Four frames at half speed add 4 x 0.1 x 0.5 = 0.2 s, taking the position from 0.6 to 0.8.
    world.advanceFrames(4);
    EXPECT_NEAR(timeline.time(), 0.8f, 1e-4f);
}

TEST_F(AnimationTest, TimelineStopsAtItsEndRaisesOnStoppedAndStaysShown) {
    // The end lies between frame 10 (1.0 s) and frame 11 (1.1 s), so rounding in the summed steps
    // cannot move it to another frame.
    TimelinePlayer& timeline = cutScene(1.05f);
    timeline.object().setActive(true);
    world.advanceFrames(10);
    EXPECT_TRUE(timeline.isPlaying());
    EXPECT_EQ(probe.ended, 0);
    world.advanceFrames(1);
    EXPECT_EQ(timeline.state(), PlayState::Stopped);
    EXPECT_EQ(timeline.time(), 0);
    EXPECT_EQ(probe.ended, 1);
    EXPECT_TRUE(timeline.object().activeSelf());
    // More frames after the end must not raise the event again.
    world.advanceFrames(5);
    EXPECT_EQ(probe.ended, 1);
}

TEST_F(AnimationTest, SpeedingUpEndsTheTimelineSooner) {
    TimelinePlayer& timeline = cutScene(30);
    timeline.object().setActive(true);
    world.advanceFrames(3);
    timeline.speed = 100;  // a skip
    // Each frame now covers 0.1 x 100 = 10 s: 0.3 becomes 10.3, 20.3 and then 30.3, which passes
    // the 30 s end on the third frame.
    world.advanceFrames(3);
    EXPECT_EQ(timeline.state(), PlayState::Stopped);
    EXPECT_EQ(probe.ended, 1);
}

TEST_F(AnimationTest, PauseResumeStopAndHiding) {
    TimelinePlayer& timeline = cutScene(5);
    timeline.object().setActive(true);
    world.advanceFrames(4);
    timeline.pause();
    world.advanceFrames(4);
    EXPECT_EQ(timeline.state(), PlayState::Paused);
    EXPECT_NEAR(timeline.time(), 0.4f, 1e-4f);
    timeline.play();  // play goes on from a pause
    world.advanceFrames(1);
    EXPECT_NEAR(timeline.time(), 0.5f, 1e-4f);
    timeline.object().setActive(false);  // hiding ends it quietly
    EXPECT_EQ(timeline.state(), PlayState::Stopped);
    EXPECT_EQ(timeline.time(), 0);
    EXPECT_EQ(probe.ended, 0);
    timeline.play();  // a hidden timeline cannot play
    EXPECT_EQ(timeline.state(), PlayState::Stopped);

    // With playOnAwake off, showing the object no longer starts playback, so the play() below is
    // the sole start.
    timeline.playOnAwake = false;
    timeline.object().setActive(true);
    EXPECT_EQ(timeline.state(), PlayState::Stopped);
    timeline.play();
    // An explicit stop raises onStopped, whereas hiding the object above did not.
    timeline.stop();
    EXPECT_EQ(probe.ended, 1);
    timeline.stop();    // already stopped: no second event
    timeline.resume();  // resume needs a pause
    EXPECT_EQ(timeline.state(), PlayState::Stopped);
    EXPECT_EQ(probe.ended, 1);
}

// A skip's speed-up lasts only for the playback it hurried: every way of starting the cut-scene again
// from the beginning plays it at speed 1, while going on from a pause keeps the speed it had.
TEST_F(AnimationTest, AStartFromTheBeginningRunsAtSpeedOne) {
    // restart is a plain function pointer. The lambdas in the table capture nothing, so they
    // convert to it.
    struct Case {
        const char* how;
        void (*restart)(TimelinePlayer&);
        float expectedSpeed;
    };
    const Case cases[] = {
        {"shown again",
         [](TimelinePlayer& t) {
             t.object().setActive(false);
             t.object().setActive(true);
         },
         1},
        {"played after a stop",
         [](TimelinePlayer& t) {
             t.stop();
             t.play();
         },
         1},
        {"played after it ran to its end",
         [](TimelinePlayer& t) {
             // The position is already 0.2 s when the duration drops to 0.1 s, so the next frame
             // runs the timeline to its end.
             t.duration = 0.1f;
             t.world().advanceFrames(1);
             t.play();
         },
         1},
        {"played on from a pause",
         [](TimelinePlayer& t) {
             t.pause();
             t.play();
         },
         100},
    };
    for (const Case& c : cases) {
        TimelinePlayer& timeline = cutScene(30);
        timeline.object().setActive(true);
        world.advanceFrames(2);
        timeline.speed = 100;  // a skip
        c.restart(timeline);
        EXPECT_TRUE(timeline.isPlaying()) << c.how;
        EXPECT_EQ(timeline.speed, c.expectedSpeed) << c.how;
        // Progress is measured from here because the paused row goes on from 0.2 s while the
        // others begin at 0.
        const float before = timeline.time();
        // Undoes the shortening to 0.1 s made by one of the rows. Without this, the next frame
        // would reach the end and reset the position to 0.
        timeline.duration = 30;
        world.advanceFrames(1);
        // A fresh start moves 0.1 s in this frame; the row that goes on from a pause moves 0.1 x
        // 100 = 10 s, still short of the 30 s end.
        EXPECT_NEAR(timeline.time() - before, 0.1f * c.expectedSpeed, 1e-3f) << c.how;
    }
}

}  // namespace
