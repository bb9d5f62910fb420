// The fuel timer: countdown and gauge, the low-fuel alarm, the empty-tank dialog, pauses, the
// rewarded refill on real time, continue, close, skip, restart and the car's fuel stop.
#include <gtest/gtest.h>

#include "tests/missions/fuel_timer_world.hpp"

namespace {

using missionstest::FuelTimerWorld;

// Each test steps a FuelTimerWorld through a stretch of driving, calls the timer's button
// operations directly and reads the result from the timer, the HUD objects and the car. gtest
// builds a new fixture per test, so the once-per-scene dialog starts unused each time. The
// countdown begins only after `started` or `driveDry`. `seconds` adds to the time already run,
// while `runTo` counts from the last `mark`, so `mark` has to come just before the action being
// timed. Most figures rest on a 120 s tank whose alarm fires with 90 s left.
class FuelTimerTest : public ::testing::Test {
protected:
    // The "Gameplay" scene is registered before the start so that a restart has something to load.
    // It creates just the object "Reloaded", whose presence therefore proves that the load took
    // place. The three seconds that follow use no fuel, because nothing has started the countdown
    // yet.
    FuelTimerTest() {
        int index = 2;
        h.world.scenes().add({"Gameplay", index, [] { return [](engine::World& w) { w.createObject("Reloaded"); }; }});
        h.start();
        h.seconds(3);
    }
    // Starts the countdown the way the level does.
    TimerForAD& started() {
        h.ui->StartTimer();
        return *h.timer;
    }
    // Drives until the tank is empty and the dialog has paused the game.
    void driveDry() {
        // The extra 0.05 s carries the run just past the 120 s tank, so the frame that empties it
        // has surely run. The fatal assertion ends only this helper, not the test that called it.
        started();
        h.seconds(120.05);
        ASSERT_TRUE(h.active("FulePanel"));
    }
    bool shown(const char* path) const { return h.active(path); }
    bool paused() const { return h.world.time().timeScale == 0; }
    FuelTimerWorld h;
};

TEST_F(FuelTimerTest, StartsFullAndWaitsForTheHud) {
    // The gauge range, gauge and hand are all set wrong before the timer object is activated, so
    // the checks below pass only if its start-up code puts each of them right.
    h.timer->FuleSliderGameplay->setMaxValue(5);
    h.object("FuelGauge").setActive(false);
    h.object("Hand").setActive(true);
    h.object("FuelTimer").setActive(true);
    EXPECT_TRUE(h.timer->StopTimer);
    EXPECT_FLOAT_EQ(h.timer->timeValue, 120);
    EXPECT_FLOAT_EQ(h.timer->FuleSliderGameplay->minValue(), 0);
    EXPECT_FLOAT_EQ(h.timer->FuleSliderGameplay->maxValue(), 120);
    EXPECT_TRUE(shown("FuelGauge"));
    EXPECT_FALSE(shown("Hand"));
    // A second passes without a start from the HUD, and the full 120 s must still be there.
    h.seconds(1);
    EXPECT_FLOAT_EQ(h.timer->timeValue, 120);
}

TEST_F(FuelTimerTest, DefaultsRaiseTheAlarmOnceAtThirtySecondsAndOpenTheDialogOnceAtTwoMinutes) {
    TimerForAD& timer = started();
    h.pedals[0]->press();  // the player holds the gas all along
    h.seconds(29.9);
    EXPECT_FALSE(timer.Alarm_Anim->enabled());
    EXPECT_FALSE(shown("Hand"));
    // The gauge shows fuel used, not fuel left: after 29.9 s it reads 29.9 while 90.1 s remain.
    // The next 0.2 s takes the remainder to 89.9 and over the alarm threshold.
    EXPECT_NEAR(timer.FuleSliderGameplay->value(), 29.9f, 0.02f);
    h.seconds(0.2);
    EXPECT_TRUE(timer.Alarm_Anim->enabled());
    EXPECT_TRUE(shown("Hand"));
    h.object("Hand").setActive(false);  // the alarm fires once per crossing: the hand stays away
    // Total driving time is now 119.8 s, leaving 0.2 s in the tank: the last moment at which the
    // dialog must still be closed.
    h.seconds(89.7);
    EXPECT_FALSE(shown("Hand"));
    EXPECT_FALSE(shown("FulePanel"));
    EXPECT_FALSE(paused());

    h.seconds(0.3);
    EXPECT_TRUE(shown("FulePanel"));
    EXPECT_TRUE(shown("FulePanel/End"));
    EXPECT_TRUE(timer.FulePanelShowCheck);
    EXPECT_TRUE(paused());
    EXPECT_FLOAT_EQ(timer.timeValue, 0);
    EXPECT_TRUE(timer.StopTimer);
    EXPECT_FALSE(shown("FuelGauge"));
    EXPECT_FALSE(shown("TimerObj"));
    EXPECT_FALSE(h.ui->MusicSource->enabled());
    EXPECT_FALSE(h.carSound->activeSelf());
    EXPECT_FALSE(h.pedals[0]->held);  // the car buttons stop responding
    // Letting go is not enough: a new press while the dialog is open must leave the pedal's input
    // where it was, even after another second of frames.
    const float input = h.pedals[0]->input;
    h.pedals[0]->press();
    h.seconds(1);
    EXPECT_FLOAT_EQ(h.pedals[0]->input, input);
    EXPECT_EQ(timer.TimerText->text, "00");
}

// The two pauses fall on either side of the 90 s alarm threshold, at 100 s and 50 s left. Argument
// 1 pauses and 0 resumes. Both pauses stop the countdown, but only the first one touches the
// gauge.
TEST_F(FuelTimerTest, PausingAboveTheThresholdHidesTheGaugeAndBelowItChangesNothingBeforeARefill) {
    TimerForAD& timer = started();
    h.seconds(20);  // 100 s left
    timer.OnStopTimer(1);
    EXPECT_TRUE(timer.StopTimer);
    EXPECT_FALSE(shown("FuelGauge"));
    const float left = timer.timeValue;
    h.seconds(5);
    EXPECT_FLOAT_EQ(timer.timeValue, left);
    timer.OnStopTimer(0);
    EXPECT_TRUE(shown("FuelGauge"));

    // The five paused seconds cost no fuel, so the tank has run for 20 + 50 = 70 s.
    h.seconds(50);  // 50 s left
    timer.OnStopTimer(1);
    EXPECT_TRUE(timer.StopTimer);
    EXPECT_TRUE(shown("FuelGauge"));
    EXPECT_FALSE(shown("TimerObj"));
    timer.OnStopTimer(0);
    EXPECT_TRUE(shown("FuelGauge"));
    EXPECT_FALSE(shown("TimerObj"));
}

TEST_F(FuelTimerTest, ClosingTheEmptyTankDialogDrivesOnWithoutCountdownOrSecondDialog) {
    driveDry();
    h.timer->OnClickCrossFulePanelBtn();
    EXPECT_FALSE(shown("FulePanel"));
    EXPECT_FALSE(paused());
    EXPECT_TRUE(h.ui->MusicSource->enabled());
    EXPECT_TRUE(h.carSound->activeSelf());
    EXPECT_TRUE(h.pedals[1]->slowStart);  // the car buttons are back
    EXPECT_TRUE(h.pedals[0]->press());
    // Closing the dialog lets the timer run on, and one frame is enough for it to find the tank
    // empty and stop again. The 200 s after that exceed a full tank, so a second dialog would have
    // had time to open.
    h.frames(1);
    EXPECT_TRUE(h.timer->StopTimer);  // held at zero again at once
    h.seconds(200);
    EXPECT_FLOAT_EQ(h.timer->timeValue, 0);
    EXPECT_FALSE(shown("FulePanel"));
    EXPECT_FALSE(paused());
    EXPECT_GT(h.pedals[0]->input, 0);
}

TEST_F(FuelTimerTest, TheEngineSoundStaysOffAfterTheDialogWhenThePlayerSwitchedItOff) {
    driveDry();
    // The switch is changed while the dialog is already open, so closing has to read its current
    // value instead of restoring the sound as it was before.
    h.level->CarSoundCheck = false;
    h.timer->OnClickCrossFulePanelBtn();
    EXPECT_FALSE(h.carSound->activeSelf());
}

TEST_F(FuelTimerTest, RewardedRefillRunsWhilePausedAndWaitsForContinue) {
    missionstest::FakeAdmobAdsManager& ads = h.withAdManager();
    driveDry();
    // The loading overlay is switched on and the fill image emptied by hand, so that the refill's
    // hiding of the one and filling of the other can be seen.
    h.object("AdLoading").setActive(true);
    h.timer->FuleFillImage->setFillAmount(0);
    h.mark();
    h.timer->OnClickWatchVideoFuelReward();
    EXPECT_EQ(ads.loads, 1);
    // The reward becomes available six seconds after the button, and the two stops bracket that
    // moment by 0.05 s each way. Game time stands still here, so a wait on scaled time would never
    // end.
    h.runTo(5.95);
    EXPECT_FALSE(ads.pendingReward);
    h.runTo(6.05);  // real time: the game is still paused
    EXPECT_TRUE(paused());
    ASSERT_TRUE(ads.earn());
    EXPECT_TRUE(shown("FulePanel/Reward"));
    EXPECT_FALSE(shown("FulePanel/Inner"));
    EXPECT_FALSE(shown("FulePanel/End"));
    EXPECT_TRUE(h.pedals[0]->slowStart);

    // The clock restarts at the reward. The bounds fit a fill that begins after one second and
    // takes one more: about 0.45 at 1.45 s, 0.55 at 1.55 s and full before 2.6 s. The low-fuel
    // image goes off as the fill passes one half, and `StartTimer` is set only once it is full.
    h.mark();
    h.runTo(1.45);
    EXPECT_GT(h.timer->FuleFillImage->fillAmount(), 0.4f);
    EXPECT_LT(h.timer->FuleFillImage->fillAmount(), 0.5f);
    EXPECT_TRUE(h.timer->FuleImage->enabled());
    h.runTo(1.55);
    EXPECT_GT(h.timer->FuleFillImage->fillAmount(), 0.5f);
    EXPECT_FALSE(h.timer->FuleImage->enabled());
    EXPECT_FALSE(h.timer->StartTimer);
    h.runTo(2.6);
    EXPECT_FLOAT_EQ(h.timer->FuleFillImage->fillAmount(), 1);
    EXPECT_TRUE(h.timer->StartTimer);
    EXPECT_FLOAT_EQ(h.timer->timeValue, 120);
    EXPECT_FLOAT_EQ(h.timer->FuleSliderGameplay->value(), 0);
    EXPECT_FLOAT_EQ(h.timer->FuleSliderGameplay->maxValue(), 120);
    EXPECT_TRUE(shown("FuelGauge"));
    EXPECT_FALSE(h.timer->Alarm_Anim->enabled());
    EXPECT_FALSE(shown("AdLoading"));
    EXPECT_TRUE(h.timer->StopTimer);
    // The car's own tank is left full with consumption off, so that the timer alone decides when
    // the fuel runs out.
    EXPECT_FLOAT_EQ(h.car->fuelTankCapacity, 1);
    EXPECT_FLOAT_EQ(h.car->fuelTank, 1);
    EXPECT_FALSE(h.car->useFuelConsumption);

    h.seconds(3);
    EXPECT_FLOAT_EQ(h.timer->timeValue, 120);  // no countdown before continue
    h.timer->OnClickRefillFuel();
    EXPECT_FALSE(shown("FulePanel"));
    EXPECT_FALSE(paused());
    EXPECT_TRUE(h.ui->MusicSource->enabled());
    EXPECT_TRUE(h.carSound->activeSelf());
    // 31 s from a full tank leaves about 89 s, just under the alarm threshold. This crossing also
    // shows that the refill armed the alarm again.
    h.seconds(31);
    EXPECT_LT(h.timer->timeValue, 90);
    EXPECT_TRUE(h.timer->Alarm_Anim->enabled()) << "the alarm fires again on the next crossing";
    EXPECT_TRUE(shown("Hand"));
    EXPECT_FALSE(shown("TimerObj"));
    h.timer->OnStopTimer(1);  // after a refill, pauses below the threshold hide the timer display
    EXPECT_FALSE(shown("TimerObj"));
    h.timer->OnStopTimer(0);
    EXPECT_TRUE(shown("TimerObj"));
    // 31 + 90 = 121 s since continuing, so the tank is empty a second time.
    h.seconds(90);
    EXPECT_FALSE(shown("FulePanel")) << "the empty-tank dialog opens once per scene";
}

TEST_F(FuelTimerTest, WithoutAnAdManagerTheVideoButtonDoesNothing) {
    driveDry();
    h.timer->OnClickWatchVideoFuelReward();
    // Ten seconds is longer than the six that a reward takes when an ad manager is present.
    h.seconds(10);
    EXPECT_TRUE(shown("FulePanel"));
    EXPECT_FALSE(shown("FulePanel/Reward"));
    EXPECT_FLOAT_EQ(h.timer->timeValue, 0);
}

TEST_F(FuelTimerTest, OpeningTheDialogEarlyPausesAndStopsTheCarsFuel) {
    TimerForAD& timer = started();
    h.seconds(10);
    timer.OnClickRemainingFuleBtn();
    EXPECT_TRUE(timer.StopTimer);
    EXPECT_TRUE(paused());
    EXPECT_TRUE(shown("FulePanel"));
    EXPECT_TRUE(shown("FulePanel/Remaining"));
    EXPECT_FALSE(shown("FulePanel/End"));
    EXPECT_FALSE(h.ui->MusicSource->enabled());
    EXPECT_FALSE(h.carSound->activeSelf());
    EXPECT_FLOAT_EQ(h.car->fuelTank, 1);
    EXPECT_FALSE(h.car->useFuelConsumption);
    // Unlike closing on an empty tank, closing with about 110 s left resumes the countdown: one
    // second later nearly a full second must be gone.
    const float left = timer.timeValue;
    timer.OnClickCrossFulePanelBtn();
    h.seconds(1);
    EXPECT_LT(timer.timeValue, left - 0.9f);
}

TEST_F(FuelTimerTest, SkipCarriesOnAfterTheLoadingOverlay) {
    driveDry();
    // Consumption is switched on by hand so that the moment the skip turns it off can be seen. The
    // skip works in steps: the game resumes at once, the car buttons and the fuel stop follow at 5
    // s, and the overlay goes at 7.5 s. No fuel is added.
    h.car->useFuelConsumption = true;
    h.mark();
    h.timer->SkipFulePanel();
    EXPECT_FALSE(shown("FulePanel"));
    EXPECT_TRUE(shown("AdLoading"));
    EXPECT_FALSE(paused());
    EXPECT_TRUE(h.ui->MusicSource->enabled());
    EXPECT_TRUE(h.carSound->activeSelf());
    h.runTo(4.95);
    EXPECT_TRUE(h.car->useFuelConsumption);
    EXPECT_FALSE(h.pedals[0]->slowStart);
    h.runTo(5.05);
    EXPECT_FALSE(h.car->useFuelConsumption);
    EXPECT_TRUE(h.pedals[0]->slowStart);
    EXPECT_FALSE(shown("TimerObj"));
    h.runTo(7.45);
    EXPECT_TRUE(shown("AdLoading"));
    h.runTo(7.55);
    EXPECT_FALSE(shown("AdLoading"));
    EXPECT_FALSE(shown("FulePanel"));
    EXPECT_FALSE(paused());
    EXPECT_FLOAT_EQ(h.timer->timeValue, 0);
}

TEST_F(FuelTimerTest, RestartReloadsFiveRealSecondsAfterTheButtonWhilePaused) {
    driveDry();
    h.mark();
    h.timer->OnClickRestartBtn();
    EXPECT_TRUE(shown("AdLoading"));
    h.runTo(4.95);
    EXPECT_TRUE(paused());
    EXPECT_EQ(h.world.find("Reloaded"), nullptr);
    h.runTo(5.05);
    EXPECT_FALSE(paused());
    // The pause is lifted first, and the new scene is there one frame later.
    h.frames(1);
    EXPECT_EQ(h.world.activeSceneName(), "Gameplay");
    EXPECT_NE(h.world.find("Reloaded"), nullptr);
}

TEST_F(FuelTimerTest, RefillsWhileOnFootHaveNoTankToFill) {
    // The car is removed before the timer object is activated, so both its start-up and the button
    // must cope with an empty reference.
    h.level->CurrentPlayerCar = {};
    h.object("FuelTimer").setActive(true);
    h.timer->OnClickRemainingFuleBtn();  // no car: the fuel stop is skipped, the dialog still opens
    EXPECT_TRUE(shown("FulePanel/Remaining"));
}

TEST_F(FuelTimerTest, SmallSwitches) {
    TimerForAD& timer = *h.timer;
    timer.RewardbtnShow(true);
    EXPECT_TRUE(shown("FulePanel"));
    timer.RewardbtnShow(false);
    EXPECT_FALSE(shown("FulePanel"));

    timer.LowFule(false);
    EXPECT_FALSE(timer.FuleImage->enabled());
    timer.LowFule(true);
    EXPECT_TRUE(timer.FuleImage->enabled());

    timer.ActiveAlarmSyste(true);
    EXPECT_TRUE(timer.AlarmBtn->interactable && timer.Alarm_Anim->enabled() && timer.AlarmSound->enabled());
    timer.ActiveAlarmSyste(false);
    EXPECT_FALSE(timer.AlarmBtn->interactable || timer.Alarm_Anim->enabled() || timer.AlarmSound->enabled());

    // Both starting values lie above 60, so a reset that wrote only the maximum could not leave
    // the gauge at 0.
    timer.FuleSliderGameplay->setMaxValue(200);
    timer.FuleSliderGameplay->setValue(150);
    timer.ResetSliderValue(60);
    EXPECT_FLOAT_EQ(timer.FuleSliderGameplay->value(), 0);
    EXPECT_FLOAT_EQ(timer.FuleSliderGameplay->maxValue(), 60);

    // The display and its flag are set first, so that the resume call has something to clear.
    h.object("TimerObj").setActive(true);
    timer.ActvierTimerCheck = true;
    timer.OnResumeTimer(false);
    EXPECT_FALSE(timer.StopTimer);
    EXPECT_FALSE(shown("TimerObj"));
    EXPECT_FALSE(timer.ActvierTimerCheck);
}

TEST_F(FuelTimerTest, DisplayTimeRoundsToWholeSecondsWithTwoDigitsAtLeast) {
    // The cases cover rounding down (5.4) and up (89.6), an exact half going up to 1, a negative
    // time held at zero, and three digits kept whole for 120.
    for (const auto& [seconds, text] : std::vector<std::pair<float, std::string>>{
             {5.4f, "05"}, {89.6f, "90"}, {0.5f, "01"}, {-3, "00"}, {120, "120"}, {0, "00"}}) {
        h.timer->DisplayTime(seconds);
        EXPECT_EQ(h.timer->TimerText->text, text) << seconds;
    }
}

// The car-sound switch is the player's choice: whichever way the fuel dialog is left (continue after a
// refill, close, skip after the loading overlay), the engine sound comes back only when it is wanted.
TEST(FuelDialogEngineSound, ComesBackOnlyWhenThePlayerWantsIt) {
    struct Button {
        const char* name;
        void (*leave)(FuelTimerWorld&);
    };
    const Button buttons[] = {
        {"continue", [](FuelTimerWorld& h) { h.timer->OnClickRefillFuel(); }},
        {"close", [](FuelTimerWorld& h) { h.timer->OnClickCrossFulePanelBtn(); }},
        {"skip",
         [](FuelTimerWorld& h) {
             h.mark();
             h.timer->SkipFulePanel();
             h.runTo(7.55);  // the overlay is gone and the dialog closed
         }},
    };
    for (const Button& button : buttons) {
        for (bool wanted : {true, false}) {
            // A fresh world for each of the six combinations is needed because the empty-tank
            // dialog opens only once per scene.
            FuelTimerWorld h;
            h.start();
            h.ui->StartTimer();
            h.seconds(120.05);
            ASSERT_TRUE(h.active("FulePanel"));
            ASSERT_FALSE(h.carSound->activeSelf());  // the empty tank silenced it
            h.level->CarSoundCheck = wanted;
            button.leave(h);
            EXPECT_EQ(h.carSound->activeSelf(), wanted) << button.name << ", wanted " << wanted;
            // The music is checked for both values of `wanted`, as the car-sound switch must not
            // affect it.
            EXPECT_TRUE(h.ui->MusicSource->enabled()) << button.name;
        }
    }
}

// The remaining time is on screen while the fuel runs down: each counting frame writes it, a pause
// holds it, and an empty tank shows zero.
TEST(FuelTimeOnScreen, CountsDownWhileDrivingAndHoldsWhilePaused) {
    FuelTimerWorld h;
    h.start();
    h.ui->StartTimer();
    // 109.55 s left rounds to 110, and 0.2 s later 109.35 rounds to 109. The five paused seconds
    // do not count, so after 110.65 s of driving 9.35 s remain, shown as "09".
    h.seconds(10.45);
    EXPECT_EQ(h.timer->TimerText->text, "110");
    h.seconds(0.2);
    EXPECT_EQ(h.timer->TimerText->text, "109");
    h.timer->OnStopTimer(1);
    h.seconds(5);
    EXPECT_EQ(h.timer->TimerText->text, "109");
    h.timer->OnStopTimer(0);
    h.seconds(100);
    EXPECT_EQ(h.timer->TimerText->text, "09");
    h.seconds(10);
    EXPECT_EQ(h.timer->TimerText->text, "00");
}

}  // namespace
