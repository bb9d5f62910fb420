// The consent service, the mediation network and the third network, answering at frame ends.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/engine_types.hpp"
#include "engine/runtime/world.hpp"
#include "engine/sdk/ad_overlay.hpp"
#include "engine/sdk/consent.hpp"
#include "engine/sdk/mediation_ads.hpp"
#include "engine/sdk/third_ads.hpp"

using namespace engine::sdk;
using engine::World;

namespace {

// Returns the world it was given, so a test can chain the lookup of its system and get it with
// deterministic delivery already in force.
World& deterministic(World& world) {
    engine::registerEngineTypes();
    world.system<Delivery>().setMode(DeliveryMode::Deterministic);
    return world;
}

// Each dismissal moves the status one entry along the configured list, and the last entry then
// holds. The status is read before each of three shows and once after the last, which gives
// Required, Required, Obtained, Obtained.
TEST(SdkConsent, TheStatusFollowsItsSequenceOneDismissalAtATime) {
    World world;
    UserConsent& consent = deterministic(world).system<UserConsent>();
    std::string error;
    ASSERT_TRUE(consent.configure("status", "Required,Required,Obtained", error)) << error;
    // Keeps the form from closing by itself, so that only the click on its close button can
    // dismiss it.
    ASSERT_TRUE(consent.configure("dismiss", "never", error)) << error;
    EXPECT_EQ(consent.consentStatus(), ConsentStatus::Unknown) << "nothing known before an update";
    // Starts out holding an error, so finding it empty later proves that the callback ran and
    // reported success, not merely that nothing happened.
    std::optional<FormError> updateError{FormError{}};
    ConsentRequestParameters parameters;
    parameters.debugSettings = {DebugGeography::EEA, {"0123456789ABCDEF0123456789ABCDEF"}};
    consent.requestConsentInfoUpdate(parameters, [&](std::optional<FormError> e) { updateError = e; });
    world.advanceSeconds(0.3);
    EXPECT_FALSE(updateError);
    EXPECT_EQ(consent.lastParameters().debugSettings.testDeviceHashedIds.at(0), "0123456789ABCDEF0123456789ABCDEF");
    EXPECT_TRUE(consent.isConsentFormAvailable());

    std::vector<ConsentStatus> seen;
    for (int round = 0; round < 3; ++round) {
        // Made anew each round, so the check after the wait proves that this round's load answered
        // and not an earlier one.
        std::shared_ptr<ConsentForm> form;
        consent.loadForm([&](std::shared_ptr<ConsentForm> f, std::optional<FormError>) { form = f; });
        world.advanceSeconds(0.3);
        ASSERT_TRUE(form);
        seen.push_back(consent.consentStatus());
        bool dismissed = false;
        form->show([&](std::optional<FormError> e) { dismissed = !e; });
        AdOverlay* overlay = adOverlayOnScreen(world);
        ASSERT_TRUE(overlay);
        EXPECT_EQ(overlay->title, "Consent form");
        world.advanceSeconds(5);
        EXPECT_FALSE(dismissed) << "the form waits for its user";
        overlay->closeButton->click();
        // The click closes the form, but its callback is delivered at a frame end, so one step is
        // needed before the flag can be checked.
        world.step();
        EXPECT_TRUE(dismissed);
    }
    seen.push_back(consent.consentStatus());
    EXPECT_EQ(seen, (std::vector<ConsentStatus>{ConsentStatus::Required, ConsentStatus::Required,
                                                ConsentStatus::Obtained, ConsentStatus::Obtained}));
    EXPECT_EQ(consent.formsShown(), 3);
}

// Each row sets one failure and lists what follows from it. A failed update or a missing form also
// makes the load fail, while a load failure leaves the form reported as available.
TEST(SdkConsent, FailuresAndAMissingFormAreReported) {
    struct Case {
        const char* key;
        const char* value;
        bool updateFails, available, loadFails, showFails;
    };
    for (const Case c :
         {Case{"update", "fail", true, false, true, false}, Case{"form", "no", false, false, true, false},
          Case{"load", "fail", false, true, true, false}, Case{"show", "fail", false, true, false, true}}) {
        World world;
        UserConsent& consent = deterministic(world).system<UserConsent>();
        std::string error;
        ASSERT_TRUE(consent.configure(c.key, c.value, error)) << error;
        std::optional<FormError> update, load, show;
        consent.requestConsentInfoUpdate({}, [&](std::optional<FormError> e) { update = e; });
        world.advanceSeconds(0.3);
        EXPECT_EQ(update.has_value(), c.updateFails) << c.key;
        EXPECT_EQ(consent.isConsentFormAvailable(), c.available) << c.key;
        std::shared_ptr<ConsentForm> form;
        consent.loadForm([&](std::shared_ptr<ConsentForm> f, std::optional<FormError> e) {
            form = f;
            load = e;
        });
        world.advanceSeconds(0.3);
        EXPECT_EQ(load.has_value(), c.loadFails) << c.key;
        // The first three rows end here, since their load gave no form. Only the show=fail row
        // goes on, where the error must arrive within one frame and no overlay may open.
        if (!form) continue;
        form->show([&](std::optional<FormError> e) { show = e; });
        world.step();
        EXPECT_EQ(show.has_value(), c.showFails) << c.key;
        EXPECT_EQ(adOverlayOnScreen(world) != nullptr, !c.showFails) << c.key;
    }
    ConsentBehaviour behaviour;
    std::string error;
    // A list with one bad entry is refused whole: the valid Required before Maybe is not kept, and
    // the default list of NotRequired stays in place.
    EXPECT_FALSE(behaviour.set("status", "Required,Maybe", error));
    EXPECT_EQ(behaviour.statuses, (std::vector<ConsentStatus>{ConsentStatus::NotRequired}));
    EXPECT_NE(error.find("expected statuses Unknown, NotRequired, Required or Obtained"), std::string::npos);
}

// Follows one ad from start-up to its close. The handlers are added before initializeSdk, so the
// single event list also proves the order across different events: payment follows display, and
// the reward comes before hidden.
TEST(SdkMediation, ARewardedAdIsReadyAfterItsLoadAndReportsItsEventsInOrder) {
    World world;
    MediationAds& ads = deterministic(world).system<MediationAds>();
    std::vector<std::string> events;
    ads.OnSdkInitialized.add([&] { events.push_back("initialised"); });
    ads.OnRewardedDisplayed.add([&](std::string, MediationAdInfo) { events.push_back("displayed"); });
    ads.OnRewardedRevenuePaid.add(
        [&](std::string, MediationAdInfo i) { events.push_back("paid " + i.adUnitIdentifier); });
    ads.OnRewardedReceivedReward.add([&](std::string, MediationReward r, MediationAdInfo) {
        events.push_back("reward " + std::to_string(r.amount));
    });
    ads.OnRewardedHidden.add([&](std::string, MediationAdInfo) { events.push_back("hidden"); });
    ads.setHasUserConsent(true);
    ads.setSdkKey("key-from-the-scene");
    ads.initializeSdk();
    world.advanceSeconds(0.2);
    EXPECT_TRUE(ads.isInitialized());
    std::string error;
    // The empty unit name makes this the setting for rewarded units without one of their own,
    // which is how it reaches unit r.
    ASSERT_TRUE(ads.configure(MediationFormat::Rewarded, "", "length", "1s", error));
    ads.loadRewardedAd("r");
    ads.loadRewardedAd("r");  // loading already: not another request
    EXPECT_FALSE(ads.isRewardedAdReady("r"));
    world.advanceSeconds(0.5);
    EXPECT_TRUE(ads.isRewardedAdReady("r"));
    EXPECT_EQ(ads.loadRequests("r"), 1);
    // Showing uses up the loaded ad at once: r stops being ready before any frame has passed, and
    // another show would need another load.
    ads.showRewardedAd("r");
    EXPECT_FALSE(ads.isRewardedAdReady("r"));
    // Covers the ad's whole length of 1 s with a little to spare, so that it is watched to its end
    // and earns the reward.
    world.advanceSeconds(1.1);
    EXPECT_EQ(events, (std::vector<std::string>{"initialised", "displayed", "paid r", "reward 1", "hidden"}));
    ads.showRewardedAd("r");  // nothing loaded: nothing shown
    EXPECT_EQ(adOverlayOnScreen(world), nullptr);
    EXPECT_EQ(ads.shows(), 1);
}

// With user=close the simulated user closes the ad without a click from the test, and this happens
// within the 1.1 s stepped after the show.
TEST(SdkMediation, AnInterstitialClosedEarlyIsHiddenWithoutReward) {
    World world;
    MediationAds& ads = deterministic(world).system<MediationAds>();
    std::vector<std::string> events;
    ads.OnInterstitialLoaded.add([&](std::string u, MediationAdInfo) { events.push_back("loaded " + u); });
    ads.OnInterstitialHidden.add([&](std::string, MediationAdInfo) { events.push_back("hidden"); });
    const auto token =
        ads.OnInterstitialRevenuePaid.add([&](std::string, MediationAdInfo) { events.push_back("paid"); });
    // The token returned by add identifies the handler to remove. It is removed before the show,
    // so the missing "paid" in the final list proves that it no longer hears anything.
    ads.OnInterstitialRevenuePaid.remove(token);
    std::string error;
    ASSERT_TRUE(ads.configure(MediationFormat::Interstitial, "i", "user", "close", error));
    ads.loadInterstitial("i");
    world.advanceSeconds(0.5);
    ads.showInterstitial("i");
    world.advanceSeconds(1.1);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded i", "hidden"}));
}

// Records what the third network tells its listener.
struct Listener : ThirdInitializationListener, ThirdLoadListener, ThirdShowListener {
    // One list serves all three listener interfaces, so a test can compare the order of start-up,
    // load and show events with each other.
    std::vector<std::string> heard;
    void OnInitializationComplete() override { heard.push_back("initialised"); }
    void OnInitializationFailed(ThirdInitializationError e, const std::string&) override {
        heard.push_back("init failed " + errorName(e));
    }
    void OnAdLoaded(const std::string& u) override { heard.push_back("loaded " + u); }
    void OnAdFailedToLoad(const std::string& u, ThirdLoadError e, const std::string&) override {
        heard.push_back("load failed " + u + " " + errorName(e));
    }
    void OnShowFailure(const std::string& u, ThirdShowError e, const std::string&) override {
        heard.push_back("show failed " + u + " " + errorName(e));
    }
    void OnShowStart(const std::string& u) override { heard.push_back("start " + u); }
    void OnShowClick(const std::string& u) override { heard.push_back("click " + u); }
    void OnShowComplete(const std::string& u, ThirdShowCompletionState s) override {
        heard.push_back("complete " + u + " " + stateName(s));
    }
};

// Rewarded plays its full second and reports Completed. Interstitial is closed by the simulated
// user at 0.5 s of that second and reports Skipped. Two further shows fail, one before start-up
// has finished and one after the ad was used up.
TEST(SdkThirdNetwork, ShowsCompleteWhenWatchedAndAreSkippedWhenClosed) {
    World world;
    ThirdAds& ads = deterministic(world).system<ThirdAds>();
    Listener listener;
    std::string error;
    ASSERT_TRUE(ads.configure("", "length", "1s", error));
    // Settings under a placement name add to those under the empty name: Interstitial keeps the
    // common length of 1s and gets its own user behaviour.
    ASSERT_TRUE(ads.configure("Interstitial", "user", "close", error));
    ASSERT_TRUE(ads.configure("Interstitial", "close", "0.5s", error));
    ads.initialize("game-id-from-the-scene", true, &listener);
    ads.load("Rewarded", &listener);
    ads.load("Interstitial", &listener);
    // Start-up is answered only as frames pass, so this show is refused with NotInitialized, and
    // that refusal is heard before the initialised event.
    ads.show("Rewarded", &listener);  // not started yet
    world.advanceSeconds(0.5);
    EXPECT_EQ(ads.gameId(), "game-id-from-the-scene");
    EXPECT_TRUE(ads.testMode());
    ads.show("Rewarded", &listener);
    adOverlayOnScreen(world)->Click();
    // Time must pass here until the rewarded ad has closed, since the next show needs a free
    // screen.
    world.advanceSeconds(1.1);
    ads.show("Interstitial", &listener);
    world.advanceSeconds(1.1);
    ads.show("Interstitial", &listener);  // shown already, not loaded again
    // Even an immediate refusal reaches the listener through delivery, so one more frame is needed
    // to hear NotReady.
    world.step();
    EXPECT_EQ(listener.heard,
              (std::vector<std::string>{"show failed Rewarded NotInitialized", "initialised", "loaded Rewarded",
                                        "loaded Interstitial", "start Rewarded", "click Rewarded",
                                        "complete Rewarded Completed", "start Interstitial",
                                        "complete Interstitial Skipped", "show failed Interstitial NotReady"}));
}

// The first load proves that the listener is heard at all; the second is still waiting for its
// answer when the listener is removed. The count staying at 1 shows that pending answers are
// dropped too.
TEST(SdkThirdNetwork, ARemovedListenerHearsNothingMore) {
    World world;
    ThirdAds& ads = deterministic(world).system<ThirdAds>();
    Listener listener;
    std::string error;
    ASSERT_TRUE(ads.configure("", "fill", "no", error));
    ads.load("Rewarded", &listener);
    world.advanceSeconds(0.5);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"load failed Rewarded NoFill"}));
    ads.load("Rewarded", &listener);
    // The network holds a plain pointer to the listener, so removal has to stop answers already
    // under way and not just later requests.
    ads.removeListener(&listener);
    world.advanceSeconds(0.5);
    EXPECT_EQ(listener.heard.size(), 1u);
}

TEST(SdkThirdNetwork, AListenerRemovedWhileItsAdIsOnScreenHearsNothingMore) {
    World world;
    ThirdAds& ads = deterministic(world).system<ThirdAds>();
    Listener listener;
    ads.initialize("game", false, &listener);
    ads.load("Rewarded", &listener);
    world.advanceSeconds(0.5);
    ads.show("Rewarded", &listener);
    // Lets the start event arrive before the removal, so that it is the last entry and a later
    // completion would show up as an extra one.
    world.step();
    ads.removeListener(&listener);
    const std::size_t heard = listener.heard.size();
    // Closing would normally report the show's completion. Two frames leave time for it to arrive
    // if the removed listener were still being told.
    adOverlayOnScreen(world)->Close();
    world.advanceFrames(2);
    EXPECT_EQ(listener.heard.size(), heard);
    EXPECT_EQ(listener.heard.back(), "start Rewarded");
}

}  // namespace
