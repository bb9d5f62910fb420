// The main menu's life, panel switch, music and sound switches, viewpoint steps, entrance animations,
// coin labels and the reward wait.
#include <gtest/gtest.h>

#include "ads/admob_ads_manager.hpp"
#include "ads/app_open_manager.hpp"
#include "engine/kits/ui_animation/ui_animator.hpp"
#include "engine/sdk/delivery.hpp"
#include "tests/ads/ads_world.hpp"
#include "tests/menu/menu_world.hpp"

namespace {

using menutest::MenuScene;

// The sound value is seeded with 1, so reading 0 afterwards shows that the menu overwrote it. A
// key never written would read -1 through pref(), so the 1 for the music is a real write too.
TEST(MainMenu, ComingUpStoresTheSwitchesShowsTheBalanceAndDropsTheCoverAfterTheFirstFrame) {
    MenuScene w([](engine::World& world) { world.prefs().setInt("carsound", 1); });
    EXPECT_EQ(MainMenuHandler::instance.get(), &w.menu());
    EXPECT_EQ(w.pref("Music0"), 1);
    EXPECT_EQ(w.pref("carsound"), 0);
    EXPECT_TRUE(w.menu().IsMusicValue);
    EXPECT_EQ(w.text("coinsMain"), "100");  // the starting grant
    EXPECT_EQ(w.text("coinsGarage"), "100");
    EXPECT_TRUE(w.shown("loadingCover"));
    w.frames(1);
    EXPECT_FALSE(w.shown("loadingCover"));
    EXPECT_TRUE(w.errors().empty());
}

TEST(MainMenu, AsksForTheAppOpenAdAndSkipsAppOpenAdsFromItsFirstFrame) {
    MenuScene w([](engine::World& world) {
        // Both managers are reached through a class-wide Instance, which outlives a single world,
        // so state from an earlier test in the same binary is cleared before new ones are created.
        adstest::resetClassWideState();
        world.system<engine::sdk::Delivery>().setMode(engine::sdk::DeliveryMode::Deterministic);
        engine::SceneObject& managers = world.createObject("AdManagers");  // it survives the menu's load
        // The object stays inactive until both components have their fields, so they come up with
        // these settings and not with the defaults.
        managers.setActive(false);
        AdmobAdsManager& ads = managers.addComponent<AdmobAdsManager>();
        ads.AndroidAdmob_ID = adstest::testIds();
        ads.AndroidAdmob_ID.Appopen_Allow = false;  // app-open ads by the three tiers
        managers.addComponent<AppOpenManager>().AppOpen_Load = 100;
        managers.setActive(true);
    });
    // The scene's first frame has run: the load was asked for when the menu came up, before the skip.
    EXPECT_TRUE(w.log->contains("App Open Load Yes"));
    EXPECT_TRUE(AdmobAdsManager::Instance->Skip_Appopen);
    EXPECT_TRUE(AppOpenManager::Instance->Skip_Appopen);
    // At 1/60 s a frame, 59 frames end just short of 1 s, so the request must not have been made
    // yet.
    w.frames(59);
    EXPECT_FALSE(w.log->contains("AppOpen_Skip_All 3_ID's"));
    w.frames(1);  // 1 s: the show request, skipped
    EXPECT_TRUE(w.log->contains("AppOpen_Skip_All 3_ID's"));
    EXPECT_TRUE(w.errors().empty());
}

// The ad manager is plugged in only after the menu has come up, so that first start logs nothing.
// Switching the component off and on runs its enabling step again, and exactly one event is
// expected from it.
TEST(MainMenu, AnalyticsLogsTheMenuWhenTheSwitchIsOn) {
    MenuScene w;
    w.withAdManager(true);
    w.menu().setEnabled(false);
    w.menu().setEnabled(true);
    EXPECT_EQ(w.world.analytics().events(), std::vector<std::string>{"Game_MainMenu"});
}

// Switching the music off lasts only until the menu scene is loaded again, because the menu stores
// 1 for the music whenever it comes up. The stored 0 is therefore not a lasting player setting.
TEST(MainMenu, MusicSwitchedOffComesBackOnAfterPlay) {
    MenuScene w;
    w.menu().PanelsActivAtion("MainMenu");
    EXPECT_EQ(w.clipName(), "MenuMusic");
    EXPECT_TRUE(w.music().isPlaying());
    w.press("settings");
    w.press("musicToggle");
    EXPECT_EQ(w.pref("Music0"), 0);
    EXPECT_FALSE(w.menu().IsMusicValue);
    EXPECT_TRUE(w.music().isPaused());
    // Play and back: the menu scene starts again.
    w.world.loadScene("Fixture");
    // The load applies at the start of the next frame, so one frame has to run before the new menu
    // can be read. menu() looks the component up by id on each call, so the lines below reach the
    // reloaded one.
    w.frames(1);
    EXPECT_EQ(w.pref("Music0"), 1);
    EXPECT_TRUE(w.menu().IsMusicValue);
    w.menu().PanelsActivAtion("MainMenu");
    EXPECT_TRUE(w.music().isPlaying());
}

// The pictures are crossed: with the music off, the "musicOff" image carries the On sprite and
// "musicOn" the Off sprite. The music starts switched on, so the first call turns it off and the
// second restores both images. The sprites have no names and are compared by pointer.
TEST(MainMenu, MusicToggleSwapsTheSwitchImagesAndStartsTheMusicAgain) {
    MenuScene w;
    auto on = std::make_shared<engine::Sprite>(), off = std::make_shared<engine::Sprite>();
    w.menu().OnSettingSprite = on;
    w.menu().OffSettingSprite = off;
    w.menu().PanelsActivAtion("MainMenu");
    w.menu().OnChangeMusic();
    EXPECT_EQ(w.component<engine::Image>("musicOff").sprite, on);
    EXPECT_EQ(w.component<engine::Image>("musicOn").sprite, off);
    w.menu().OnChangeMusic();
    EXPECT_EQ(w.component<engine::Image>("musicOff").sprite, off);
    EXPECT_EQ(w.component<engine::Image>("musicOn").sprite, on);
    EXPECT_EQ(w.pref("Music0"), 1);
    EXPECT_TRUE(w.music().isPlaying());
}

// Only the stored value is set to 0 here; the menu's own IsMusicValue is still true from its
// start. The silent clip change shows that SetMusicbg goes by the stored value.
TEST(MainMenu, MusicSwitchWithTheMusicOffChangesTheClipWithoutPlaying) {
    MenuScene w;
    w.world.prefs().setInt("Music0", 0);
    w.menu().SetMusicbg(w.menu().SettingClip);
    EXPECT_EQ(w.clipName(), "SettingMusic");
    EXPECT_FALSE(w.music().isPlaying());
}

// Half a second of playing gives the source a position above zero, so a restart would show up as a
// time that jumped back, even if the clip stayed the same. The count of started clips guards
// against a second play call.
TEST(MainMenu, SwitchingToTheCurrentPanelReshowsItWithoutRestartingTheMusic) {
    MenuScene w;
    w.menu().PanelsActivAtion("Mode");
    EXPECT_TRUE(w.shown("modePanel"));
    const std::size_t started = w.music().played().size();
    w.frames(30);
    const float playedFor = w.music().time();
    w.menu().PanelsActivAtion("Mode");
    EXPECT_TRUE(w.shown("modePanel"));
    EXPECT_EQ(w.music().played().size(), started);
    EXPECT_TRUE(w.music().isPlaying());
    EXPECT_FLOAT_EQ(w.music().time(), playedFor);
}

// The panel is compared by address as well as by visibility, since currentPanel is what the next
// switch hides. A new scene for each name keeps the clip and music index of one case out of the
// next.
TEST(MainMenu, PanelSwitchByName) {
    const struct {
        const char* name;
        const char* panel;
        int musicIndex;
    } cases[] = {{"Mode", "modePanel", 1},
                 {"Mode1Level", "levels1", 1},
                 {"Mode2Level", "levels2", 1},
                 {"MainMenu", "mainPanel", 1}};
    for (const auto& c : cases) {
        MenuScene w;
        w.menu().PanelsActivAtion(c.name);
        EXPECT_EQ(w.menu().currentPanel.get(), &w.byId(c.panel)) << c.name;
        EXPECT_TRUE(w.shown(c.panel)) << c.name;
        EXPECT_EQ(w.menu().PrevesMusicIndex, c.musicIndex) << c.name;
        EXPECT_EQ(w.clipName(), "MenuMusic") << c.name;
    }
}

// A switch hides the panel that was current before showing the new one. An unknown name must leave
// both the visible panel and currentPanel alone, or the next switch would have the wrong panel to
// hide.
TEST(MainMenu, LaterSwitchHidesTheLevelListAndAnUnknownNameKeepsThePanel) {
    MenuScene w;
    w.menu().PanelsActivAtion("Mode2Level");
    w.menu().PanelsActivAtion("Mode");
    EXPECT_FALSE(w.shown("levels2"));
    EXPECT_TRUE(w.shown("modePanel"));
    w.menu().PanelsActivAtion("mode");  // names are case-sensitive
    EXPECT_TRUE(w.shown("modePanel"));
    EXPECT_EQ(w.menu().currentPanel.get(), &w.byId("modePanel"));
}

// Each case starts on the garage clip, which neither known value selects, so an ignored value is
// visible as "GarageMusic". "panel" is ignored because the match is case-sensitive.
TEST(MainMenu, SetMusicByNameAndAnUnknownValueChangesNothing) {
    const struct {
        const char* value;
        const char* clip;
    } cases[] = {{"Panel", "SettingMusic"}, {"MainMenu", "MenuMusic"}, {"panel", "GarageMusic"}, {"", "GarageMusic"}};
    for (const auto& c : cases) {
        MenuScene w;
        w.menu().SetMusicbg(w.menu().CarSelection);
        const std::size_t started = w.music().played().size();
        w.menu().SetMusic(c.value);
        EXPECT_EQ(w.clipName(), c.clip) << c.value;
        // Only ignored values are held to the old count, because a known value may start its clip.
        // An equal count shows that the garage clip was not started again.
        if (std::string(c.clip) == "GarageMusic") {
            EXPECT_EQ(w.music().played().size(), started) << c.value;
        }
    }
}

// The first call remembers the index and the second turns it into a clip: 0 settings, 1 menu, 2
// garage. For 3 and -1 the source keeps no clip at all, which clipName() reports as "none".
TEST(MainMenu, PreviousMusicByIndexAndOutOfRangeDoesNothing) {
    const struct {
        int index;
        const char* clip;
    } cases[] = {{0, "SettingMusic"}, {1, "MenuMusic"}, {2, "GarageMusic"}, {3, "none"}, {-1, "none"}};
    for (const auto& c : cases) {
        MenuScene w;
        w.menu().OnClickChangeMusic(c.index);
        w.menu().OnSetPresMusic();
        EXPECT_EQ(w.clipName(), c.clip) << c.index;
    }
}

// The order of presses matters, as a button on a hidden panel does not react: the settings have to
// be left before Exit can be pressed on the main panel. Quitting is only recorded by the test
// device, so the test runs on.
TEST(MainMenu, SettingsAndExitPanelsSwitchTheMusic) {
    MenuScene w;
    w.press("settings");
    EXPECT_TRUE(w.shown("settingPanel"));
    EXPECT_FALSE(w.shown("mainPanel"));
    EXPECT_EQ(w.clipName(), "SettingMusic");
    w.press("settingsBack");
    EXPECT_TRUE(w.shown("mainPanel"));
    EXPECT_FALSE(w.shown("settingPanel"));
    EXPECT_EQ(w.clipName(), "MenuMusic");
    w.press("exit");
    EXPECT_TRUE(w.shown("exitPanel"));
    EXPECT_EQ(w.clipName(), "SettingMusic");
    w.press("yesQuit");
    EXPECT_TRUE(w.world.device().quitRequested());
}

// Of the three presses only two count, since the first comes while the settings panel is still
// hidden. The volume follows the switch, going from 1 to 0 and back to 1.
TEST(MainMenu, TwoSoundTogglesLeaveTheSwitchAsItWas) {
    MenuScene w;
    engine::AudioSource& sound = w.component<engine::AudioSource>("sound");
    w.press("soundToggle");  // a control of a hidden panel cannot be pressed
    EXPECT_TRUE(w.menu().IsSoundValue);
    w.press("settings");
    w.press("soundToggle");
    EXPECT_FALSE(w.menu().IsSoundValue);
    EXPECT_EQ(sound.volume(), 0);
    w.press("soundToggle");
    EXPECT_TRUE(w.menu().IsSoundValue);
    EXPECT_EQ(sound.volume(), 1);
}

// The arguments are the viewpoint index, whether to show it, and the delay in seconds. A delay of
// 0.5 s is 30 frames of 1/60 s, so after 29 the camera is still hidden.
TEST(MainMenu, ViewpointStepShowsAfterItsDelayAndEnablesTheIndicator) {
    MenuScene w;
    w.menu().StartCamMove(1, true, 0.5f);
    w.frames(29);
    EXPECT_FALSE(w.shown("cam1"));
    w.frames(1);
    EXPECT_TRUE(w.shown("cam1"));
    EXPECT_TRUE(w.shown("moving1"));  // isMainMenu allows the animated camera
    EXPECT_TRUE(w.component<engine::AudioSource>("indicator").enabled());
}

// Both objects are switched on first, so finding them hidden proves that the step turned them off.
// The indicator is enabled even when the step hides its viewpoint. A delay of 0 still needs a
// frame to run.
TEST(MainMenu, ViewpointStepWithActiveFalseHidesBothWhateverIsMainMenu) {
    for (const bool isMainMenu : {true, false}) {
        MenuScene w;
        w.menu().isMainMenu = isMainMenu;
        w.byId("cam1").setActive(true);
        w.byId("moving1").setActive(true);
        w.menu().StartCamMove(1, false, 0);
        w.frames(1);
        EXPECT_FALSE(w.shown("cam1")) << isMainMenu;
        EXPECT_FALSE(w.shown("moving1")) << isMainMenu;
        EXPECT_TRUE(w.component<engine::AudioSource>("indicator").enabled()) << isMainMenu;
    }
}

// Index 2 is one past the last viewpoint, cam1. The step fails with an error naming the field and
// ends before it reaches the indicator, which stays disabled.
TEST(MainMenu, ViewpointStepOutsideTheViewpointsIsASceneDataError) {
    MenuScene w;
    w.menu().StartCamMove(2, true, 0);
    w.frames(1);
    ASSERT_EQ(w.errors().size(), 1u);
    EXPECT_NE(w.errors()[0].find("CameraPos"), std::string::npos) << w.errors()[0];
    EXPECT_FALSE(w.component<engine::AudioSource>("indicator").enabled());
}

// Six frames are 0.1 s, and the 2.9 s that follow complete the 3 s after which the animator is
// switched off.
TEST(MainMenu, MainMenuPanelMovesTheCameraAndStopsTheEntranceAnimationsAfterThreeSeconds) {
    MenuScene w;
    w.menu().PanelsActivAtion("MainMenu");
    w.frames(6);
    EXPECT_TRUE(w.shown("cam0"));
    EXPECT_TRUE(w.component<engine::UIAnimator>("mainPanel").enabled());
    w.seconds(2.9);
    EXPECT_FALSE(w.component<engine::UIAnimator>("mainPanel").enabled());
}

// tsk() starts a repeating refresh, so a changed balance appears at the next whole second and not
// at once. The second change shows that the refresh goes on after its first run.
TEST(MainMenu, CoinLabelsRefreshEverySecondOnceStarted) {
    MenuScene w;
    w.menu().tsk();
    w.world.prefs().setInt("TotalCoins", 420);
    EXPECT_EQ(w.text("coinsShop"), "100");
    w.seconds(1);
    EXPECT_EQ(w.text("coinsShop"), "420");
    w.world.prefs().setInt("TotalCoins", 7);
    w.seconds(1);
    EXPECT_EQ(w.text("coinsMain"), "7");
}

// The balance is in the stored values, yet SetCoins() also needs GameManager::instance. Without it
// the call returns with the old label, 100, although 420 is stored.
TEST(MainMenu, CoinLabelsStayWithoutAProgressStore) {
    MenuScene w;
    GameManager::instance = {};
    w.world.prefs().setInt("TotalCoins", 420);
    w.menu().SetCoins();
    EXPECT_EQ(w.text("coinsMain"), "100");
}

// Each list holds one empty reference, last in Obj_On and first in Obj_Off. chk() has to skip it
// and go on, as the main panel comes after the empty entry.
TEST(MainMenu, SceneSwitchesOnlyWhenGameIsSet) {
    MenuScene w;
    w.menu().Obj_On = {w.byId("noInternet").ref(), {}};
    w.menu().Obj_Off = {{}, w.byId("mainPanel").ref()};
    w.menu().chk();
    EXPECT_FALSE(w.shown("noInternet"));
    w.menu().Game = true;
    w.menu().chk();
    EXPECT_TRUE(w.shown("noInternet"));
    EXPECT_FALSE(w.shown("mainPanel"));
}

TEST(MainMenu, NotificationAndControlScheme) {
    MenuScene w;
    w.menu().ShowNotificationPanel("hello");
    EXPECT_TRUE(w.shown("notification"));
    EXPECT_EQ(w.text("notificationText"), "hello");
    w.menu().OnClickControllerIDSet(2);
    EXPECT_EQ(GameManager::instance->ControllerId, 2);
}

// The press resets the stored flag, here from 5 to 0, and opens the panel. A flag that is set
// again by the check at 1 s closes it there; otherwise it stays for the full 7 s. No video manager
// is plugged in, so the test plays that part by writing the flag itself.
TEST(MainMenu, RewardWaitKeepsThePanelUpSevenSecondsOrClosesAtTheCheck) {
    for (const bool flagged : {false, true}) {
        MenuScene w;
        w.world.prefs().setInt("LoadReward", 5);
        w.press("coins3000");
        EXPECT_EQ(w.pref("LoadReward"), 0);
        EXPECT_TRUE(w.shown("rewardPanel"));
        // The flag has to be written after the press, because the press would reset an earlier
        // value to 0.
        if (flagged) w.world.prefs().setInt("LoadReward", 1);
        w.seconds(1);
        EXPECT_EQ(w.shown("rewardPanel"), !flagged);
        // Together with the second above this makes 6.9 s, just before the panel is due to close;
        // the next 0.1 s completes the 7.
        w.seconds(5.9);
        EXPECT_EQ(w.shown("rewardPanel"), !flagged);
        w.seconds(0.1);
        EXPECT_FALSE(w.shown("rewardPanel"));
        EXPECT_EQ(w.pref("TotalCoins"), 100);  // the wait grants nothing
    }
}

// The connection is cut after the scene is up, so it is checked at the moment of the press.
TEST(MainMenu, RewardOffersWithoutAConnectionShowTheNoInternetPanel) {
    MenuScene w;
    w.world.device().overrideReachability(engine::Reachability::NotReachable);
    w.press("coins3000");
    EXPECT_TRUE(w.shown("noInternet"));
    EXPECT_FALSE(w.shown("rewardPanel"));
}

}  // namespace
