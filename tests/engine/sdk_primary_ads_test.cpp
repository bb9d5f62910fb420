/*
 * Exercises the primary ad SDK on a simulated network whose answers arrive at frame ends: rewarded
 * and interstitial loads and shows, start-up, banners and refused settings. A test sets the
 * network's behaviour with configure, loads an ad, steps the world until the answer is due, and
 * then compares the recorded events. SdkWorld holds the world, the ad system and the event list
 * that the handlers of its rewarded ads write to. Behaviour has to be configured before the load
 * or show it is meant to affect.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine_types.hpp"
#include "engine/runtime/world.hpp"
#include "engine/sdk/ad_overlay.hpp"
#include "engine/sdk/primary_ads.hpp"

using namespace engine::sdk;
using engine::World;

namespace {

// A world whose SDK answers at frame ends.
struct SdkWorld {
    // Has to stay declared before ads, which is a reference initialised from this world, and
    // members are initialised in the order of their declaration.
    World world;
    PrimaryAds& ads;
    std::vector<std::string> events;

    SdkWorld() : ads(world.system<PrimaryAds>()) {
        engine::registerEngineTypes();
        world.system<Delivery>().setMode(DeliveryMode::Deterministic);
    }

    // Records the ad's full-screen events in one list so that their order can be compared. The
    // handlers capture this, so the SdkWorld must stay where it is and outlive their calls.
    template <class Ad>
    std::shared_ptr<Ad> attach(std::shared_ptr<Ad> ad) {
        ad->onFullScreenContentOpened([this] { events.push_back("opened"); });
        ad->onImpressionRecorded([this] { events.push_back("impression"); });
        ad->onPaid(
            [this](AdValue v) { events.push_back("paid " + std::to_string(v.valueMicros) + " " + v.currencyCode); });
        ad->onFullScreenContentClosed([this] { events.push_back("closed"); });
        ad->onClicked([this] { events.push_back("clicked"); });
        ad->onFullScreenContentFailed([this](AdError e) { events.push_back("failed: " + e.message); });
        return ad;
    }

    // Steps the world until the ad arrives, at most 120 frames or 2 s, and returns null if none
    // came. Events of ads already on screen go on being recorded during these steps.
    std::shared_ptr<RewardedAd> loadRewarded(const std::string& unit = "unit/rewarded") {
        std::shared_ptr<RewardedAd> loaded;
        ads.loadRewarded(unit, {}, [&](std::shared_ptr<RewardedAd> ad, std::optional<AdError>) { loaded = ad; });
        for (int i = 0; i < 120 && !loaded; ++i) world.step();
        return loaded ? attach(loaded) : nullptr;
    }
};

// A load has three outcomes: an ad, an error, or neither. The last is fill=empty, where both the
// ad and the error stay unset.
struct FillCase {
    const char* fill;
    bool ad;
    std::optional<std::string> error;
};

TEST(SdkPrimaryAds, ALoadAnswersAfterItsLatencyByItsFill) {
    for (const FillCase& c : {FillCase{"yes", true, std::nullopt}, FillCase{"no", false, "No fill."},
                              FillCase{"empty", false, std::nullopt}}) {
        SdkWorld w;
        std::string error;
        ASSERT_TRUE(w.ads.configure(AdFormat::Interstitial, "", "fill", c.fill, error)) << error;
        ASSERT_TRUE(w.ads.configure(AdFormat::Interstitial, "", "latency", "1s", error)) << error;
        // A flag of its own is needed because fill=empty answers with a null ad and no error,
        // which would otherwise look the same as no answer.
        bool answered = false;
        std::shared_ptr<InterstitialAd> got;
        std::optional<AdError> gotError;
        w.ads.loadInterstitial("unit/int", {}, [&](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> e) {
            answered = true;
            got = ad;
            gotError = e;
        });
        // A latency of 1 s is 60 frames, so the answer must still be missing after 59 and be there
        // after one more.
        w.world.advanceFrames(59);
        EXPECT_FALSE(answered) << c.fill;
        w.world.step();
        ASSERT_TRUE(answered) << c.fill;
        EXPECT_EQ(got != nullptr, c.ad) << c.fill;
        EXPECT_EQ(gotError ? std::optional<std::string>(gotError->message) : std::nullopt, c.error) << c.fill;
        if (got) {
            EXPECT_TRUE(got->canShowAd());
        }
        EXPECT_EQ(w.ads.loadRequests("unit/int"), 1);
    }
}

// Watching the ad to its end gives exactly one reward, and gives it before the closed event. The
// amount of 10 comes from the setting above the load.
TEST(SdkPrimaryAds, ARewardedAdWatchedToItsEndEarnsOnceThenCloses) {
    SdkWorld w;
    std::string error;
    ASSERT_TRUE(w.ads.configure(AdFormat::Rewarded, "", "length", "2s", error));
    ASSERT_TRUE(w.ads.configure(AdFormat::Rewarded, "", "reward", "10", error));
    auto ad = w.loadRewarded();
    ASSERT_TRUE(ad);
    ad->show([&](AdReward r) { w.events.push_back("reward " + std::to_string(int(r.amount)) + " " + r.type); });
    // Showing spends the ad at once, before any frame has passed or any event has been delivered.
    EXPECT_FALSE(ad->canShowAd());
    AdOverlay* overlay = adOverlayOnScreen(w.world);
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->countdown->text, "Rewarded ad\n2");
    w.world.step();
    EXPECT_EQ(w.events, (std::vector<std::string>{"opened", "impression", "paid 1500 USD"}));
    // Together with the step before, 61 frames or about 1.02 s have passed. Some 0.98 s of the 2 s
    // remain, and the countdown rounds this up to 1.
    w.world.advanceFrames(60);
    EXPECT_EQ(overlay->countdown->text, "Rewarded ad\n1");
    // Brings the total to 131 frames, about 2.2 s, which is past the end of the ad. The overlay
    // pointer must not be used after this.
    w.world.advanceFrames(70);
    EXPECT_EQ(adOverlayOnScreen(w.world), nullptr);
    EXPECT_EQ(w.events,
              (std::vector<std::string>{"opened", "impression", "paid 1500 USD", "reward 10 Reward", "closed"}));
    EXPECT_FALSE(w.ads.showing());
}

// Runs the same check for both ways of closing early: the configured simulated user, and a press
// on the close button. Either way the ad ends with a closed event and no reward.
TEST(SdkPrimaryAds, ClosingEarlyEarnsNothingWhetherTheUserOrThePlayerCloses) {
    for (const bool simulated : {true, false}) {
        SdkWorld w;
        std::string error;
        if (simulated) {
            ASSERT_TRUE(w.ads.configure(AdFormat::Rewarded, "", "user", "close", error));
        }
        auto ad = w.loadRewarded();
        ASSERT_TRUE(ad);
        int rewards = 0;
        ad->show([&](AdReward) { ++rewards; });
        if (!simulated) adOverlayOnScreen(w.world)->closeButton->click();  // as the player's press
        w.world.advanceFrames(90);
        EXPECT_EQ(adOverlayOnScreen(w.world), nullptr);
        EXPECT_EQ(rewards, 0);
        // Stops the test here if nothing was recorded, since calling back on an empty vector is
        // undefined.
        ASSERT_FALSE(w.events.empty());
        EXPECT_EQ(w.events.back(), "closed");
    }
}

TEST(SdkPrimaryAds, PressingTheAdIsAClickAndTheAdPlaysOn) {
    SdkWorld w;
    auto ad = w.loadRewarded();
    ASSERT_TRUE(ad);
    ad->show(nullptr);
    w.world.step();
    // Drops the opening events, so that the list compared below holds only what the press caused.
    w.events.clear();
    AdOverlay* overlay = adOverlayOnScreen(w.world);
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->countdown->object().getComponent<engine::Button>()->click());
    w.world.step();
    EXPECT_EQ(w.events, (std::vector<std::string>{"clicked"}));
    EXPECT_EQ(adOverlayOnScreen(w.world), overlay);
}

// A refused show gives one failed event, without opened, impression or paid. The cases are a busy
// screen, an ad already shown and a configured failure; a destroyed ad that is never shown reports
// nothing.
TEST(SdkPrimaryAds, AShowThatCannotOpenReportsOnlyFailedToOpen) {
    SdkWorld w;
    std::string error;
    auto first = w.loadRewarded("a");
    auto second = w.loadRewarded("b");
    first->show(nullptr);
    second->show(nullptr);  // another ad is on screen
    // The first ad is itself still on screen here, yet the expected message says it was already
    // shown, so that reason takes precedence over the busy screen.
    first->show(nullptr);   // shown already
    w.world.step();
    EXPECT_EQ(w.events, (std::vector<std::string>{"opened", "impression", "paid 1500 USD",
                                                  "failed: Another full-screen ad is on screen.",
                                                  "failed: The ad has already been shown."}));
    adOverlayOnScreen(w.world)->Close();
    // Delivers the closed event of the first ad, so that the clear below removes it from the next
    // comparison.
    w.world.step();
    w.events.clear();
    ASSERT_TRUE(w.ads.configure(AdFormat::Rewarded, "c", "show", "fail", error));
    auto third = w.loadRewarded("c");
    third->show(nullptr);
    // Loading this ad steps the world, so the third ad's failure may already be recorded by the
    // time destroy is called.
    auto destroyed = w.loadRewarded("d");
    destroyed->destroy();
    EXPECT_FALSE(destroyed->canShowAd());
    w.world.step();
    EXPECT_EQ(w.events, (std::vector<std::string>{"failed: The ad failed to show."}));
}

TEST(SdkPrimaryAds, StartUpReportsTheConfiguredAdaptersInOrder) {
    SdkWorld w;
    w.ads.setAdapters({{"MobileAds", AdapterState::Ready, "Ready"}, {"Other", AdapterState::NotReady, "Timeout"}});
    AdapterStatusMap got;
    w.ads.initialize([&](AdapterStatusMap map) { got = std::move(map); });
    // Start-up is finished only once its answer is delivered, not when initialize returns.
    EXPECT_FALSE(w.ads.initialized());
    w.world.advanceSeconds(0.2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].className, "MobileAds");
    EXPECT_EQ(got[1].state, AdapterState::NotReady);
    EXPECT_TRUE(w.ads.initialized());
}

// The banner's scene object exists from its creation but is active only while the view is both
// shown and loaded. It is found by a name that follows its anchor.
TEST(SdkPrimaryAds, ABannerShowsAtItsAnchorOnlyWhileShownAndLoaded) {
    SdkWorld w;
    std::vector<std::string> events;
    auto view = w.ads.createBanner("unit/top", AdSize::banner(), BannerAnchor::Top);
    view->onAdLoaded([&] { events.push_back("loaded"); });
    engine::SceneObject* root = w.world.find("Banner-Top");
    ASSERT_TRUE(root);
    view->show();
    EXPECT_FALSE(root->activeSelf()) << "not loaded yet";
    view->load({});
    w.world.advanceSeconds(0.5);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded"}));
    w.world.step();  // the rectangle follows on the main thread
    EXPECT_TRUE(root->activeSelf());
    // The y axis points up, so the lower edge plus the height gives the upper edge, which for a
    // top anchor must meet the canvas height of 1080.
    const engine::UIArea area = root->findChild("View")->getComponent<engine::UIRect>()->canvasArea();
    EXPECT_FLOAT_EQ(area.min.y + area.size.y, 1080);
    EXPECT_FLOAT_EQ(area.size.x, 640);
    view->setPosition(BannerAnchor::BottomLeft);
    // Moving the view renames the same object at once, so later lookups have to use the new
    // anchor's name.
    EXPECT_EQ(root->name(), "Banner-BottomLeft");
    view->hide();
    EXPECT_FALSE(root->activeSelf());
    view->destroy();
    // The object leaves the world with the next frame, after which root must no longer be used.
    w.world.step();
    EXPECT_EQ(w.world.find("Banner-BottomLeft"), nullptr);
}

TEST(SdkPrimaryAds, ABannerWithoutFillReportsItsFailure) {
    SdkWorld w;
    std::string error;
    ASSERT_TRUE(w.ads.configure(AdFormat::Banner, "unit/mrec", "fill", "no", error));
    auto view = w.ads.createBanner("unit/mrec", AdSize::mediumRectangle(), BannerAnchor::BottomLeft);
    std::string failed;
    view->onAdFailedToLoad([&](AdError e) { failed = e.message; });
    view->load({});
    view->show();
    w.world.advanceSeconds(1);
    EXPECT_EQ(failed, "No fill.");
    EXPECT_FALSE(view->loaded());
    // The view was asked to show, but without a loaded ad its object stays in the scene and
    // inactive.
    EXPECT_FALSE(w.world.find("Banner-BottomLeft")->activeSelf());
}

// A refresh repeats the load by itself and reports through the same two handlers. Failure leaves
// the previous ad loaded and on screen.
TEST(SdkPrimaryAds, ALoadedBannerIsRefreshedByTheNetworkAndAFailedRefreshKeepsItShown) {
    SdkWorld w;
    std::string error;
    ASSERT_TRUE(w.ads.configure(AdFormat::Banner, "", "refresh", "10s", error)) << error;
    auto view = w.ads.createBanner("unit/top", AdSize::anchoredAdaptiveFullWidth(), BannerAnchor::Top);
    int loaded = 0, failed = 0;
    view->onAdLoaded([&] { ++loaded; });
    view->onAdFailedToLoad([&](AdError) { ++failed; });
    view->load({});
    view->show();
    // Long enough for the first load and the refreshes about 10 s and 20 s later, which makes
    // three.
    w.world.advanceSeconds(20.6);
    EXPECT_EQ(loaded, 3);
    // Set after the view was loaded and still effective, because each refresh goes by the settings
    // of its own time.
    ASSERT_TRUE(w.ads.configure(AdFormat::Banner, "", "fill", "no", error));
    w.world.advanceSeconds(10);
    EXPECT_EQ(failed, 1);
    EXPECT_TRUE(view->loaded());
    EXPECT_TRUE(w.world.find("Banner-Top")->activeSelf());
    view->destroy();
    // Three more refresh periods pass, so a timer that survived destroy would raise the total
    // above 3 loads and 1 failure.
    w.world.advanceSeconds(30);
    EXPECT_EQ(loaded + failed, 4) << "a destroyed view is refreshed no more";
    EXPECT_EQ(w.ads.loadRequests("unit/top"), 1) << "refreshes are the network's own";
}

// A refused setting returns false and names the offending text along with what was expected.
TEST(SdkPrimaryAds, BadSettingsAreRefusedWithWhatWasWrong) {
    SdkWorld w;
    std::string error;
    EXPECT_FALSE(w.ads.configure(AdFormat::Rewarded, "", "fill", "maybe", error));
    EXPECT_EQ(error, "fill=maybe: expected fill=yes, fill=no or fill=empty");
    EXPECT_FALSE(w.ads.configure(AdFormat::Rewarded, "", "latency", "-1s", error));
    EXPECT_EQ(error, "latency=-1s: expected seconds such as 2s or 0.5s");
    EXPECT_FALSE(w.ads.configure(AdFormat::Rewarded, "", "colour", "red", error));
    EXPECT_NE(error.find("unknown ad setting \"colour\""), std::string::npos);
    // The refused fill=maybe left the earlier value in place, so a bad setting cannot half change
    // the behaviour.
    EXPECT_EQ(w.ads.behaviour(AdFormat::Rewarded).fill, Fill::Ad);
}

}  // namespace
