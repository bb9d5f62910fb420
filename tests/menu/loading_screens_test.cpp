// The loading screens: the first-loading timeline, the bar step and its label, the bar-only panel, the
// real-time panel swap, the filling gauge and the image filler.
#include <gtest/gtest.h>

#include "ads/app_open_manager.hpp"
#include "engine/media/audio.hpp"
#include "engine/media/ui.hpp"
#include "menu/first_loading.hpp"
#include "menu/image_filler.hpp"
#include "menu/loading.hpp"
#include "menu/loading_bar.hpp"
#include "menu/on_chnage_text.hpp"
#include "menu/simple_loading.hpp"
#include "tests/menu/menu_world.hpp"

namespace {

using menutest::MenuWorld;

// The loading screens, with an empty scene "Next" for the first-loading screen to load.
struct LoadingWorld : MenuWorld {
    LoadingWorld() : MenuWorld({"menu/loading_screens.json"}) {
        world.scenes().add({"Next", 1, [] { return [](engine::World&) {}; }});
    }
    void start(const std::string& id) { byId(id).setActive(true); }
    FirstLoading& first() { return component<FirstLoading>("firstLoading"); }
};

TEST(LoadingBar, LabelIsTheWholePartTowardZero) {
    const struct {
        float value;
        const char* label;
    } cases[] = {{42.7f, "42 %"}, {0, "0 %"},      {99.99f, "99 %"},       {100, "100 %"},
                 {-0.5f, "0 %"},  {-3.9f, "-3 %"}, {1e12f, "2147483647 %"}};
    for (const auto& c : cases) EXPECT_EQ(percentageLabel(c.value), c.label) << c.value;
}

TEST(FirstLoading, SplashAndBarAfterATenthThenTheNextSceneTwoSecondsAfterTheBar) {
    LoadingWorld w;
    w.first().Speed = 20;  // the next scene loads before the app-open requests fall due
    w.start("firstLoading");
    EXPECT_EQ(w.pref("PravicyPolicy"), 1);  // stored before it is tested
    EXPECT_TRUE(w.component<engine::AudioSource>("loadingSound").enabled());
    w.frames(5);
    EXPECT_FALSE(w.shown("splash"));
    EXPECT_TRUE(w.shown("privacy"));
    EXPECT_EQ(w.component<engine::Slider>("firstBar").value(), 0);
    w.frames(1);  // 0.1 s
    EXPECT_TRUE(w.shown("splash"));
    EXPECT_FALSE(w.shown("privacy"));
    EXPECT_TRUE(w.shown("firstBar"));
    EXPECT_TRUE(w.component<engine::AudioSource>("loadingSound").isPlaying());
    EXPECT_FLOAT_EQ(w.first().loadingtimeStart, 1.2f);  // Speed 20 x 0.06 a frame
    w.frames(35);
    EXPECT_NEAR(w.first().loadingtimeStart, 43.2f, 1e-3f);
    EXPECT_EQ(w.text("firstPercent"), "43 %");

    while (w.first().loadingtimeStart <= w.first().EndValue) w.frames(1);
    const double barEnd = w.world.time().time;
    EXPECT_EQ(w.text("firstPercent"), "100 %");  // the slider stops at its maximum
    while (w.world.activeSceneName() != "Next" && w.world.time().time < barEnd + 5) w.frames(1);
    EXPECT_EQ(w.world.activeSceneName(), "Next");
    EXPECT_NEAR(w.world.time().time - barEnd, 2.0, 2.5 / 60);
    EXPECT_TRUE(w.errors().empty());
}

TEST(FirstLoading, AsksTheAppOpenManagerToLoadAtFourSecondsAndToShowAtNine) {
    LoadingWorld w;
    engine::SceneObject& managers = w.world.createObject("AppOpen");
    managers.setActive(false);
    managers.addComponent<AppOpenManager>().AppOpen_Load = 100;  // its own first load batch stays out of the way
    managers.setActive(true);
    w.first().EndValue = 1e6;  // the screen is still up at 9 s
    w.start("firstLoading");
    w.frames(239);
    EXPECT_FALSE(w.log->contains("App Open Load Yes"));
    w.frames(1);  // 4 s
    EXPECT_TRUE(w.log->contains("App Open Load Yes"));
    w.frames(299);
    EXPECT_FALSE(w.log->contains("App Open Loading On After Show"));
    w.frames(1);  // 9 s
    EXPECT_TRUE(w.log->contains("App Open Loading On After Show"));
    EXPECT_TRUE(w.errors().empty());
}

TEST(FirstLoading, EndValueBelowZeroLoadsTwoSecondsAfterTheSplashWithoutMovingTheBar) {
    LoadingWorld w;
    w.first().EndValue = -1;
    w.start("firstLoading");
    w.frames(6);
    EXPECT_TRUE(w.shown("splash"));
    EXPECT_EQ(w.first().loadingtimeStart, 0);
    EXPECT_EQ(w.text("firstPercent"), "");
    EXPECT_TRUE(w.component<engine::AudioSource>("loadingSound").enabled());
    w.seconds(1);
    EXPECT_FALSE(w.component<engine::AudioSource>("loadingSound").enabled());
    w.seconds(0.95);
    EXPECT_EQ(w.world.activeSceneName(), "Fixture");
    w.seconds(0.1);
    EXPECT_EQ(w.world.activeSceneName(), "Next");
    // The app-open requests of 4 s and 9 s went with the screen's scene.
    w.seconds(8);
    EXPECT_TRUE(w.errors().empty());
}

TEST(FirstLoading, StartGameWithoutTheAcceptanceShowsThePrivacyPanel) {
    LoadingWorld w;
    w.byId("privacy").setActive(false);
    w.byId("splash").setActive(true);
    w.first().StartGame();  // the screen is not enabled, so nothing stored the acceptance yet
    EXPECT_TRUE(w.byId("privacy").activeSelf());
    EXPECT_FALSE(w.byId("splash").activeSelf());
    EXPECT_EQ(w.pref("PravicyPolicy"), -1);
}

TEST(FirstLoading, AgreeingWhileLoadingRunsASecondRoutineOnTheSameBar) {
    LoadingWorld w;
    w.start("firstLoading");
    w.frames(6);
    EXPECT_FLOAT_EQ(w.first().loadingtimeStart, 0.6f);
    w.first().On_AgreeButton();  // no delay: its bar starts in the next frame
    EXPECT_EQ(w.pref("PravicyPolicy"), 1);
    w.frames(1);
    EXPECT_FLOAT_EQ(w.first().loadingtimeStart, 1.8f);
    w.frames(1);
    EXPECT_FLOAT_EQ(w.first().loadingtimeStart, 3.0f);  // both advance it each frame
}

TEST(Loading, ShowsItsPanelAndStepsTheBarEachFrameUntilPastTheEnd) {
    LoadingWorld w;
    w.start("loading");
    EXPECT_TRUE(w.shown("loadingPanel"));
    Loading& loading = w.component<Loading>("loading");
    EXPECT_FLOAT_EQ(loading.loadingtimeStart, 0.56f);  // the first step runs at once: 10 x 0.056
    EXPECT_EQ(w.text("loadingPercent"), "0 %");
    w.frames(2);
    EXPECT_FLOAT_EQ(w.component<engine::Slider>("loadingBar").value(), 1.68f);
    EXPECT_EQ(w.text("loadingPercent"), "1 %");
    w.seconds(5);
    EXPECT_GT(loading.loadingtimeStart, 100);
    EXPECT_LT(loading.loadingtimeStart, 100.57f);  // it stopped on the step that passed the end
    // Enabled again, it starts from zero.
    w.byId("loading").setActive(false);
    w.start("loading");
    EXPECT_FLOAT_EQ(loading.loadingtimeStart, 0.56f);
}

TEST(SimpleLoading, SwapsThePanelsAfterItsDelayInRealTimeEvenWhilePaused) {
    LoadingWorld w;
    w.world.setTimeScale(0);
    w.start("simpleLoading");
    EXPECT_TRUE(w.shown("thisPanel"));
    EXPECT_FALSE(w.shown("nextPanel"));
    w.frames(119);
    EXPECT_TRUE(w.shown("thisPanel"));
    w.frames(1);
    EXPECT_FALSE(w.shown("thisPanel"));
    EXPECT_TRUE(w.shown("nextPanel"));
    EXPECT_GT(w.component<SimpleLoading>("simpleLoading").loadingtimeStart, 60);  // the bar goes on by frames
    EXPECT_TRUE(w.errors().empty());
}

TEST(OnChnageText, FillsAfterHalfASecondCountsAndEndsOnDone) {
    LoadingWorld w;
    w.start("gauge");
    OnChnageText& gauge = w.component<OnChnageText>("gauge");
    engine::UIRect& marker = w.component<engine::UIRect>("marker");
    const engine::UIRect& start = w.component<engine::UIRect>("gaugeStart");
    EXPECT_EQ(w.text("gaugeText"), "0 %");
    EXPECT_EQ(w.component<engine::Image>("gaugeFill").fillAmount(), 0);
    EXPECT_TRUE(gauge.ontime);
    EXPECT_EQ(marker.canvasPosition().y, start.canvasPosition().y);
    EXPECT_TRUE(w.component<engine::AudioSource>("oilSound").isPlaying());
    w.seconds(0.5);
    EXPECT_FALSE(gauge.ontime);
    w.seconds(0.5);
    // The label shows the fill the frame begins with: the fill's tween moves it later in the frame.
    const float fill = w.component<engine::Image>("gaugeFill").fillAmount();
    EXPECT_GT(fill, 0.3f);
    w.frames(1);
    EXPECT_EQ(w.text("gaugeText"), percentageLabel(fill * 100));
    w.seconds(2);
    EXPECT_EQ(w.text("gaugeText"), "Done ");
    EXPECT_TRUE(gauge.ontime);
    EXPECT_EQ(w.component<engine::AudioSource>("oilSound").volume(), 0);
    EXPECT_TRUE(w.component<engine::AudioSource>("oilSound").isPaused());
    EXPECT_NEAR(marker.canvasPosition().y, w.component<engine::UIRect>("gaugeEnd").canvasPosition().y, 1e-3);
    gauge.delay();
    EXPECT_EQ(w.text("gaugeText"), " Done ");
}

TEST(ImageFiller, FillsOnGameTimeAndEmptiesOnRealTime) {
    LoadingWorld w;
    w.start("filler");
    ImageFiller& filler = w.component<ImageFiller>("filler");
    engine::Image& image = w.component<engine::Image>("filler");
    EXPECT_EQ(filler.FillImage.get(), &image);  // its own object's image
    w.seconds(0.25);
    EXPECT_NEAR(image.fillAmount(), 0.5f, 1e-4f);
    w.seconds(0.25);
    EXPECT_EQ(image.fillAmount(), 1);
    EXPECT_FALSE(filler.isfill);
    EXPECT_FALSE(filler.StopLoop);
    // Paused: the image empties but does not refill.
    w.world.setTimeScale(0);
    w.seconds(0.5);
    EXPECT_EQ(image.fillAmount(), 0);
    EXPECT_TRUE(filler.isfill);
    w.seconds(0.5);
    EXPECT_EQ(image.fillAmount(), 0);
}

TEST(ImageFiller, WithoutLoopStopsOnceFull) {
    LoadingWorld w;
    ImageFiller& filler = w.component<ImageFiller>("filler");
    filler.Loop = false;
    w.start("filler");
    w.seconds(0.6);
    EXPECT_TRUE(filler.StopLoop);
    w.seconds(1);
    EXPECT_EQ(w.component<engine::Image>("filler").fillAmount(), 1);
}

}  // namespace
