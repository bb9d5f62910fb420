// Cut-scenes: the start, mid-level and end sequences of the level controller, the skip and the
// rewarded skip. Time runs in frames of 0.01 s; frame counts mark the exact moments.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/gameplay/fixture.hpp"

namespace {

using gameplaytest::LevelWorld;

// Runs the start, mid-level and end cut-scenes of the level controller frame by frame and checks
// the state one frame before and on the frame where something must change. Frame counts add up
// within a test, so w.frames(149), w.frames(1), w.frames(499) and w.frames(1) end at 6.5 s. Most
// tests start from Started, which leaves the start sequence already counting. Which controls were
// handed out is read from the log and from isCurrentCarControls. The log keeps its lines for the
// whole test, so a line that is absent has not been written at any earlier moment either.
int count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

// Compares the whole text of a line, so a longer line that merely holds the text is not counted.
// With a count a test can prove that a hand-out came exactly once, which contains() cannot show.
int lines(const engine::CaptureSink& log, const std::string& text) {
    int n = 0;
    for (const engine::LogLine& line : log.lines()) n += line.text == text;
    return n;
}

// A level started, its fuel timer running, the objective dismissed at time 0 of the test. With the
// level's start cut-scene that is when the start sequence begins.
struct Started : LevelWorld {
    // The start mode is written to every level of the first game mode before startLevel, so it
    // holds whatever index is chosen. The fuel timer is started by hand because many tests check
    // that a sequence pauses and resumes it.
    explicit Started(int index = 0, int startMode = ControlMode::OnFoot) {
        for (Level& l : controller().GameModes[0].GameLevels) l.ActiveControllerStartIndex = startMode;
        startLevel(0, index);
        ui->StartTimer();
        dismissObjective();
    }
};

// The log text that marks the vehicle hand-out at the end of a start sequence. lines() compares it
// whole, so it must equal the logged line character for character. The vehicle controls given by a
// skip do not write it, so their tests look at isCurrentCarControls instead.
constexpr const char* kVehicleHandOut = "ddddddddddddddddddddddddddddddd";

// The sequence waits 1.5 s (150 frames) and then shows the 5 s timeline, so it ends at frame 650.
// Each edge is checked from both sides, at 149 and 150 and again at 649 and 650, which pins the
// moment to one frame.
TEST(StartCutScene, PlaysAfterOneAndAHalfSecondsThenGivesTheOnFootControls) {
    Started w;
    GamePlayHandler& c = w.controller();
    EXPECT_TRUE(c.CheckSkipBtn);
    EXPECT_TRUE(c.ActiveControlsVeh);
    EXPECT_TRUE(c.CurrentCutCamFuntion.has_value());
    w.frames(149);
    EXPECT_FALSE(w.startCut->object().activeSelf());
    w.frames(1);
    EXPECT_TRUE(w.startCut->object().activeSelf());
    EXPECT_TRUE(w.ui->SkipBtn->activeSelf());
    EXPECT_EQ(c.CutCamObject.get(), w.startCut);
    EXPECT_EQ(c.StartcurrentTimeline.get(), w.startCut);
    EXPECT_FLOAT_EQ(c.CutCamLength, 5);
    w.frames(499);
    EXPECT_TRUE(w.startCut->object().activeSelf());
    EXPECT_FALSE(w.log->contains("UIP_Top C"));
    w.frames(1);
    EXPECT_FALSE(w.startCut->object().activeSelf());
    EXPECT_FALSE(w.ui->SkipBtn->activeSelf());
    EXPECT_TRUE(w.log->contains("UIP_Top C"));  // the on-foot controls
    EXPECT_FALSE(w.log->contains(kVehicleHandOut));
    EXPECT_TRUE(c.ActiveControlsVeh);  // left for the on-foot hand-out to ignore
    EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

TEST(StartCutScene, InTheCarItEndsWithTheVehicleControls) {
    Started w(0, ControlMode::PlayerCar);
    w.frames(649);
    EXPECT_FALSE(w.log->contains(kVehicleHandOut));
    // The pause is forced one frame before the end, so a running timer on the next frame proves
    // that the sequence itself resumed it.
    w.timer->StopTimer = true;
    w.frames(1);
    EXPECT_EQ(lines(*w.log, kVehicleHandOut), 1);
    // The vehicle hand-out uses up the flag, unlike the on-foot one, which leaves it set.
    EXPECT_FALSE(w.controller().ActiveControlsVeh);
    EXPECT_FALSE(w.timer->StopTimer);  // resumed
    EXPECT_TRUE(w.ui->isCurrentCarControls);
}

// The first run is over at frame 650, before the second request at 700. The 200 frames that follow
// outlast the 1.5 s wait, so a second showing would be visible. The count of one also rules out
// controls being handed out again at once, as happens on a level without a start cut-scene.
TEST(StartCutScene, PlaysOncePerScene) {
    Started w;
    w.frames(700);
    w.controller().ShowStartCutCam();
    w.frames(200);
    EXPECT_FALSE(w.startCut->object().activeSelf());
    EXPECT_EQ(lines(*w.log, "UIP_Top C"), 1);
}

// No frames are run after the objective is dismissed, so the controls must come within that call
// and not after the 1.5 s wait.
TEST(StartCutScene, WithoutOneTheControlsComeAtOnce) {
    LevelWorld w;
    for (Level& l : w.controller().GameModes[0].GameLevels) l.IsAvailStartCutCam = false;
    w.startLevel();
    w.dismissObjective();
    EXPECT_TRUE(w.log->contains("UIP_Top C"));
    EXPECT_FALSE(w.controller().ActiveControlsTPS);
}

// Two sequences overlap here. The skip is pressed at 2 s and runs on its own clock: fast playback
// after 1.1 s, timeline off after 1.5 s, vehicle controls after 2.5 s, fade off after 3.1 s. The
// start sequence keeps its own timing underneath and still ends at 6.5 s, where its on-foot
// controls replace the vehicle ones.
TEST(Skip, StartCutSceneSkippedOnFootGivesVehicleThenOnFootControls) {
    Started w;
    GamePlayHandler& c = w.controller();
    w.frames(200);
    c.OnClickSkipBtn();
    EXPECT_TRUE(w.fadeSystem->activeSelf());
    w.frames(110);  // 3.1 s: the rest of the timeline plays fast
    EXPECT_TRUE(w.timer->StopTimer);
    EXPECT_EQ(w.startCut->speed, 100);
    EXPECT_TRUE(w.startCut->object().activeSelf());
    w.frames(40);  // 3.5 s
    EXPECT_FALSE(w.startCut->object().activeSelf());
    w.frames(99);
    EXPECT_FALSE(w.ui->isCurrentCarControls);
    w.frames(1);  // 4.5 s: the skip hands out the vehicle controls
    EXPECT_FALSE(w.ui->SkipBtn->activeSelf());
    // The skip clears the record of the running cut-scene and its length, although the start
    // sequence it belonged to is still waiting for its end.
    EXPECT_FALSE(c.CurrentCutCamFuntion.has_value());
    EXPECT_EQ(c.CutCamLength, 0);
    EXPECT_FALSE(c.ActiveControlsVeh);
    EXPECT_TRUE(w.ui->isCurrentCarControls);
    EXPECT_FALSE(w.timer->StopTimer);
    EXPECT_FLOAT_EQ(w.ui->MusicSource->volume(), 0.45f);
    EXPECT_TRUE(w.carSound->activeSelf());
    w.frames(60);  // 5.1 s
    EXPECT_FALSE(w.fadeSystem->activeSelf());
    // The start sequence was not stopped by the skip: at 6.5 s it gives the on-foot controls.
    w.frames(139);
    EXPECT_TRUE(w.ui->isCurrentCarControls);
    w.frames(1);
    EXPECT_FALSE(w.ui->isCurrentCarControls);
    EXPECT_FALSE(w.log->contains(kVehicleHandOut));
    EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

// The panel starts at 0.2 so that its growth can be seen. The skip reaches its hand-out after 250
// frames and 70 more let the panel finish. That is 5.2 s into the test, before the start sequence
// gives its own controls at 6.5 s, so the growth comes from the skip.
TEST(Skip, InLevelThreeTheOnFootPanelGrowsInsteadOfTheVehicleControls) {
    Started w(3);
    w.tpsPanel->transform().setLocalScale({0.2f, 0.2f, 0.2f});
    w.frames(200);
    w.controller().OnClickSkipBtn();
    w.frames(250 + 70);
    EXPECT_FALSE(w.ui->isCurrentCarControls);
    EXPECT_NEAR(w.scaleOf(w.tpsPanel), 1, 1e-4);
}

// The door appears 1.5 s after the skip is pressed and goes when the skip sequence ends, 2.6 s
// later: 150 + 260 = 410 frames in all.
TEST(Skip, LevelEightShowsTheVanDoorForAboutTwoAndAHalfSeconds) {
    Started w(8);
    w.frames(200);
    w.controller().OnClickSkipBtn();
    w.frames(149);
    EXPECT_FALSE(w.vanDoor->object().activeSelf());
    w.frames(1);  // skip step 3
    EXPECT_TRUE(w.vanDoor->object().activeSelf());
    w.frames(259);
    EXPECT_TRUE(w.vanDoor->object().activeSelf());
    w.frames(1);  // 1 s + 0.6 s + 1 s later
    EXPECT_FALSE(w.vanDoor->object().activeSelf());
}

TEST(Skip, WithoutAVehicleHandOutAPetrolSkipGivesTheCarBack) {
    Started w;
    GamePlayHandler& c = w.controller();
    w.frames(700);  // the start cut-scene is over
    // With this flag clear the skip has no vehicle controls to hand out, which leads it to the
    // petrol case. The car is first moved to x = 60, so finding it at x = 10 shows that it was
    // brought back.
    c.ActiveControlsVeh = false;
    c.PetralFilling = true;
    w.playerCar->transform().setPosition({60, 0, 60});
    c.OnClickSkipBtn();
    w.frames(250);
    EXPECT_FALSE(c.PetralFilling);
    EXPECT_EQ(c.CurrentPlayerCar.get(), w.playerCar);
    EXPECT_NEAR(w.playerCar->transform().position().x, 10, 1e-4);
    EXPECT_FALSE(w.timer->StopTimer);
}

// The length counted is the duration less 6 s, here 10 - 6 = 4, so the level completes at 1.5 + 4
// = 5.5 s. The picture goes off 3 s after that, at 8.5 s, before the whole 10 s have played.
TEST(EndCutScene, LevelCompleteComesSixSecondsBeforeTheTimelineEnds) {
    LevelWorld w;
    w.startLevel();
    GamePlayHandler& c = w.controller();
    c.LevelEndCutCam();
    EXPECT_TRUE(c.LevelCompleteSkipReward);
    EXPECT_TRUE(w.timer->StopTimer);
    w.frames(150);
    EXPECT_TRUE(w.endCut->object().activeSelf());
    EXPECT_TRUE(w.ui->SkipBtn->activeSelf());
    EXPECT_FLOAT_EQ(c.CutCamLength, 4);
    w.frames(399);
    EXPECT_FALSE(w.ui->IsLevelCompleted);
    w.frames(1);  // 5.5 s
    EXPECT_TRUE(w.ui->IsLevelCompleted);
    w.frames(299);
    EXPECT_TRUE(w.endCut->object().activeSelf());
    w.frames(1);  // 8.5 s
    EXPECT_FALSE(w.endCut->object().activeSelf());
    EXPECT_FALSE(w.ui->SkipBtn->activeSelf());
}

// A 4 s timeline gives 4 - 6 = -2. A wait of negative length still takes one frame, so the level
// is not yet complete on the frame that shows the timeline but is on the next.
TEST(EndCutScene, ShorterThanSixSecondsTheLevelCompleteFollowsAfterOneFrame) {
    LevelWorld w;
    w.endCut->duration = 4;
    w.startLevel();
    w.controller().LevelEndCutCam();
    w.frames(150);
    EXPECT_TRUE(w.endCut->object().activeSelf());
    EXPECT_FLOAT_EQ(w.controller().CutCamLength, -2);
    EXPECT_FALSE(w.ui->IsLevelCompleted);
    w.frames(1);
    EXPECT_TRUE(w.ui->IsLevelCompleted);
}

TEST(EndCutScene, WithoutOneTheLevelCompletesAtOnce) {
    LevelWorld w;
    w.record().IsAvailEndCutCam = false;
    w.startLevel();
    w.controller().LevelEndCutCam();
    EXPECT_TRUE(w.ui->IsLevelCompleted);
    EXPECT_FALSE(w.controller().LevelCompleteSkipReward);
    EXPECT_FALSE(w.endCut->object().activeSelf());
}

// IsLevelCompleted stays true whether or not the second request is obeyed, so it cannot tell the
// two apart. The number of level-complete sounds can: a second completion would play the clip
// again.
TEST(EndCutScene, SkippedItShowsTheLevelCompleteEarlyAndTheSecondRequestIsIgnored) {
    LevelWorld w;
    w.startLevel();
    w.controller().LevelEndCutCam();
    w.frames(200);
    w.controller().OnClickSkipBtn();
    w.frames(149);
    EXPECT_FALSE(w.ui->IsLevelCompleted);
    w.frames(1);  // 3.5 s: skip step 3
    EXPECT_TRUE(w.ui->IsLevelCompleted);
    EXPECT_FALSE(w.endCut->object().activeSelf());
    w.frames(700);  // the end sequence asks again at 5.5 s
    EXPECT_EQ(count(hudtest::oneShotNames(*w.ui->SoundSource), "LevelCompleteClip"), 1);
    EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

// Unlike the start and end sequences there is no 1.5 s wait: the timeline is on as soon as the
// call returns and lasts its own 3 s. The start sequence is run to its end first, so it cannot
// touch the timer or the skip button meanwhile.
TEST(MidLevelCutScene, PlaysTheIndexedTimelineWithTheTimerPaused) {
    Started w;
    w.frames(700);
    GamePlayHandler& c = w.controller();
    c.ShowMidLevelCutCam();
    EXPECT_TRUE(w.timer->StopTimer);
    EXPECT_TRUE(c.CheckSkipBtn);
    EXPECT_TRUE(w.midCut->object().activeSelf());
    EXPECT_EQ(c.CutCamObject.get(), w.midCut);
    EXPECT_TRUE(w.ui->SkipBtn->activeSelf());
    w.frames(299);
    EXPECT_TRUE(w.midCut->object().activeSelf());
    w.frames(1);
    EXPECT_FALSE(w.midCut->object().activeSelf());
    EXPECT_FALSE(w.ui->SkipBtn->activeSelf());
    EXPECT_FALSE(w.timer->StopTimer);
}

// The array holds one timeline, so 1 is the first index outside it and 2 lies further out. The
// flag is set beforehand so that clearing it can be seen.
TEST(MidLevelCutScene, IndexAtOrPastTheArrayOnlyClearsTheSkipFlag) {
    for (int index : {1, 2}) {
        Started w;
        w.frames(700);
        GamePlayHandler& c = w.controller();
        c.currentCutCamIndex = index;
        c.CheckSkipBtn = true;
        c.ShowMidLevelCutCam();
        EXPECT_FALSE(c.CheckSkipBtn);
        EXPECT_FALSE(w.timer->StopTimer);
        EXPECT_FALSE(w.midCut->object().activeSelf());
        EXPECT_TRUE(w.errors().empty());
    }
}

// The click freezes the picture and begins a 6 s wait for the advertisement. After 1 s no reward
// is pending yet, and after 6 s it can be earned. By then the test is at 8 s and the start
// sequence has ended at 6.5 s, yet the reward still starts the skip.
TEST(RewardedSkip, TheEarnedRewardIsTheSkip) {
    Started w;
    hudtest::FakeAdManager& ads = w.withAdManager();
    GamePlayHandler& c = w.controller();
    w.frames(200);
    c.OnClickWatchVideoSkipCutCamReward();
    EXPECT_TRUE(w.timer->StopTimer);
    EXPECT_EQ(w.startCut->state(), engine::PlayState::Paused);
    EXPECT_EQ(ads.loads, 1);
    EXPECT_FLOAT_EQ(c.Timer_xXx, 6);
    w.frames(100);
    EXPECT_FALSE(ads.pendingReward);
    w.frames(500);
    ASSERT_TRUE(ads.earn());
    EXPECT_TRUE(w.fadeSystem->activeSelf());
    EXPECT_TRUE(c.CheckSkipBtn);
}

// Pausing the timeline does not pause the start sequence, which counts its own time: 200 + 300 +
// 150 = 650 frames, the usual end. The last 200 frames pass the 6 s wait, so the advertisement has
// been shown by then, and without a reward no fade begins.
TEST(RewardedSkip, WithoutTheRewardThePictureStaysFrozenUntilItsSequenceEnds) {
    Started w;
    hudtest::FakeAdManager& ads = w.withAdManager();
    w.frames(200);
    w.controller().OnClickWatchVideoSkipCutCamReward();
    w.frames(300);
    EXPECT_EQ(w.startCut->state(), engine::PlayState::Paused);
    EXPECT_TRUE(w.startCut->object().activeSelf());
    w.frames(150);  // 6.5 s: the start sequence ends as without a skip
    EXPECT_FALSE(w.startCut->object().activeSelf());
    EXPECT_TRUE(w.log->contains("UIP_Top C"));
    w.frames(200);
    EXPECT_TRUE(ads.pendingReward);  // shown, never earned
    EXPECT_FALSE(w.fadeSystem->activeSelf());
}

TEST(RewardedSkip, MediationNetworkWaitsATenthOfASecondAndLoadsNothingHere) {
    Started w;
    hudtest::FakeAdManager& ads = w.withAdManager(true);
    w.controller().OnClickWatchVideoSkipCutCamReward();
    EXPECT_FLOAT_EQ(w.controller().Timer_xXx, 0.1f);
    // Twice the 0.1 s wait, so its end has surely been passed when the counters are read.
    w.frames(20);
    EXPECT_EQ(ads.loads, 0);
    EXPECT_FALSE(ads.pendingReward);  // the mediation manager serves it; there is none here
}

}  // namespace
