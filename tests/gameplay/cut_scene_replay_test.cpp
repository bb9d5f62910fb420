// A skipped cut-scene played again: the skip hurries only the playback it skipped, so the same
// timeline shown again runs at its own pace for the whole time its sequence holds the controls.
// Time runs in frames of 0.01 s.
#include <gtest/gtest.h>

#include "gameplay/on_disable_delay_playable_director.hpp"
#include "tests/gameplay/fixture.hpp"

namespace {

using gameplaytest::LevelWorld;

// The whole skip sequence: 1.1 s + 0.4 s + 1 s + 0.6 s + 1 s, and a little more.
constexpr int kSkipFrames = 420;

TEST(CutSceneReplay, AMidLevelCutSceneShownAgainAfterASkipPlaysAtItsOwnPace) {
    LevelWorld w;
    for (Level& l : w.controller().GameModes[0].GameLevels) l.IsAvailStartCutCam = false;
    w.startLevel();
    w.dismissObjective();
    GamePlayHandler& c = w.controller();
    c.ShowMidLevelCutCam();
    w.frames(50);
    c.OnClickSkipBtn();
    w.frames(kSkipFrames);
    ASSERT_FALSE(w.midCut->object().activeSelf());

    c.ShowMidLevelCutCam();  // the same 3 s timeline again
    EXPECT_EQ(w.midCut->speed, 1);
    w.frames(150);
    EXPECT_TRUE(w.midCut->isPlaying());
    EXPECT_NEAR(w.midCut->time(), 1.5f, 0.02f);
    w.frames(149);
    EXPECT_TRUE(w.midCut->isPlaying());  // still showing while the sequence still waits
    w.frames(1);
    EXPECT_FALSE(w.midCut->object().activeSelf());
    EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

TEST(CutSceneReplay, AHeldCarCutSceneSwitchedOnAgainAfterASkipPlaysAtItsOwnPace) {
    LevelWorld w;
    for (Level& l : w.controller().GameModes[0].GameLevels) l.IsAvailStartCutCam = false;
    w.startLevel();
    w.dismissObjective();
    w.controller().CarEnterpoint = w.door;
    w.controller().playerEnter();
    w.seconds(3);

    engine::SceneObject& host = w.world.createObject("SceneCut");
    host.setActive(false);
    auto& director = host.addComponent<OnDisableDelayPlayableDirector>();
    engine::SceneObject& cutObject = w.world.createObject("SceneCutTimeline");
    cutObject.setActive(false);
    engine::TimelinePlayer& cut = cutObject.addComponent<engine::TimelinePlayer>();
    cut.duration = 8;
    director.CutCam = &cut;

    host.setActive(true);
    w.frames(100);
    w.controller().OnClickSkipBtn();
    w.frames(800);  // the skip and the director's own sequence are both over
    ASSERT_FALSE(cut.object().activeSelf());

    host.setActive(false);
    host.setActive(true);  // switched on again
    EXPECT_EQ(cut.speed, 1);
    w.frames(500);  // the director's sequence switches it off at 6 s
    EXPECT_TRUE(cut.isPlaying());
    EXPECT_NEAR(cut.time(), 5, 0.02f);
    EXPECT_TRUE(w.errors().empty()) << w.errors().front();
}

}  // namespace
