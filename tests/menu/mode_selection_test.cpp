// Mode selection: the unlock texts and their first writing, the locks and the highlight, the grants,
// the unlock waits, choosing a mode and the way back; the level lists.
#include <gtest/gtest.h>

#include "menu/level_selection_handler.hpp"
#include "tests/menu/menu_world.hpp"

namespace {

using menutest::MenuScene;

// A device on which mode selection was opened before, with these unlock texts.
std::function<void(engine::World&)> unlocked(const char* mode0, const char* mode1, const char* mode2) {
    // The closure copies the pointers, not the texts, so the arguments must live until it has run;
    // string literals do. The first key marks mode selection as opened before, which keeps the
    // first-opening step from overwriting the three texts.
    return [=](engine::World& w) {
        w.prefs().setInt("oneTimeModeset", 1);
        w.prefs().setString("unlockModeCHeck0", mode0);
        w.prefs().setString("unlockModeCHeck1", mode1);
        w.prefs().setString("unlockModeCHeck2", mode2);
    };
}

// Opening the panel works in two steps. The texts and the UnlockLevelsCheck flags are ready at
// once, while the locks and highlights on screen follow 0.5 s later, at frame 30. A text never
// written would read "none" through stored().
TEST(ModeSelection, FirstOpeningWritesTheThreeTextsAndHighlightsModeZero) {
    MenuScene w;
    w.withAdManager(true);
    w.press("play");
    EXPECT_EQ(w.pref("oneTimeModeset"), 1);
    EXPECT_EQ(w.stored("unlockModeCHeck0"), "true");
    EXPECT_EQ(w.stored("unlockModeCHeck1"), "false");
    EXPECT_EQ(w.stored("unlockModeCHeck2"), "false");
    EXPECT_EQ(w.menu().UnlockLevelsCheck, (std::deque<bool>{true, false, false}));
    EXPECT_TRUE(w.shown("modePanel"));
    EXPECT_TRUE(w.shown("mainPanel"));  // no panel was current yet, so the main panel stays under it
    EXPECT_EQ(w.world.analytics().events().back(), "Game_ModeSelection");
    w.frames(29);
    EXPECT_TRUE(w.shown("lock0"));  // the refresh comes 0.5 s later
    w.frames(1);
    EXPECT_FALSE(w.shown("lock0"));
    EXPECT_TRUE(w.shown("lock1"));
    EXPECT_TRUE(w.shown("lock2"));
    EXPECT_TRUE(w.shown("hl0"));
    EXPECT_FALSE(w.shown("hl1"));
    EXPECT_FALSE(w.shown("hl2"));
}

// The text " TRUE " counts as unlocked, so spaces around it and letter case are ignored. Mode 2
// becomes current although mode 1 is locked: the highest unlocked mode wins, with no need for an
// unbroken run.
TEST(ModeSelection, HighlightGoesOnTheHighestUnlockedMode) {
    MenuScene w(unlocked("true", "false", " TRUE "));
    w.press("play");
    w.seconds(0.5);
    EXPECT_EQ(w.menu().CurrentMode, 2);
    EXPECT_EQ(w.menu().UnlockLevelsCheck, (std::deque<bool>{true, false, true}));
    EXPECT_TRUE(w.shown("lock1"));
    EXPECT_FALSE(w.shown("lock2"));
    EXPECT_TRUE(w.shown("hl2"));
    EXPECT_FALSE(w.shown("hl0"));
}

// The highlights are hl0 to hl2, so index 3 is one past the end, and the error names the list that
// was too short.
TEST(ModeSelection, ACurrentModeOutsideTheHighlightsIsASceneDataError) {
    MenuScene w(unlocked("false", "false", "false"));
    w.menu().CurrentMode = 3;  // no mode reads unlocked, so the reload leaves it as it is
    // The highlight is switched on by hand so that finding it hidden later proves the refresh
    // cleared it before the lookup failed.
    w.byId("hl0").setActive(true);
    w.press("play");
    w.seconds(0.5);
    ASSERT_EQ(w.errors().size(), 1u);
    EXPECT_NE(w.errors()[0].find("Heighlights"), std::string::npos) << w.errors()[0];
    EXPECT_FALSE(w.shown("hl0"));  // the locks and highlights were refreshed before
}

// Indexvalue picks the mode that a grant goes to. The first grant counts to 1 and leaves the text
// at "false"; the second reaches 2 and unlocks. A third still raises the count to 3 and repeats
// the unlocked message, so the count can pass the two that are needed.
TEST(ModeSelection, TrafficJamModeTakesTwoGrantsAndKeepsCounting) {
    MenuScene w;
    w.press("play");
    w.menu().Indexvalue = 2;
    w.menu().UnlockModesReward();
    EXPECT_EQ(w.text("notificationText"), "To Unlock 'Traffic Jam Mode' you have 1 watch video remaining!");
    EXPECT_EQ(w.pref("UnlockModeThreecheckcount"), 1);
    EXPECT_EQ(w.stored("unlockModeCHeck2"), "false");
    // The wait gives the delayed refresh time to run, so the lock is still there after it and not
    // merely before it.
    w.seconds(1);
    EXPECT_TRUE(w.shown("lock2"));
    w.menu().UnlockModesReward();
    EXPECT_EQ(w.text("notificationText"), "You have Unlocked Traffic Jam Mode!");
    EXPECT_EQ(w.stored("unlockModeCHeck2"), "true");
    EXPECT_TRUE(w.shown("unlockFx"));
    // The lock goes away with the grant itself, while the highlight moves only after the wait
    // below.
    EXPECT_FALSE(w.shown("lock2"));
    w.seconds(1);
    EXPECT_TRUE(w.shown("hl2"));
    w.menu().UnlockModesReward();
    EXPECT_EQ(w.pref("UnlockModeThreecheckcount"), 3);
    EXPECT_EQ(w.text("notificationText"), "You have Unlocked Traffic Jam Mode!");
}

// This mode has its own counter key, and a count of 1 is already enough to unlock it. As with the
// other mode, the lock disappears at once and the highlight follows later.
TEST(ModeSelection, ParkingModeOpensWithOneGrant) {
    MenuScene w;
    w.press("play");
    w.menu().Indexvalue = 1;
    w.menu().UnlockModesReward();
    EXPECT_EQ(w.pref("UnlockModeTwocheckcount"), 1);
    EXPECT_EQ(w.stored("unlockModeCHeck1"), "true");
    EXPECT_EQ(w.text("notificationText"), "You have Unlocked Parking Mode!");
    EXPECT_FALSE(w.shown("lock1"));
    w.seconds(1);
    EXPECT_TRUE(w.shown("hl1"));
    EXPECT_EQ(w.menu().UnlockLevelsCheck, (std::deque<bool>{true, true, false}));
}

// Mode 0 is open from the start, and 3 and -1 lie outside the three modes. In each case the call
// must return without a notification and without touching the texts of modes 1 and 2.
TEST(ModeSelection, AGrantForModeZeroOrAnUnknownModeChangesNoFlag) {
    for (const int mode : {0, 3, -1}) {
        MenuScene w;
        w.press("play");
        w.menu().Indexvalue = mode;
        w.menu().UnlockModesReward();
        EXPECT_FALSE(w.shown("notification")) << mode;
        EXPECT_EQ(w.stored("unlockModeCHeck1"), "false") << mode;
        EXPECT_EQ(w.stored("unlockModeCHeck2"), "false") << mode;
    }
}

// The first request keeps the panel up for 7 s (6.9 s and then 0.1 s) and leaves OnTimeRewadCheck
// set. With that flag set, the next request closes its panel after 1 s, whichever mode it is for.
TEST(ModeSelection, SecondRealTimeUnlockRequestHidesThePanelAfterOneSecond) {
    MenuScene w;
    w.press("play");
    w.world.setTimeScale(0);  // real time: the waits run on while the game is paused
    w.press("unlock2");
    EXPECT_EQ(w.menu().Indexvalue, 2);
    EXPECT_TRUE(w.shown("rewardPanel"));
    w.seconds(6.9);
    EXPECT_TRUE(w.shown("rewardPanel"));
    w.seconds(0.1);
    EXPECT_FALSE(w.shown("rewardPanel"));
    EXPECT_TRUE(w.menu().OnTimeRewadCheck);
    w.press("unlock1");
    EXPECT_EQ(w.menu().Indexvalue, 1);
    EXPECT_TRUE(w.shown("rewardPanel"));
    w.seconds(1);
    EXPECT_FALSE(w.shown("rewardPanel"));
}

// Indexvalue is still 0 after both presses, so the connection is checked before the requested mode
// is stored. A later grant can then not go to a mode whose request was refused.
TEST(ModeSelection, UnlockRequestsWithoutAConnectionShowTheNoInternetPanel) {
    MenuScene w;
    w.press("play");
    w.world.device().overrideReachability(engine::Reachability::NotReachable);
    w.press("unlock2");
    w.press("skipUnlock2");
    EXPECT_TRUE(w.shown("noInternet"));
    EXPECT_FALSE(w.shown("rewardPanel"));
    EXPECT_EQ(w.menu().Indexvalue, 0);
}

// This button belongs to the other unlock path, and here the game clock runs at normal speed. The
// panel stays up equally long, 7 s in all.
TEST(ModeSelection, TimedUnlockRequestRunsTheRewardWait) {
    MenuScene w;
    w.press("play");
    w.press("skipUnlock2");
    EXPECT_EQ(w.menu().Indexvalue, 2);
    EXPECT_TRUE(w.shown("rewardPanel"));
    w.seconds(6.9);
    EXPECT_TRUE(w.shown("rewardPanel"));
    w.seconds(0.1);
    EXPECT_FALSE(w.shown("rewardPanel"));
}

// Mode numbers count from 0 but the list panels from 1, so mode 1 opens "levels2". The choice is
// also written to GameManager, where it can be read outside the menu.
TEST(ModeSelection, ChoosingParkingModeOpensItsListAndBackReturnsToTheModes) {
    MenuScene w;
    w.press("play");
    w.press("mode1");
    EXPECT_EQ(GameManager::instance->CurrentMode, 1);
    EXPECT_EQ(w.menu().currentPanel.get(), &w.byId("levels2"));
    EXPECT_TRUE(w.shown("levels2"));
    EXPECT_FALSE(w.shown("modePanel"));
    w.press("levels2Back");
    EXPECT_TRUE(w.shown("modePanel"));
    EXPECT_FALSE(w.shown("levels2"));
    EXPECT_FALSE(w.shown("levels1"));
}

// Mode 2 has no level list, so choosing it goes straight to a loading screen. The list of mode 0
// has to be left first, because the mode buttons do not react while their panel is hidden.
TEST(ModeSelection, ChoosingModeZeroLogsTheLevelListAndModeTwoShowsTheLoadingScreen) {
    MenuScene w;
    w.withAdManager(true);
    w.press("play");
    w.press("mode0");
    EXPECT_TRUE(w.shown("levels1"));
    EXPECT_EQ(w.world.analytics().events().back(), "Game_LevelSelection");
    w.press("levels1Back");
    w.press("mode2");
    EXPECT_EQ(GameManager::instance->CurrentMode, 2);
    EXPECT_TRUE(w.shown("trafficLoading"));
    EXPECT_FALSE(w.shown("modePanel"));
}

// The two values are the ends of the valid range for ten buttons. With progress 0, level 0 is
// "Selected" and 1 to 9 are "Locked"; with progress 9, levels 0 to 8 are "Open" and 9 is
// "Selected". The lock and highlight objects must agree with the sprite.
TEST(LevelSelection, ProgressOpensTheLevelsUpToItAndMarksTheNewest) {
    for (const int progress : {0, 9}) {
        MenuScene w([progress](engine::World& world) { world.prefs().setInt("TotalLevelUnlock", progress); });
        w.press("play");
        w.press("mode0");
        for (int level = 0; level < 10; ++level) {
            const std::string id = "l1_" + std::to_string(level);
            const char* look = level == progress ? "Selected" : level < progress ? "Open" : "Locked";
            EXPECT_EQ(w.sprite(id), look) << progress << " " << level;
            EXPECT_EQ(w.shown(id + "/lock"), level > progress) << progress << " " << level;
            EXPECT_EQ(w.shown(id + "/highlight"), level == progress) << progress << " " << level;
        }
    }
}

// Progress 10 would need an eleventh button. The range is checked before the first button is
// changed: had the loop run, level 9 would be below the progress and show "Open" instead of no
// sprite.
TEST(LevelSelection, AProgressBeyondTheButtonsIsASceneDataError) {
    MenuScene w([](engine::World& world) { world.prefs().setInt("TotalLevelUnlock", 10); });
    w.press("play");
    w.press("mode0");
    ASSERT_EQ(w.errors().size(), 1u);
    EXPECT_NE(w.errors()[0].find("stored level progress 10"), std::string::npos) << w.errors()[0];
    EXPECT_NE(w.errors()[0].find("LevelSelectionHandler"), std::string::npos) << w.errors()[0];
    EXPECT_EQ(w.sprite("l1_9"), "none");  // nothing was half changed
}

// The progress is stored after the list was opened, so the call has to read it again. Mode 1 is
// the chosen one, so level 4 is marked in the second list.
TEST(LevelSelection, TheMenuRefreshesTheListOfTheChosenMode) {
    MenuScene w;
    w.press("play");
    w.press("mode1");
    w.world.prefs().setInt("TotalLevelUnlock", 4);
    w.menu().UnlockLevelSelection();
    EXPECT_EQ(w.sprite("l2_4"), "Selected");
    EXPECT_EQ(w.sprite("l1_4"), "none");  // the other list is not touched
}

}  // namespace
