// Interstitials of the primary manager: the show before the network is up, the alternation, the
// single loaded ad and its clean-up after a show.
#include <gtest/gtest.h>

#include "ads/admob_ads_manager.hpp"
#include "tests/ads/ads_world.hpp"

namespace {

using adstest::AdsWorld;

TEST(Interstitial, AShowBeforeTheNetworkIsUpRetriesTheStartAndKeepsTheTurn) {
    AdsWorld w([](AdmobAdsManager& ads) {
        ads.ID_Live = true;  // third-network turns exist ...
        ads.object().world().device().overrideTimeZoneName("Central European Standard Time");
    });
    // The start request does get an answer, but without a `MobileAds` entry the manager does not
    // count itself as initialized. The list is replaced before the first frame, so the first
    // answer already carries it.
    w.network.setAdapters(
        {{"SomeOtherAdapter", engine::sdk::AdapterState::Ready, "Ready"}});  // ... and it never starts
    auto& third = w.world.createObject("Nova").addComponent<adstest::FakeNovaAdsManager>();
    w.startNetwork();
    ASSERT_FALSE(w.ads->isAdmobInitialized);
    EXPECT_EQ(w.count("KV >> Admob:Start_Initializing"), 1);

    w.ads->ShowInterstitial();
    // A request made before the network is up does not use a turn; otherwise the next one would go
    // to the third network.
    EXPECT_EQ(AdmobAdsManager::xyz_int, 0);
    EXPECT_EQ(w.count("KV >> Admob:Start_Initializing"), 2);  // the retry
    // The flag is lowered by the retry and raised again 20 s later, so further requests in between
    // start nothing.
    EXPECT_FALSE(w.ads->trytoInitializeOnceMore);
    w.ads->ShowInterstitial();
    EXPECT_EQ(w.count("KV >> Admob:Start_Initializing"), 2);  // at most one retry per 20 s
    EXPECT_EQ(third.interstitialShows, 0);
    w.seconds(20);
    EXPECT_TRUE(w.ads->trytoInitializeOnceMore);

    // Up at last: the next request is still the primary network's turn.
    w.network.setAdapters({{"MobileAds", engine::sdk::AdapterState::Ready, "Ready"}});
    // This request shows nothing; it spends the renewed retry on a start that now succeeds. Its
    // turn is kept too, which is why the next show is still the primary network's and moves the
    // counter from 0 to 1.
    w.ads->ShowInterstitial();
    w.seconds(1);
    ASSERT_TRUE(w.ads->isAdmobInitialized);
    w.ads->ShowInterstitial();
    EXPECT_EQ(w.network.shows(), 1);
    EXPECT_EQ(third.interstitialShows, 0);
    EXPECT_EQ(AdmobAdsManager::xyz_int, 1);
}

TEST(Interstitial, AlternatesWithTheThirdNetworkWhenTheTimeZoneSwitchIsOff) {
    AdsWorld w([](AdmobAdsManager& ads) {
        ads.ID_Live = true;
        ads.object().world().device().overrideTimeZoneName("Central European Standard Time");
    });
    auto& third = w.world.createObject("Nova").addComponent<adstest::FakeNovaAdsManager>();
    w.seconds(1);
    struct Turn {
        int primaryShows, thirdShows, counter;
    };
    // The counter picks the network and then flips: at 0 the primary shows and it becomes 1, at 1
    // the third network shows and it returns to 0.
    for (const Turn expected : {Turn{1, 0, 1}, Turn{1, 1, 0}, Turn{2, 1, 1}}) {
        w.ads->ShowInterstitial();
        EXPECT_EQ(w.network.shows(), expected.primaryShows);
        EXPECT_EQ(third.interstitialShows, expected.thirdShows);
        EXPECT_EQ(AdmobAdsManager::xyz_int, expected.counter);
        w.seconds(2);  // the ad plays and closes
        // The next ad is asked for by hand after each show. After the third network's turn the
        // primary's ad is still loaded, so the call makes no new request.
        w.ads->LoadInterstitial();
        w.seconds(1);
    }
}

TEST(Interstitial, EveryRequestIsThePrimaryNetworksWhenTheTimeZoneMatches) {
    AdsWorld w([](AdmobAdsManager& ads) {
        ads.ID_Live = true;
        ads.object().world().device().overrideTimeZoneName("Pakistan Standard Time");
    });
    auto& third = w.world.createObject("Nova").addComponent<adstest::FakeNovaAdsManager>();
    w.seconds(1);
    ASSERT_TRUE(w.ads->_Name);
    for (int i = 0; i < 2; ++i) {
        w.ads->ShowInterstitial();
        w.seconds(2);
        w.ads->LoadInterstitial();
        w.seconds(1);
    }
    EXPECT_EQ(w.network.shows(), 2);
    EXPECT_EQ(third.interstitialShows, 0);
    // Two requests take it from 0 to 1 and back to 0, while the matching time zone keeps both on
    // the primary network.
    EXPECT_EQ(AdmobAdsManager::xyz_int, 0);  // the counter toggles all the same
}

TEST(Interstitial, OneLoadedAtATimeAndCleanedUpAfterItsShow) {
    AdsWorld w;
    w.seconds(1);
    ASSERT_TRUE(w.ads->IsInterstitialAdReady());
    EXPECT_TRUE(AdmobAdsManager::Interstitial_Loaded);
    EXPECT_EQ(MediationHandler::iAdStatus, AdLoadingStatus::Loaded);
    w.ads->LoadInterstitial();
    EXPECT_EQ(w.network.loadRequests("unit/interstitial"), 1);  // one is ready: no new request

    w.ads->ShowInterstitial();
    EXPECT_TRUE(AdmobAdsManager::ForeGroundedAD);
    EXPECT_TRUE(AdmobAdsManager::InterstitialShowd);
    // The opening is taken in on a later frame, so the flag is read after 0.2 s, well inside the
    // ad's 1 s length.
    w.frames(2);
    EXPECT_TRUE(AdmobAdsManager::isAdPlaying);
    EXPECT_EQ(MediationHandler::iAdStatus, AdLoadingStatus::NotLoaded);
    w.seconds(2);
    EXPECT_FALSE(AdmobAdsManager::isAdPlaying);
    EXPECT_TRUE(w.logged("KV >> Admob:iad:Closed"));
    // The closed ad has to be released: a ready ad blocks new requests, and the load below must
    // reach the network.
    EXPECT_EQ(w.ads->interstitial.get(), nullptr);
    w.ads->LoadInterstitial();
    EXPECT_EQ(w.network.loadRequests("unit/interstitial"), 2);
}

TEST(Interstitial, NoFillIsLoggedAndMayBeAskedForAgainAtOnce) {
    AdsWorld w;
    engine::sdk::AdBehaviour noFill = w.network.behaviour(engine::sdk::AdFormat::Interstitial);
    noFill.fill = engine::sdk::Fill::NoFill;
    // No frame has run yet, so the manager's first automatic load already meets this behaviour.
    w.network.setBehaviour(engine::sdk::AdFormat::Interstitial, noFill);
    w.seconds(1);
    EXPECT_EQ(MediationHandler::iAdStatus, AdLoadingStatus::NoInventory);
    EXPECT_TRUE(w.logged("Interstitial ad failed to load an ad with error : No fill."));
    w.ads->ShowInterstitial();
    EXPECT_TRUE(w.logged("Interstitial in null"));
    w.ads->LoadInterstitial();
    EXPECT_EQ(w.network.loadRequests("unit/interstitial"), 2);
}

// A scene without the third network's manager: its turn is reported as a scene-data error naming
// the manager, and the turn passes, so the next request is the primary network's.
TEST(Interstitial, AMissingThirdNetworkIsReportedAndItsTurnPasses) {
    AdsWorld w([](AdmobAdsManager& ads) {
        ads.ID_Live = true;
        ads.object().world().device().overrideTimeZoneName("Central European Standard Time");
    });
    w.seconds(1);
    w.ads->ShowInterstitial();  // primary
    w.seconds(2);
    w.ads->LoadInterstitial();
    w.seconds(1);
    // The guard catches the error, logs it and returns false, so the test can go on. The counter
    // has already flipped back to 0 by then, which is what lets the turn pass.
    EXPECT_FALSE(w.world.guard(w.ads, "ShowInterstitial", [&] { w.ads->ShowInterstitial(); }));
    EXPECT_TRUE(w.log->contains("Nova_Ads_Manager"));
    EXPECT_EQ(AdmobAdsManager::xyz_int, 0);
    int rewards = 0;
    w.ads->ShowRewardedVideo([&] { ++rewards; });  // primary
    w.seconds(2);
    // The third network's turn normally grants the reward at once, but the error comes before the
    // grant, so the count stays at 1. Rewarded videos alternate on their own counter, `xyz_rwd`.
    EXPECT_FALSE(w.world.guard(w.ads, "ShowRewardedVideo", [&] { w.ads->ShowRewardedVideo([&] { ++rewards; }); }));
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(AdmobAdsManager::xyz_rwd, 0);
    w.ads->ShowInterstitial();
    // One interstitial, one rewarded video and this interstitial make three; the ad loaded before
    // the failed turn was still unused and serves here.
    EXPECT_EQ(w.network.shows(), 3);
}

}  // namespace
