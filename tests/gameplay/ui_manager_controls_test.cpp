// HUD control sets: the timed swaps between on-foot and car controls, hiding and showing the
// current set, the pedal flags, and the small switches.
#include <gtest/gtest.h>

#include "core/preference_keys.hpp"
#include "tests/gameplay/hud_fixture.hpp"

namespace {

using hudtest::HudWorld;

// Exercises the HUD's control panels against a clock: mark() sets the zero point, an action is
// called, and runTo() goes to moments just before and just after a step is due. Scales tell how
// far a panel has shrunk or grown, and active flags tell when its object is switched. The fixture
// starts the HUD and runs one frame, since the dashboard components are looked up then and the
// swaps enable or disable them. In the pedal list, slots 0, 2 and 3 are gas and steering and slot
// 4 is the hand brake.
class HudControlsTest : public ::testing::Test {
protected:
    HudControlsTest() {
        h.start();
        h.frames(1);  // first frame: the dashboard components are found
    }
    // The player sits in the car: car panel shown at full size, on-foot panel off.
    void inCar() {
        // Sets the end state by hand instead of calling Veh_ControlActive(), so no swap is still
        // running when a test begins its own.
        h.vehPanel->setActive(true);
        h.vehPanel->transform().setLocalScale({1, 1, 1});
        h.ui->isCurrentCarControls = true;
    }
    // Built before the constructor body runs, and new for each test, because the test framework
    // creates a fixture object per test.
    HudWorld h;
};

// The timeline is 0.7 s of shrinking, another 0.7 s on a panel already at 0, then 0.7 s of
// growing: 0.7 + 0.7 + 0.7 = 2.1 s. The checks at 2.05 and 2.2 s sit on either side of that end,
// where the hand brake is released and the level label returns.
TEST_F(HudControlsTest, GettingOutShrinksTheCarPanelTwiceThenGrowsTheOnFootPanel) {
    inCar();
    h.mark();
    h.ui->Tps_ControlActive();
    EXPECT_FALSE(h.ui->isCurrentCarControls);
    EXPECT_TRUE(h.log->contains("UIP_Top C"));
    EXPECT_TRUE(h.pedals[4]->held);  // hand brake on while the panels swap
    EXPECT_TRUE(h.ui->TouchControl->enabled());
    EXPECT_TRUE(h.tpsPanel->activeSelf());

    h.runTo(0.05);
    EXPECT_FLOAT_EQ(h.scaleOf(h.tpsPanel), 0);
    h.runTo(1.35);  // the first 0.7 s shrink is over, the second (already at 0) still runs
    EXPECT_TRUE(h.vehPanel->activeSelf());
    EXPECT_FLOAT_EQ(h.scaleOf(h.vehPanel), 0);
    // The dashboard stays enabled as long as the car panel's object is on; both are switched off
    // together at 1.4 s.
    EXPECT_TRUE(h.dashboardInputs->enabled());
    h.runTo(1.45);
    EXPECT_FALSE(h.vehPanel->activeSelf());
    EXPECT_FALSE(h.dashboardInputs->enabled());
    EXPECT_FALSE(h.dashboardDisplay->enabled());
    EXPECT_FALSE(h.mobileButtons->enabled());
    EXPECT_TRUE(h.ui->TouchControl->enabled());
    EXPECT_GT(h.scaleOf(h.tpsPanel), 0);
    EXPECT_LT(h.scaleOf(h.tpsPanel), 1);
    h.runTo(2.05);
    EXPECT_TRUE(h.pedals[4]->held);
    EXPECT_FALSE(h.active("LevelLabel"));
    h.runTo(2.2);
    EXPECT_FLOAT_EQ(h.scaleOf(h.tpsPanel), 1);
    EXPECT_FALSE(h.pedals[4]->held);
    EXPECT_TRUE(h.active("LevelLabel"));
}

TEST_F(HudControlsTest, GettingInShrinksTheOnFootPanelThenGrowsTheCarPanel) {
    h.tpsPanel->setActive(true);
    h.mark();
    h.ui->Veh_ControlActive();
    EXPECT_TRUE(h.ui->isCurrentCarControls);
    EXPECT_TRUE(h.log->contains("UIP_Veh"));
    EXPECT_TRUE(h.dashboardInputs->enabled());
    EXPECT_TRUE(h.dashboardDisplay->enabled());
    EXPECT_TRUE(h.mobileButtons->enabled());
    EXPECT_FALSE(h.ui->TouchControl->enabled());

    h.runTo(0.65);
    EXPECT_FALSE(h.vehPanel->activeSelf());
    EXPECT_GT(h.scaleOf(h.tpsPanel), 0);
    h.runTo(0.75);
    EXPECT_TRUE(h.vehPanel->activeSelf());
    EXPECT_FLOAT_EQ(h.scaleOf(h.tpsPanel), 0);
    EXPECT_LT(h.scaleOf(h.vehPanel), 1);
    h.runTo(1.85);
    EXPECT_TRUE(h.tpsPanel->activeSelf());
    EXPECT_FALSE(h.active("LevelLabel"));
    h.runTo(1.95);
    EXPECT_FLOAT_EQ(h.scaleOf(h.vehPanel), 1);
    EXPECT_FALSE(h.tpsPanel->activeSelf());
    EXPECT_TRUE(h.active("LevelLabel"));
}

// With the old panel missing, its shrinking time is skipped and the new panel starts growing at
// once: 0.7 s for the on-foot panel, 1.2 s for the car panel. The finishing steps, label on and
// hand brake off, must still happen.
TEST_F(HudControlsTest, ASwapWithoutTheOtherPanelStillShowsTheNewOne) {
    h.ui->Veh_ControlsPanel = {};
    h.mark();
    h.ui->Tps_ControlActive();
    h.runTo(0.75);
    EXPECT_FLOAT_EQ(h.scaleOf(h.tpsPanel), 1);
    EXPECT_TRUE(h.active("LevelLabel"));
    EXPECT_FALSE(h.pedals[4]->held);

    // A second HUD world, since the first has already lost its car panel.
    HudWorld other;
    other.start();
    other.ui->TPS_ControlsPanel = {};
    other.mark();
    other.ui->Veh_ControlActive();
    EXPECT_TRUE(other.vehPanel->activeSelf());
    other.runTo(1.25);
    EXPECT_FLOAT_EQ(other.scaleOf(other.vehPanel), 1);
    EXPECT_TRUE(other.active("LevelLabel"));
}

TEST_F(HudControlsTest, GettingInWithoutDashboardComponentsWarnsAndStillSwaps) {
    HudWorld bare;
    // Cleared before start(), so the lookup in the first frame finds no dashboard. Getting in then
    // logs a warning and goes on with the swap instead of failing.
    bare.ui->CanvesControls = {};
    bare.start();
    bare.frames(1);
    bare.ui->Veh_ControlActive();
    EXPECT_TRUE(bare.log->contains("UIP_Veh: the dashboard components are missing"));
    EXPECT_FALSE(bare.ui->TouchControl->enabled());
    bare.seconds(2);
    EXPECT_TRUE(bare.vehPanel->activeSelf());
}

TEST_F(HudControlsTest, HidingTheCarControlsReleasesGasAndSteeringOnly) {
    inCar();
    // Sets all three flags on all pedals, so a flag that is cleared below must have been cleared
    // by the hide call.
    for (engine::PedalButton* pedal : h.pedals) pedal->held = pedal->pressFeedback = pedal->slowStart = true;
    h.object("LevelLabel").setActive(true);
    h.mark();
    h.ui->HideCurrentControlsUI();
    EXPECT_TRUE(h.log->contains("UIP_Hide"));
    EXPECT_FALSE(h.active("LevelLabel"));
    for (int i : {0, 2, 3}) {
        EXPECT_FALSE(h.pedals[i]->held) << i;
        EXPECT_FALSE(h.pedals[i]->pressFeedback) << i;
        EXPECT_FALSE(h.pedals[i]->slowStart) << i;
    }
    // Slots 1 and 4 keep their flags: hiding the controls must not let go of the hand brake.
    for (int i : {1, 4}) EXPECT_TRUE(h.pedals[i]->held && h.pedals[i]->pressFeedback && h.pedals[i]->slowStart) << i;
    h.runTo(0.25);
    EXPECT_GT(h.scaleOf(h.vehPanel), 0);
    // The shrink takes 0.3 s and leaves the object active at scale 0, so showing it again needs
    // only a change of scale.
    h.runTo(0.35);
    EXPECT_FLOAT_EQ(h.scaleOf(h.vehPanel), 0);
    EXPECT_TRUE(h.vehPanel->activeSelf());
}

// The on-foot panel has its own rule: the general hide stops at half size, while
// Hide_TPS_Control() takes the final scale as its argument. The 0.6 s wait lets each shrink
// finish.
TEST_F(HudControlsTest, OnFootHidingLeavesTheOnFootPanelAtHalfSizeAndZeroHidesItFully) {
    h.tpsPanel->setActive(true);
    h.ui->HideCurrentControlsUI();
    h.seconds(0.6);
    EXPECT_FLOAT_EQ(h.scaleOf(h.tpsPanel), 0.5f);
    h.ui->Hide_TPS_Control(0);
    h.seconds(0.6);
    EXPECT_FLOAT_EQ(h.scaleOf(h.tpsPanel), 0);
}

// Control comes back only once the panel is at full size, at 1 s. Until then the car stays locked
// and the hand brake held, so the player can't drive with half-grown buttons.
TEST_F(HudControlsTest, ShowingTheCarControlsGrowsThePanelThenHandsControlBackToTheCar) {
    inCar();
    h.vehPanel->transform().setLocalScale({0, 0, 0});
    h.car->canControl = false;
    h.pedals[4]->held = true;
    h.mark();
    h.ui->ActiveCurrentControlsUI();
    EXPECT_TRUE(h.log->contains("UIP_Show"));
    h.runTo(0.95);
    EXPECT_FALSE(h.car->canControl);
    EXPECT_TRUE(h.pedals[4]->held);
    h.runTo(1.05);
    EXPECT_FLOAT_EQ(h.scaleOf(h.vehPanel), 1);
    EXPECT_TRUE(h.car->canControl);
    EXPECT_FALSE(h.pedals[4]->held);
}

// Two phases: nothing happens to the parts for 1 s, then the first part is switched on while the
// second starts to shrink, reaching 0 by 1.4 s. The car can be driven from the start of the second
// phase.
TEST_F(HudControlsTest, ResettingTheCarPanelShrinksItsSecondPartAndShowsItsFirst) {
    inCar();
    h.vehPanel->transform().setLocalScale({0, 0, 0});
    engine::SceneObject& part0 = h.object("Veh/Part0");
    engine::SceneObject& part1 = h.object("Veh/Part1");
    h.mark();
    h.ui->ResetCarUI();
    EXPECT_TRUE(h.log->contains("UIP_Reset"));
    h.runTo(0.95);
    EXPECT_FALSE(part0.activeSelf());
    EXPECT_FLOAT_EQ(part1.transform().localScale().x, 1);
    h.runTo(1.05);
    EXPECT_TRUE(part0.activeSelf());
    EXPECT_LT(part1.transform().localScale().x, 1);
    EXPECT_TRUE(h.car->canControl);
    h.runTo(1.4);
    EXPECT_FLOAT_EQ(part1.transform().localScale().x, 0);
}

// Resuming and stopping are not mirror images. Resuming resets slots 0 to 3 to released, full size
// and with both feedback flags on; stopping releases slots 0, 2 and 3 and leaves slots 1 and 4
// held.
TEST_F(HudControlsTest, StoppingAndResumingCarInput) {
    for (engine::PedalButton* pedal : h.pedals) {
        pedal->held = true;
        pedal->pressFeedback = pedal->slowStart = false;
        // A pressed-in size, so the return to scale 1 is visible.
        pedal->transform().setLocalScale({0.85f, 0.85f, 0.85f});
    }
    h.ui->ResumeCarInput();
    for (int i : {0, 1, 2, 3}) {
        EXPECT_FALSE(h.pedals[i]->held) << i;
        EXPECT_TRUE(h.pedals[i]->pressFeedback) << i;
        EXPECT_TRUE(h.pedals[i]->slowStart) << i;
        EXPECT_FLOAT_EQ(h.scaleOf(&h.pedals[i]->object()), 1) << i;
    }
    EXPECT_TRUE(h.pedals[4]->held);  // the hand brake is not one of them
    EXPECT_FLOAT_EQ(h.scaleOf(&h.pedals[4]->object()), 0.85f);

    // Holds the pedals again, because ResumeCarInput() has just released four of them.
    for (engine::PedalButton* pedal : h.pedals) pedal->held = true;
    h.ui->StopCarInput();
    EXPECT_FALSE(h.pedals[0]->held || h.pedals[2]->held || h.pedals[3]->held);
    EXPECT_FALSE(h.pedals[0]->pressFeedback || h.pedals[0]->slowStart);
    EXPECT_TRUE(h.pedals[1]->held && h.pedals[4]->held);

    // The hand brake has its own call, and false lets it go.
    h.ui->OnStopCarUseHandBreak(false);
    EXPECT_FALSE(h.pedals[4]->held);
}

// Value 0 picks the plain button and 1 the one with the fade; other values, including -1, show
// neither.
TEST_F(HudControlsTest, GetInButtonChoice) {
    struct Case {
        int value;
        bool plain, withFade;
    };
    for (const Case c : {Case{0, true, false}, Case{1, false, true}, Case{2, false, false}, Case{-1, false, false}}) {
        // One HUD is shared by all the cases, so both buttons are switched off before each choice.
        h.object("EnterCarBtn").setActive(false);
        h.object("EnterCarBtnFade").setActive(false);
        h.ui->SetSttingBtn(c.value, true);
        EXPECT_EQ(h.active("EnterCarBtn"), c.plain) << c.value;
        EXPECT_EQ(h.active("EnterCarBtnFade"), c.withFade) << c.value;
    }
}

// Turning the skip button off also removes the fade, while turning it on leaves the fade alone.
TEST_F(HudControlsTest, SkipButtonPetrolGroupAndHints) {
    h.object("Fade").setActive(true);
    h.ui->ActiveAndDeactivateSkipBtn(true);
    EXPECT_TRUE(h.active("SkipBtn"));
    EXPECT_TRUE(h.active("Fade"));
    h.ui->ActiveAndDeactivateSkipBtn(false);
    EXPECT_FALSE(h.active("SkipBtn"));
    EXPECT_FALSE(h.active("Fade"));

    h.ui->ActivePetrolFillingUIShow(true);
    EXPECT_TRUE(h.active("PetrolFilling"));
    h.ui->PetrolFilling = {};
    // Must simply return when the group is not set.
    h.ui->ActivePetrolFillingUIShow(false);  // absent: nothing to do

    h.ui->ActiveJoystickIndicator(true);
    EXPECT_TRUE(h.active("JoystickHint"));
    // The joystick hint leaves the stored flag at 0; showing the swipe hint sets it to 1 and
    // replaces the joystick hint.
    EXPECT_EQ(h.world.prefs().getInt(PrefKeys::SwipIndi, 0), 0);
    h.ui->ActiveSwipIndicator(true);
    EXPECT_TRUE(h.active("SwipeHint"));
    EXPECT_FALSE(h.active("JoystickHint"));
    EXPECT_EQ(h.world.prefs().getInt(PrefKeys::SwipIndi, 0), 1);
    // The swipe hint had switched this one off, so it is put on again to give OFFIndicators()
    // something to clear.
    h.ui->ActiveJoystickIndicator(true);
    h.ui->OFFIndicators();
    EXPECT_FALSE(h.active("SwipeHint") || h.active("JoystickHint"));
}

}  // namespace
