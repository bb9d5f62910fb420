// The ad triggers on scene objects and the rewarded-video loading panel.
#include <gtest/gtest.h>

#include "ad_networks/ads_handler.hpp"
#include "ad_networks/load_ads.hpp"
#include "ad_networks/load_ads_with_coruteen.hpp"
#include "ad_networks/reward_video_loading.hpp"
#include "engine/media/ui.hpp"
#include "tests/ad_networks/ad_world.hpp"

using adtest::AdWorld;

namespace {

// A trigger that asks for an interstitial when enabled, with the shows going to the mediation
// manager, whose requests the test counts by the alternation counter.
template <class Trigger>
Trigger& interstitialTrigger(AdWorld& w) {
    // The object is inactive while the component is added and its flag set, so nothing is enabled
    // half configured. The caller sets any further flags and then activates the object, which
    // starts the delay.
    engine::SceneObject& panel = w.world.createObject("Panel");
    panel.setActive(false);
    auto& trigger = panel.addComponent<Trigger>();
    trigger.InterstitalShow = true;
    return trigger;
}

// Shows go to the mediation manager, and the primary network has no interstitial of its own.
void mediationShows(AdmobAdsManager& ads) {
    // Both settings are needed: the first sends shows to the mediation manager, and the second
    // keeps the primary network from having an interstitial ready, which would be shown at once
    // without a delay.
    ads.Ads_Googel_Max = true;
    ads.AndroidAdmob_ID.Int_Allow = false;
}

// The primary manager never has a rewarded video.
void noRewarded(AdmobAdsManager& ads) { ads.AndroidAdmob_ID.Rew_Allow = false; }

// One time scale to try. The world's advanceSeconds counts real time, so a scale of 0 holds back
// only what waits in game time.
struct Timing {
    float timeScale;
    bool shown;  // the request reached the mediation manager 4.5 s of real time later
};

// Looks just before and just after the delay: at 4.45 s nothing has been asked, and at 4.55 s the
// counter has gone from 0 to 1 if the request came. With time scale 0 the game clock stands still,
// so the timed call never falls due and the counter stays 0.
TEST(AdTriggers, LoadAdsAsksForTheInterstitialAfterFourAndAHalfSecondsOfGameTime) {
    for (const Timing t : {Timing{1, true}, Timing{0, false}}) {
        // A new world for each case, because the counter is class-wide and has to be back at 0.
        AdWorld w;
        w.primary(true, mediationShows);
        // Advances the world by 2.5 s itself, so it has to come before the trigger is activated or
        // it would use up part of the delay.
        w.mediation();
        auto& trigger = interstitialTrigger<LoadAds>(w);
        w.world.setTimeScale(t.timeScale);
        trigger.object().setActive(true);
        w.world.advanceSeconds(4.45);
        EXPECT_EQ(ad_networks::MaxAdsManager::xyz_int, 0);
        w.world.advanceSeconds(0.1);
        EXPECT_EQ(ad_networks::MaxAdsManager::xyz_int, t.shown ? 1 : 0) << "time scale " << t.timeScale;
    }
}

// Takes the same two looks as the LoadAds test, at 4.45 s and 4.55 s, but the delay is a routine's
// real-time wait. Both time scales therefore end with the counter at 1.
TEST(AdTriggers, LoadAdsWithCoruteenAsksAfterFourAndAHalfSecondsOfRealTimeEvenWhilePaused) {
    for (const Timing t : {Timing{1, true}, Timing{0, true}}) {
        AdWorld w;
        w.primary(true, mediationShows);
        w.mediation();
        auto& trigger = interstitialTrigger<LoadAdsWithCoruteen>(w);
        w.world.setTimeScale(t.timeScale);
        trigger.object().setActive(true);
        w.world.advanceSeconds(4.45);
        EXPECT_EQ(ad_networks::MaxAdsManager::xyz_int, 0);
        w.world.advanceSeconds(0.1);
        EXPECT_EQ(ad_networks::MaxAdsManager::xyz_int, 1) << "time scale " << t.timeScale;
    }
}

// The trigger is switched off at 2 s and watched until 5 s, half a second past the moment the
// request was due. A counter still at 0 shows that the routine ended with the deactivation.
TEST(AdTriggers, ATriggerDeactivatedBeforeItsDelayAsksNothingWhenItRunsOnRoutines) {
    AdWorld w;
    w.primary(true, mediationShows);
    w.mediation();
    auto& trigger = interstitialTrigger<LoadAdsWithCoruteen>(w);
    trigger.object().setActive(true);
    w.world.advanceSeconds(2);
    trigger.object().setActive(false);
    w.world.advanceSeconds(3);
    EXPECT_EQ(ad_networks::MaxAdsManager::xyz_int, 0);
}

// The mediation manager is present, so only the missing primary manager can hold the trigger back.
// The pending calls are looked up by name right after activation; as neither was scheduled, there
// is no delay to wait out.
TEST(AdTriggers, WithoutThePrimaryManagerATriggerDoesNothing) {
    AdWorld w;
    w.mediation();
    auto& trigger = interstitialTrigger<LoadAds>(w);
    trigger.BannerShowCall = true;
    trigger.object().setActive(true);
    EXPECT_FALSE(trigger.isInvoking("show_int"));
    EXPECT_FALSE(trigger.isInvoking("bann"));
}

// The guard runs the call and returns false when it fails. The log entry it leaves names the
// object and the component, which is what a scene's author needs to find the button.
TEST(AdTriggers, AdsHandlerWithoutAManagerReportsASceneError) {
    AdWorld w;
    auto& handler = w.world.createObject("Button").addComponent<AdsHandler>();
    EXPECT_FALSE(w.world.guard(&handler, "showAD", [&] { handler.showAD(); }));
    EXPECT_TRUE(w.log->contains("Button [AdsHandler]"));
}

// The loading panel: a bar, a notification text and a message panel.
struct LoadingPanel {
    ad_networks::Reward_Video_Loading* panel = nullptr;
    engine::Image* bar = nullptr;
    engine::Text* text = nullptr;
    engine::SceneObject* message = nullptr;

    // Wires all fields while the panel is inactive, so it first runs with everything in place.
    // Only the bar is created under the panel's object. The text and the message are objects of
    // their own, and so stay visible when the panel switches itself off at the end.
    explicit LoadingPanel(AdWorld& w) {
        engine::SceneObject& object = w.world.createObject("RewardLoading");
        object.setActive(false);
        bar = &w.world.createObject("Bar", &object).addComponent<engine::Image>();
        text = &w.world.createObject("Notification").addComponent<engine::Text>();
        message = &w.world.createObject("Message");
        message->setActive(false);
        panel = &object.addComponent<ad_networks::Reward_Video_Loading>();
        panel->Bar = bar;
        panel->Notification = text;
        panel->MessagePanel = message->ref();
    }
    // Frames until the panel has finished, at most 20 s.
    float run(AdWorld& w) {
        panel->object().setActive(true);
        int frames = 0;
        // At 60 frames a second, 1200 frames are the 20 s limit. It keeps a panel that never
        // finishes from hanging the test: the result is then 20, far from what the callers expect.
        while (!panel->check && frames < 1200) {
            w.world.step();
            ++frames;
        }
        return static_cast<float>(frames) * w.world.fixedStep();
    }
};

// Each row gives a situation, the time the bar should take in it and the message it should end
// with. Whatever the row, the end state is the same: a full bar, the message shown, the panel
// hidden and the game running at time scale 1.
TEST(RewardVideoLoading, TheBarFillsInTheTimeTheSituationGivesItAndEndsWithItsMessage) {
    struct Case {
        const char* name;
        bool manager;
        bool mediation;
        engine::Reachability online;
        float seconds;
        const char* text;
    };
    const Case cases[] = {
        {"no manager", false, false, engine::Reachability::ViaLocalArea, 8,
         "INTERNET CONNECTION FAILED \n PLEASE CHECK YOUR INTERNET CONNECTION"},
        {"offline", true, false, engine::Reachability::NotReachable, 0.5f,
         "INTERNET CONNECTION FAILED \n PLEASE CHECK YOUR INTERNET CONNECTION"},
        {"primary, nothing loaded", true, false, engine::Reachability::ViaCarrier, 8,
         "Reward Video Not AVAILABLE  \n PLEASE TRY AGAIN "},
        {"mediation, nothing loaded", true, true, engine::Reachability::ViaLocalArea, 0.1f,
         "Reward Video Not AVAILABLE  \n PLEASE TRY AGAIN "},
    };
    for (const Case& c : cases) {
        AdWorld w;
        w.world.device().overrideReachability(c.online);
        // The manager is already active when its mediation flag is set here, and the panel reads
        // it later, on opening. No mediation manager is placed, so the mediation row has nothing
        // loaded.
        if (c.manager) w.primary(true, noRewarded).Ads_Googel_Max = c.mediation;
        LoadingPanel loading(w);
        w.world.setTimeScale(0);  // the panel runs the game again and fills in real time
        const float took = loading.run(w);
        // The tolerance is a little over one frame (1/60 s, about 0.017 s), the finest step that
        // run() can measure.
        EXPECT_NEAR(took, c.seconds, 0.02f) << c.name;
        EXPECT_EQ(w.world.time().timeScale, 1) << c.name;
        EXPECT_EQ(::Reward_Video_Loading::ins.get(), loading.panel) << c.name;
        EXPECT_FLOAT_EQ(loading.bar->fillAmount(), 1) << c.name;
        EXPECT_EQ(loading.text->text, c.text) << c.name;
        EXPECT_TRUE(loading.message->activeSelf()) << c.name;
        EXPECT_FALSE(loading.panel->object().activeSelf()) << c.name;
    }
}

TEST(RewardVideoLoading, AShorterLoadingTimeMidwaySpeedsTheBarUp) {
    AdWorld w;
    w.primary(true, noRewarded);
    LoadingPanel loading(w);
    loading.panel->object().setActive(true);
    w.world.advanceSeconds(4);
    EXPECT_NEAR(loading.bar->fillAmount(), 0.5f, 0.01f);
    loading.panel->Loading_Time = 0.5f;  // as the primary manager sets it when a video has loaded
    w.world.advanceSeconds(0.26);
    EXPECT_TRUE(loading.panel->check);
}

// Calls the reward step directly on a panel that was never opened, with no ad manager in the
// world. Number 0 gives the health text and 1 the coins text.
TEST(RewardVideoLoading, TheRewardShowsTheCoinsOrTheHealthMessage) {
    for (const int rewardnumber : {0, 1}) {
        AdWorld w;
        LoadingPanel loading(w);
        loading.panel->rewardnumber = rewardnumber;
        loading.panel->Chk_Coins();
        EXPECT_TRUE(w.log->contains("Reward is given"));
        EXPECT_TRUE(loading.message->activeSelf());
        EXPECT_EQ(loading.text->text, rewardnumber == 0 ? "Health is refilled start your mission"
                                                        : "CONGRATULATIONS YOUR REWARDED COINS HAS BEEN ADDED ");
    }
}

// The primary manager started: its network reports its own adapter ready and the first loads ran.
AdmobAdsManager& startedPrimary(AdWorld& w) {
    AdmobAdsManager& ads = w.primary(true);
    w.world.advanceSeconds(1.5);
    // Checked here so that a failed load shows up as such, and not as a wrong bar time in the
    // tests that build on it.
    EXPECT_TRUE(ads.IsRewardedAdReady());
    return ads;
}

// Follows the whole path: the bar fills, the panel opens the video, and the end of the video
// grants the reward. The first text has to be read before the video ends, because the reward step
// replaces it. `rewardnumber` is left at its default, which leads to the same health text as
// number 0.
TEST(RewardVideoLoading, AVideoReadyAtOpeningFillsTheBarInHalfASecondAndIsShown) {
    AdWorld w;
    startedPrimary(w);
    LoadingPanel loading(w);
    EXPECT_NEAR(loading.run(w), 0.5f, 0.02f);
    EXPECT_EQ(loading.text->text, "CONGRATULATIONS YOUR REWARDED COINS HAS BEEN ADDED \n ");
    EXPECT_FALSE(loading.message->activeSelf()) << "the video, not the message";
    engine::sdk::AdOverlay* video = engine::sdk::adOverlayOnScreen(w.world);
    // Stops the test here when no ad is on screen, since the next line reads through the pointer.
    ASSERT_TRUE(video);
    EXPECT_EQ(video->title, "Rewarded ad");
    w.watchToTheEnd();
    EXPECT_TRUE(w.log->contains("Reward is given"));
    EXPECT_TRUE(loading.message->activeSelf());
    EXPECT_EQ(loading.text->text, "Health is refilled start your mission");
}

TEST(RewardVideoLoading, AVideoArrivingWhileTheBarFillsShortensItToHalfASecond) {
    AdWorld w;
    AdmobAdsManager& ads = startedPrimary(w);
    // Throws away the video that start-up loaded. Otherwise one would be ready at opening and the
    // bar would take the short time from its first frame.
    ads.DestroyRewardAd();
    std::string error;
    // Set before the panel opens, so the load that the bar waits for takes 2 s.
    ASSERT_TRUE(w.world.system<engine::sdk::PrimaryAds>().configure(engine::sdk::AdFormat::Rewarded, "", "latency",
                                                                    "2s", error));
    LoadingPanel loading(w);
    // 2 s of an 8 s bar (a quarter), then the rest at the half-second pace: 0.375 s more.
    EXPECT_NEAR(loading.run(w), 2.375f, 0.05f);
    EXPECT_TRUE(engine::sdk::adOverlayOnScreen(w.world));
}

TEST(AdTriggers, TheTopBannerShowsTwoSecondsOfGameTimeOrOneOfRealTimeAfterEnabling) {
    struct Case {
        bool routines;
        float timeScale;
        float shownAfter;  // real seconds; 0: not within 5 s
    };
    // The second row is the one that never shows: a timed call in game time does not advance at
    // time scale 0. Routines take 1 s at either scale.
    for (const Case c : {Case{false, 1, 2}, Case{false, 0, 0}, Case{true, 1, 1}, Case{true, 0, 1}}) {
        AdWorld w;
        startedPrimary(w);
        engine::SceneObject& panel = w.world.createObject("Panel");
        panel.setActive(false);
        if (c.routines)
            panel.addComponent<LoadAdsWithCoruteen>().BannerShowCall = true;
        else
            panel.addComponent<LoadAds>().BannerShowCall = true;
        // Set before the activation, so the whole delay runs at this scale.
        w.world.setTimeScale(c.timeScale);
        panel.setActive(true);
        // Looks the banner up anew each frame, and counts a missing object as not shown.
        const auto shown = [&] {
            engine::SceneObject* banner = w.world.find("Banner-Top");
            return banner && banner->activeSelf();
        };
        int frames = 0;
        while (!shown() && frames < 300) {
            w.world.step();
            ++frames;
        }
        // A banner seen after 120 frames gives 2 s. Reaching the limit of 300 frames gives 0, the
        // value the table uses for a banner that does not come.
        const float took = frames < 300 ? static_cast<float>(frames) / 60 : 0;
        EXPECT_NEAR(took, c.shownAfter, 0.05f)
            << (c.routines ? "routines" : "timed calls") << ", time scale " << c.timeScale;
    }
}

// Unlike the tests with mediationShows, the primary network has its own interstitial loaded here.
// It is on screen right after activation, without a frame in between, and it takes the place of
// both the delayed interstitial and the medium rectangle.
TEST(AdTriggers, AnInterstitialReadyAtEnablingShowsAtOnceAndNoMediumRectangleIsAsked) {
    AdWorld w;
    startedPrimary(w);
    auto& network = w.world.system<engine::sdk::PrimaryAds>();
    // Start-up may have loaded this unit already, so the later count is compared with this one and
    // not with 0.
    const int mediumLoads = network.loadRequests("unit/mrec");
    auto& trigger = interstitialTrigger<LoadAds>(w);
    trigger.BigBannerShowCall = true;
    trigger.object().setActive(true);
    EXPECT_EQ(engine::sdk::adOverlayOnScreen(w.world)->title, "Interstitial ad");
    // Longer than the 1 s delay of the medium rectangle and the 4.5 s delay of the interstitial,
    // so a late request would be noticed.
    w.world.advanceSeconds(5);
    EXPECT_EQ(network.loadRequests("unit/mrec"), mediumLoads);
    EXPECT_FALSE(trigger.isInvoking("show_int"));
}

// Both kinds of trigger wait 1 s at normal speed, so they share one set of checks: still hidden at
// 0.95 s, shown at 1.05 s.
TEST(AdTriggers, TheMediumRectangleShowsASecondAfterEnablingAndGoesWithTheObject) {
    for (const bool routines : {false, true}) {
        AdWorld w;
        startedPrimary(w);
        engine::SceneObject& panel = w.world.createObject("Panel");
        panel.setActive(false);
        if (routines)
            panel.addComponent<LoadAdsWithCoruteen>().BigBannerShowCall = true;
        else
            panel.addComponent<LoadAds>().BigBannerShowCall = true;
        panel.setActive(true);
        // The object already exists at this point but is hidden, so the test can hold the pointer
        // and watch its active flag.
        engine::SceneObject* mrec = w.world.find("Banner-BottomLeft");
        ASSERT_TRUE(mrec);
        w.world.advanceSeconds(0.95);
        EXPECT_FALSE(mrec->activeSelf()) << routines;
        w.world.advanceSeconds(0.1);
        EXPECT_TRUE(mrec->activeSelf()) << routines;
        EXPECT_TRUE(AdmobAdsManager::isMRecShowing);
        // No frame is stepped before the checks that follow, so the trigger has to hide the
        // rectangle and clear the flag during the deactivation itself.
        panel.setActive(false);
        EXPECT_FALSE(mrec->activeSelf()) << routines;
        EXPECT_FALSE(AdmobAdsManager::isMRecShowing);
    }
}

}  // namespace
