// The UI animation kit: motions played while an animator is on, the rest pose back when it is off.
#include "engine/kits/ui_animation/ui_animator.hpp"

#include <gtest/gtest.h>

#include "engine/media/ui.hpp"
#include "engine/runtime/world.hpp"

namespace {

using engine::UIAnimator;
using engine::UIMotion;

class UIAnimatorTest : public ::testing::Test {
protected:
    // Ten frames make one second. Position, alpha and scale get rest values that are easy to tell
    // from a motion's start or end, so a return to rest can be recognised.
    UIAnimatorTest() {
        world.setFixedStep(0.1f);
        panel.setActive(false);
        rect.anchoredPosition = {50, 60};
        image.color = {1, 1, 1, 0.8f};
        panel.transform().setLocalScale({2, 2, 2});
    }

    // An animator of the panel, switched off until the test switches it on.
    UIAnimator& animator(UIMotion motion, float duration) {
        // The panel must be inactive at this point, as the constructor and the end of each round
        // in the hiding test leave it. Otherwise the new animator would be live before its motion
        // and duration are set.
        UIAnimator& a = panel.addComponent<UIAnimator>();
        a.motion = motion;
        a.duration = duration;
        // Disabled before the panel is activated, so that activation does not start the motion.
        // Tests can then set further fields before they enable it.
        a.setEnabled(false);
        panel.setActive(true);
        return a;
    }
    float scale() const { return panel.transform().localScale().x; }

    engine::World world;
    // The declaration order is needed here: the panel comes from the world, and the rectangle and
    // image are added to the panel.
    engine::SceneObject& panel = world.createObject("Panel");
    engine::UIRect& rect = panel.addComponent<engine::UIRect>();
    engine::Image& image = panel.addComponent<engine::Image>();
};

TEST_F(UIAnimatorTest, APulseSwingsTheScaleFromRestAndBackEachDuration) {
    UIAnimator& pulse = animator(UIMotion::Pulse, 1);
    // The amount is a share of the rest scale: 2 x (1 + 0.5) = 3 at the top.
    pulse.amount = 0.5f;
    pulse.setEnabled(true);
    EXPECT_FLOAT_EQ(scale(), 2);
    world.advanceFrames(5);
    EXPECT_NEAR(scale(), 3, 1e-4f);  // the top of the swing, half way through
    world.advanceFrames(5);
    EXPECT_NEAR(scale(), 2, 1e-4f);
    world.advanceFrames(5);
    EXPECT_NEAR(scale(), 3, 1e-4f);  // and again
    // This stops at 1.7 s, in the middle of a swing, so the rest scale below must come from
    // switching off and not from the motion's own cycle.
    world.advanceFrames(2);
    pulse.setEnabled(false);
    EXPECT_FLOAT_EQ(scale(), 2);
    world.advanceFrames(3);
    EXPECT_FLOAT_EQ(scale(), 2);  // off: nothing moves
}

TEST_F(UIAnimatorTest, ASlideComesInFromItsOffsetOnceAndRestartsWhenSwitchedOnAgain) {
    UIAnimator& slide = animator(UIMotion::Slide, 1);
    slide.offset = {0, -100};
    slide.setEnabled(true);
    // The starting pose shows as soon as the animator is enabled, before a frame has run: 60 - 100
    // = -40.
    EXPECT_EQ(rect.anchoredPosition, (engine::Vec2{50, -40}));
    world.advanceFrames(5);
    // Half way in time leaves (1 - 0.5)^2 = 0.25 of the 100 units still to go.
    EXPECT_NEAR(rect.anchoredPosition.y, 60 - 25, 1e-3f);  // eased out: three quarters of the way
    world.advanceFrames(10);
    // At 1.5 s the slide is over; unlike a pulse it does not repeat, and it ends exactly on the
    // rest position.
    EXPECT_EQ(rect.anchoredPosition, (engine::Vec2{50, 60}));
    slide.setEnabled(false);
    slide.setEnabled(true);
    EXPECT_EQ(rect.anchoredPosition, (engine::Vec2{50, -40}));
    EXPECT_FLOAT_EQ(slide.elapsed(), 0);
}

TEST_F(UIAnimatorTest, HidingThePanelMidMotionPutsItBackAtRest) {
    struct Case {
        UIMotion motion;
        const char* what;
    };
    for (const Case& c : {Case{UIMotion::Pulse, "pulse"}, Case{UIMotion::Shake, "shake"},
                          Case{UIMotion::Slide, "slide"}, Case{UIMotion::Fade, "fade"}}) {
        // The helper activates the panel again, which the previous round left hidden.
        UIAnimator& a = animator(c.motion, 1);
        a.amount = 20;
        a.setEnabled(true);
        world.advanceFrames(3);
        // Here the panel is hidden while the animator itself stays enabled, a second way to end a
        // motion besides setEnabled(false).
        panel.setActive(false);
        // All four properties are checked for each motion, so a motion must also leave alone what
        // it does not drive.
        EXPECT_FLOAT_EQ(scale(), 2) << c.what;
        EXPECT_NEAR(panel.transform().localEulerAngles().z, 0, 1e-3f) << c.what;
        EXPECT_EQ(rect.anchoredPosition, (engine::Vec2{50, 60})) << c.what;
        EXPECT_FLOAT_EQ(image.alpha(), 0.8f) << c.what;
        // Removed so that the next round's motion is the only one acting on the shared panel.
        world.destroy(a);
    }
}

TEST_F(UIAnimatorTest, AFadeRunsInGameTimeUnlessAskedForRealTime) {
    UIAnimator& fade = animator(UIMotion::Fade, 1);
    world.setTimeScale(0);
    fade.setEnabled(true);
    world.advanceFrames(5);
    EXPECT_FLOAT_EQ(image.alpha(), 0);  // paused
    // Switching off and on restarts the fade, so the real-time run below is counted from zero.
    fade.setEnabled(false);
    fade.realTime = true;
    fade.setEnabled(true);
    world.advanceFrames(5);
    // Game time is still stopped. Half of the 1 s duration gives half of the rest alpha: 0.5 x 0.8
    // = 0.4, so the fade ends at the image's own alpha and not at 1.
    EXPECT_NEAR(image.alpha(), 0.4f, 1e-4f);
    world.advanceFrames(10);
    EXPECT_NEAR(image.alpha(), 0.8f, 1e-4f);
}

TEST_F(UIAnimatorTest, ADurationOfZeroShowsTheRestPose) {
    UIAnimator& shake = animator(UIMotion::Shake, 0);
    shake.setEnabled(true);
    world.advanceFrames(3);
    // Progress taken as elapsed / duration would divide by zero here; a NaN angle fails this check
    // as well as a wrong one.
    EXPECT_NEAR(panel.transform().localEulerAngles().z, 0, 1e-3f);
}

}  // namespace
