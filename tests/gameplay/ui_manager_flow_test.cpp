// HUD flow: pause and navigation, the fuel-timer start, the level-complete sequence with its reward
// counting, level unlock and analytics event, and the double reward.
#include <gtest/gtest.h>

#include <climits>

#include "core/preference_keys.hpp"
#include "tests/gameplay/hud_fixture.hpp"

namespace {

using hudtest::HudWorld;
using hudtest::oneShotNames;

// The scenes the HUD's buttons load; each leaves a marker object named after itself.
void addScenes(engine::World& world) {
    // The braces evaluate left to right, so MainMenu gets index 1 and Gameplay index 2.
    int index = 1;
    for (const char* name : {"MainMenu", "Gameplay"})
        world.scenes().add({name, index++, [name] {
                                // Both lambdas copy the name pointer. It points at a string
                                // literal, so it is still valid when a scene load runs the inner
                                // lambda after addScenes has returned.
                                return [name](engine::World& w) { w.createObject(std::string("Loaded") + name); };
                            }});
}

// Base for the tests that need a HUD already running with its target scenes registered. Each test
// gets its own world, with the fade over before its first line.
class HudFlowTest : public ::testing::Test {
protected:
    HudFlowTest() {
        addScenes(h.world);
        h.start();
        h.seconds(3);  // past the level-start fade
    }
    // Reads the stored balance, not the HUD's TotalReward, so a test can tell a saved reward from
    // one that is merely shown. A missing key counts as 0.
    int coins() { return h.world.prefs().getInt(PrefKeys::TotalCoins, 0); }
    HudWorld h;
};

TEST_F(HudFlowTest, PauseStopsTheGameAndResumeBringsItBack) {
    h.ui->StartTimer();
    h.seconds(1);
    // Switched on first, so that finding it off below proves the pause did it.
    h.object("AdLoading").setActive(true);
    h.ui->OnClickShowPausePanel();
    EXPECT_FALSE(h.active("AdLoading"));
    EXPECT_TRUE(h.timer->StopTimer);
    EXPECT_EQ(h.ui->MusicSource->clip(), h.ui->PauseClip);
    EXPECT_TRUE(h.ui->MusicSource->isPlaying());
    EXPECT_FALSE(h.carSound->activeSelf());
    EXPECT_TRUE(h.active("PausePanel"));
    EXPECT_FLOAT_EQ(h.world.time().timeScale, 0);
    // Sampled after the pause. Two more simulated seconds must leave exactly this value.
    const float left = h.timer->timeValue;
    h.seconds(2);
    EXPECT_FLOAT_EQ(h.timer->timeValue, left);

    h.ui->OnClickResumeGame();
    EXPECT_FALSE(h.timer->StopTimer);
    EXPECT_TRUE(h.carSound->activeSelf());
    EXPECT_EQ(h.ui->MusicSource->clip(), h.ui->GameplayMusic);
    EXPECT_FALSE(h.active("PausePanel"));
    EXPECT_FLOAT_EQ(h.world.time().timeScale, 1);
    h.seconds(1);
    // One second of play must burn close to a full second of fuel time; the 0.1 is slack for frame
    // steps.
    EXPECT_LT(h.timer->timeValue, left - 0.9f);
}

TEST_F(HudFlowTest, ResumeKeepsTheEngineSoundOffWhenThePlayerSwitchedItOff) {
    // The pause silences the car in either case, so the resume has to look at this flag before it
    // switches the sound on again.
    h.level->CarSoundCheck = false;
    h.ui->OnClickShowPausePanel();
    h.ui->OnClickResumeGame();
    EXPECT_FALSE(h.carSound->activeSelf());
}

TEST_F(HudFlowTest, TheFuelTimerStartsOnlyOnce) {
    EXPECT_FALSE(h.object("FuelTimer").activeSelf());
    h.ui->StartTimer();
    EXPECT_TRUE(h.object("FuelTimer").activeSelf());
    EXPECT_FALSE(h.timer->StopTimer);
    EXPECT_TRUE(h.ui->TimerStartOneTime);
    // An argument of 1 stops the timer and 0 releases it. The StartTimer in between finds
    // TimerStartOneTime already set and must not release a stopped timer.
    h.ui->OnStopTimer(1);
    h.ui->StartTimer();
    EXPECT_TRUE(h.timer->StopTimer);
    h.ui->OnStopTimer(0);
    EXPECT_FALSE(h.timer->StopTimer);
}

TEST_F(HudFlowTest, HomeFromThePauseKeepsTheLevelAndRestoresTime) {
    GameManager& progress = h.withProgressStore();
    // IsLevelCompleted is still false here, so going home must leave this number alone.
    progress.CurrentLevel = 4;
    h.ui->OnClickShowPausePanel();
    h.ui->OnClickHomeBtn();
    EXPECT_FLOAT_EQ(h.world.time().timeScale, 1);
    EXPECT_EQ(progress.CurrentLevel, 4);
    // The load gets one frame to take effect before the active scene is checked.
    h.frames(1);
    EXPECT_EQ(h.world.activeSceneName(), "MainMenu");
    EXPECT_NE(h.world.find("LoadedMainMenu"), nullptr);
}

TEST_F(HudFlowTest, RestartFromThePauseReloadsTheSameLevel) {
    GameManager& progress = h.withProgressStore();
    progress.CurrentLevel = 4;
    h.ui->IsLevelCompleted = true;  // even then a restart plays the same level
    h.ui->OnClickShowPausePanel();
    h.ui->onRestrat();
    EXPECT_FLOAT_EQ(h.world.time().timeScale, 1);
    h.frames(1);
    EXPECT_EQ(h.world.activeSceneName(), "Gameplay");
    EXPECT_EQ(progress.CurrentLevel, 4);
}

// The step wraps after level 9: 8 goes to 9, while 9 and the out-of-range 12 both go to 0. Without
// completion even 9 stays 9.
TEST(HudNavigation, NextAndHomeAdvanceTheLevelOnlyAfterCompletion) {
    struct Case {
        bool completed;
        int level, after;
    };
    // Runs the six cases once per button. Each run builds a fresh world, because the press changes
    // the level and loads a scene.
    for (const bool next : {true, false})
        for (const Case c : {Case{true, 3, 4}, Case{true, 8, 9}, Case{true, 9, 0}, Case{true, 12, 0}, Case{false, 3, 3},
                             Case{false, 9, 9}}) {
            HudWorld h;
            addScenes(h.world);
            h.start();
            GameManager& progress = h.withProgressStore();
            progress.CurrentLevel = c.level;
            h.ui->IsLevelCompleted = c.completed;
            if (next)
                h.ui->OnClickNextBtn();
            else
                h.ui->OnClickHomeBtn();
            EXPECT_EQ(progress.CurrentLevel, c.after) << (next ? "next " : "home ") << c.level;
            h.frames(1);
            EXPECT_EQ(h.world.activeSceneName(), next ? "Gameplay" : "MainMenu");
        }
}

TEST(HudNavigation, WithoutTheProgressStoreTheLevelStepChangesNothing) {
    HudWorld h;
    h.start();
    h.ui->IsLevelCompleted = true;
    h.ui->TempLevelUp();  // no progress store: nothing to advance, nothing thrown
    // The call must not create a store as a side effect either.
    EXPECT_FALSE(GameManager::instance);
}

// Every change of a text, frame by frame: (frame, text).
using Changes = std::vector<std::pair<std::uint64_t, std::string>>;

// A level about to be finished: 100 coins stored, level 3 played and also the highest unlocked.
// Completion should then leave 150 coins and level 4 unlocked. The HUD was already started by the
// base constructor.
class LevelCompleteTest : public HudFlowTest {
protected:
    LevelCompleteTest() {
        h.world.prefs().setInt(PrefKeys::TotalCoins, 100);
        GameManager& progress = h.withProgressStore();
        progress.CurrentLevel = 3;
        // Equal to CurrentLevel on purpose: finishing a level below the highest unlocked one
        // unlocks nothing.
        progress.setCurrentLevelSelection(3);
        // The analytics event needs both this flag on the ad manager and the progress store; the
        // tests further down drop one or the other and expect no event.
        h.withAdManager().Check_Firebase = true;
        // Placeholders that no count can produce, so the first text the count writes shows up as a
        // change.
        h.ui->LevelRewardText->setText("(reward)");
        h.ui->TotalScoreText->setText("(total)");
        h.ui->StartTimer();
        h.tpsPanel->setActive(true);
    }
    // Shows the panel (3 s after the call) and stops at the frame it appears.
    void completeToPanel() {
        // Steps one frame at a time, so panelFrame is the exact frame on which the panel became
        // active. The reward timing is measured from it.
        h.ui->ShowLevelComplete();
        while (!h.active("LevelCompletePanel")) h.frames(1);
        panelFrame = h.world.time().frameCount;
    }
    std::uint64_t panelFrame = 0;
};

TEST_F(LevelCompleteTest, TheSequenceStartsAtOnceAndShowsThePanelAfterThreeSeconds) {
    // The runTo times below count from this mark, so 0.6, 2.95 and 3.05 are offsets from the call
    // and do not add up.
    h.mark();
    h.ui->ShowLevelComplete();
    EXPECT_TRUE(h.ui->IsLevelCompleted);
    EXPECT_TRUE(h.timer->StopTimer);
    EXPECT_TRUE(h.active("LevelCompleteAdInter"));
    EXPECT_FALSE(h.carSound->activeSelf());
    h.runTo(0.6);
    EXPECT_FLOAT_EQ(h.scaleOf(h.tpsPanel), 0.5f);  // the on-foot controls shrink to half size
    // Just short of 3 s: the panel is hidden, the reward is not yet paid, and the music is below
    // 0.05.
    h.runTo(2.95);
    EXPECT_FALSE(h.active("LevelCompletePanel"));
    EXPECT_EQ(coins(), 100);
    EXPECT_LT(h.ui->MusicSource->volume(), 0.3f - 0.25f);  // fading down
    h.runTo(3.05);
    EXPECT_TRUE(h.active("LevelCompletePanel"));
    EXPECT_FALSE(h.active("WalkingPeople"));
    // 100 stored plus the level reward of 50.
    EXPECT_EQ(coins(), 150);
    EXPECT_EQ(h.ui->TotalReward, 150);
    EXPECT_EQ(h.ui->MusicSource->clip(), h.ui->PauseClip);
    EXPECT_EQ(h.progress->CurrentLevelSelection(), 4);
    // The event carries the level just finished, 3, not the newly unlocked 4.
    EXPECT_EQ(h.world.analytics().events(), (std::vector<std::string>{"LevelCompleted_3"}));
    EXPECT_FALSE(h.object("Environment").activeSelf());  // the level controller switched the level off
    EXPECT_FALSE(h.object("LevelRoot").activeSelf());

    const auto& shots = h.ui->SoundSource->oneShots();
    // Fatal on mismatch, because the next line indexes both entries.
    ASSERT_EQ(oneShotNames(*h.ui->SoundSource), (std::vector<std::string>{"LevelCompleteClip", "LevelCompleteClip2"}));
    EXPECT_NEAR(shots[1].realTime - shots[0].realTime, 1.0, 0.015);
    h.seconds(6);
    EXPECT_NEAR(h.ui->MusicSource->volume(), 0.45f, 0.003f);  // ramped back up
}

TEST_F(LevelCompleteTest, ASecondCallDoesNothing) {
    h.ui->ShowLevelComplete();
    h.seconds(1);
    // Falls inside the 3 s wait of the first call. A second sequence would pay another 50, send a
    // second event and play the two clips again.
    h.ui->ShowLevelComplete();
    h.seconds(8);
    EXPECT_EQ(coins(), 150);
    EXPECT_EQ(h.progress->CurrentLevelSelection(), 4);
    EXPECT_EQ(h.world.analytics().events().size(), 1u);
    EXPECT_EQ(h.ui->SoundSource->oneShots().size(), 2u);
    EXPECT_EQ(h.ui->TotalScoreText->text, "150");
}

TEST_F(LevelCompleteTest, RewardCountsTwentyFortyFiftyThenTheTotalUpToTheExactBalance) {
    completeToPanel();
    Changes reward, total;
    // Starting from the texts at the panel's frame means that only later changes are recorded.
    std::string lastReward = h.ui->LevelRewardText->text, lastTotal = h.ui->TotalScoreText->text;
    for (int i = 0; i < 400; ++i) {
        h.frames(1);
        const std::uint64_t frame = h.world.time().frameCount;
        // The assignment inside the call stores the new text and remembers it for the next
        // comparison in one step.
        if (h.ui->LevelRewardText->text != lastReward)
            reward.emplace_back(frame, lastReward = h.ui->LevelRewardText->text);
        if (h.ui->TotalScoreText->text != lastTotal) total.emplace_back(frame, lastTotal = h.ui->TotalScoreText->text);
    }
    ASSERT_EQ(reward.size(), 3u);
    // Steps of 20 with the last one cut to the target: 20, 40, then 50 instead of 60.
    const std::vector<std::string> rewardTexts{"20", "40", "50"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(reward[i].second, rewardTexts[i]);
        EXPECT_EQ(reward[i].first, reward[0].first + i) << "successive frames";
    }
    // The first step comes 2.6 s after the panel; the tolerance absorbs frame rounding.
    EXPECT_NEAR(static_cast<double>(reward[0].first - panelFrame) * HudWorld::kStep, 2.6, 0.015);

    // The total counts up from zero, not from the earlier balance of 100. Seven full steps reach
    // 140, and the eighth is cut to 150.
    ASSERT_EQ(total.size(), 8u);  // 20, 40, ..., 140, then 150
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(total[i].second, std::to_string(20 * (i + 1)));
    EXPECT_EQ(total.back().second, "150");
    for (std::size_t i = 1; i < total.size(); ++i) EXPECT_EQ(total[i].first, total[i - 1].first + 1);
    // The gap between the last reward step and the first total step: at least 0.1 s, with a little
    // room above for whole frames.
    const double pause = static_cast<double>(total[0].first - reward[2].first) * HudWorld::kStep;
    EXPECT_GE(pause, 0.1);
    EXPECT_LE(pause, 0.13);
    EXPECT_TRUE(h.ui->LevelRewardCheck);
}

TEST(LevelUnlock, OnlyTheHighestUnlockedLevelUnlocksTheNextAndNineUnlocksNothing) {
    struct Case {
        int level, unlockedBefore, unlockedAfter;
    };
    // Level 5 with 5 unlocked opens 6, but replaying 3 with 5 unlocked changes nothing. Level 9 is
    // the ceiling, so 9 stays 9.
    for (const Case c : {Case{8, 8, 9}, Case{9, 9, 9}, Case{3, 5, 5}, Case{5, 5, 6}, Case{0, 0, 1}}) {
        HudWorld h;
        h.start();
        GameManager& progress = h.withProgressStore();
        progress.CurrentLevel = c.level;
        progress.setCurrentLevelSelection(c.unlockedBefore);
        h.ui->ShowLevelComplete();
        // Just past the 3 s panel, by which time the unlock has been written.
        h.seconds(3.1);
        EXPECT_EQ(progress.CurrentLevelSelection(), c.unlockedAfter) << "level " << c.level;
        EXPECT_TRUE(h.world.analytics().events().empty()) << "no ad manager, no analytics";
    }
}

TEST(LevelCompleteAlone, WithoutTheProgressStoreTheStoredBalanceIsCountedAndNothingIsWritten) {
    HudWorld h;
    h.start();
    h.world.prefs().setInt(PrefKeys::TotalCoins, 70);
    // With the flag on, the missing event can only come from the missing progress store.
    h.withAdManager().Check_Firebase = true;
    h.ui->ShowLevelComplete();
    // Covers the 3 s to the panel, the 2.6 s before the count, the 0.1 s between the counts and
    // the few counting frames.
    h.seconds(6);
    EXPECT_EQ(h.world.prefs().getInt(PrefKeys::TotalCoins, 0), 70);
    // The 50 is still counted on screen but is not added to the balance: the total stays 70, not
    // 120.
    EXPECT_EQ(h.ui->TotalReward, 70);
    EXPECT_EQ(h.ui->TotalScoreText->text, "70");
    EXPECT_EQ(h.ui->LevelRewardText->text, "50");
    // Reading with a default of -1 shows that the key was never written.
    EXPECT_EQ(h.world.prefs().getInt(PrefKeys::TotalLevelUnlock, -1), -1);
    EXPECT_TRUE(h.world.analytics().events().empty());
}

TEST(LevelCompleteAlone, NothingToCountLeavesTheTextsAlone) {
    HudWorld h;
    h.start();
    // With no stored coins either, both counts have a target of zero. They must write no text, yet
    // still set LevelRewardCheck at the end.
    h.ui->LevelReward = 0;
    h.ui->LevelRewardText->setText("(reward)");
    h.ui->TotalScoreText->setText("(total)");
    h.ui->ShowLevelComplete();
    h.seconds(7);
    EXPECT_EQ(h.ui->LevelRewardText->text, "(reward)");
    EXPECT_EQ(h.ui->TotalScoreText->text, "(total)");
    EXPECT_TRUE(h.ui->LevelRewardCheck);
}

TEST(LevelCompleteAlone, TheRewardSaturatesAtTheCoinLimit) {
    HudWorld h;
    h.start();
    // Adding 50 would pass the limit by 40, and signed overflow is undefined in C++, so the sum
    // has to stop at INT_MAX. Doubling it afterwards must stop there too.
    h.world.prefs().setInt(PrefKeys::TotalCoins, INT_MAX - 10);
    h.withProgressStore();
    h.ui->SetReward();
    EXPECT_EQ(h.world.prefs().getInt(PrefKeys::TotalCoins, 0), INT_MAX);
    h.ui->DoubleReward();
    EXPECT_EQ(h.ui->TotalReward, INT_MAX);
    EXPECT_EQ(h.world.prefs().getInt(PrefKeys::TotalCoins, 0), INT_MAX);
}

class DoubleRewardTest : public LevelCompleteTest {
protected:
    // The whole level-complete count is over.
    void countedOut() {
        completeToPanel();
        // Enough for the 2.6 s wait, the 0.1 s gap and the eleven counting frames.
        h.seconds(3);
        ASSERT_EQ(h.ui->TotalScoreText->text, "150");
    }
};

TEST_F(DoubleRewardTest, EachVideoDoublesTheWholeBalance) {
    countedOut();
    // The doubling applies to the whole 150, not just to the 50 earned: 150 to 300, then 300 to
    // 600.
    for (const int expected : {300, 600}) {
        // Marked anew in each round, so that 5.95 and 6.05 count from that round's click.
        h.mark();
        h.ui->OnClickWatchVideoDoubleReward();
        EXPECT_FLOAT_EQ(h.ui->Timer_xXx, 6);
        h.runTo(5.95);
        EXPECT_FALSE(h.ads->pendingReward) << "shown 6 s after the load";
        h.runTo(6.05);
        ASSERT_TRUE(h.ads->earn());
        EXPECT_EQ(coins(), expected);
        EXPECT_EQ(h.ui->TotalReward, expected);
        h.seconds(0.5);
        EXPECT_EQ(h.ui->TotalScoreText->text, std::to_string(expected));
    }
    EXPECT_EQ(h.ads->loads, 2);
}

TEST_F(DoubleRewardTest, AVideoNotWatchedToTheEndChangesNothing) {
    countedOut();
    h.ui->OnClickWatchVideoDoubleReward();
    // Past the 6 s wait, so the video has been shown before the reward is dropped.
    h.seconds(7);
    h.ads->pendingReward = nullptr;  // closed early: the manager drops the reward
    h.seconds(1);
    EXPECT_EQ(coins(), 150);
    EXPECT_EQ(h.ui->TotalScoreText->text, "150");
}

TEST_F(DoubleRewardTest, MediationRoutingWithoutItsManagerGrantsNothing) {
    countedOut();
    h.ads->Ads_Googel_Max = true;
    h.ui->OnClickWatchVideoDoubleReward();
    // This route waits 0.1 s instead of 6. The second that follows is ample, and zero loads show
    // that it does not fall back to the other route.
    EXPECT_FLOAT_EQ(h.ui->Timer_xXx, 0.1f);
    h.seconds(1);
    EXPECT_EQ(h.ads->loads, 0);
    EXPECT_FALSE(h.ads->pendingReward);
    EXPECT_EQ(coins(), 150);
}

TEST(DoubleRewardSmall, ASmallDoubledBalanceShowsFiftyAndStoresTheDoubledValue) {
    HudWorld h;
    h.start();
    h.world.prefs().setInt(PrefKeys::TotalCoins, 15);
    h.withProgressStore();
    h.ui->LevelReward = 0;
    h.ui->SetReward();
    h.ui->DoubleReward();
    EXPECT_EQ(h.world.prefs().getInt(PrefKeys::TotalCoins, 0), 30);
    // The shown total has a floor of 50, while the stored balance is the true 2 x 15 = 30.
    // LevelReward is 0 here, so the 50 does not come from it.
    EXPECT_EQ(h.ui->TotalReward, 50);
    EXPECT_TRUE(h.ui->LevelRewardCheck);
    h.seconds(0.3);
    EXPECT_EQ(h.ui->TotalScoreText->text, "50");
}

}  // namespace
