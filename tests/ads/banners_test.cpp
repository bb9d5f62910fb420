// Banner views: loaded is kept apart from wanted on screen, and a view that loads while wanted shows.
#include <gtest/gtest.h>

#include <utility>

#include "ads/admob_ads_manager.hpp"
#include "ads/grs_ad_ids.hpp"
#include "ads/medium_banner_handler.hpp"
#include "tests/ads/ads_world.hpp"

namespace {

using adstest::AdsWorld;

// Banners answer after 1 s: long enough to ask for them before they load.
AdsWorld slowBanners(const std::function<void(AdmobAdsManager&)>& configure = {}) {
    // The hook runs after the constructor has given banners their 0.1 s latency and before the
    // manager's object is switched on, so the first banner request already gets the slow answer.
    // The returned world is built directly in the caller's variable, which keeps its `network` and
    // `consent` references pointing into its own `world`.
    return AdsWorld(configure, [](AdsWorld& w) {
        engine::sdk::AdBehaviour slow = w.network.behaviour(engine::sdk::AdFormat::Banner);
        slow.latency = 1;
        w.network.setBehaviour(engine::sdk::AdFormat::Banner, slow);
    });
}

TEST(Banners, AMediumRectangleWantedBeforeItLoadedShowsOnceLoaded) {
    AdsWorld w = slowBanners();
    // Three frames are 0.3 s: enough for the views to exist, too short for their 1 s answer.
    w.startNetwork();
    ASSERT_NE(w.ads->MediumBanner, nullptr);
    w.ads->ShowMediumBanner();
    // `isMRecShowing` records the wish alone; whether the view is on screen is read from
    // `shown()`.
    EXPECT_TRUE(AdmobAdsManager::isMRecShowing);
    EXPECT_FALSE(w.ads->MediumBanner->shown());
    // 0.3 s plus 1.5 s passes the 1 s latency, so the load handler runs and finds the wish still
    // set.
    w.seconds(1.5);
    EXPECT_TRUE(AdmobAdsManager::isMediumBannerLoaded);
    EXPECT_EQ(MediationHandler::mediumBannerStatus, AdLoadingStatus::Loaded);
    EXPECT_TRUE(w.ads->MediumBanner->shown());
    EXPECT_EQ(w.ads->MediumBanner->anchor(), engine::sdk::BannerAnchor::BottomLeft);
}

TEST(Banners, ATopBannerWantedBeforeItLoadedShowsAtTheTop) {
    AdsWorld w = slowBanners();
    w.startNetwork();
    w.ads->ShowSmallBanner();
    EXPECT_TRUE(AdmobAdsManager::isSmallBannerShowing);
    EXPECT_FALSE(w.ads->SmallBanner->shown());
    w.seconds(1.5);
    EXPECT_TRUE(w.ads->SmallBanner->shown());
    EXPECT_EQ(w.ads->SmallBanner->anchor(), engine::sdk::BannerAnchor::Top);
}

// The skip switch acts on visibility only: the wish is recorded and the banner still loads, so
// neither flag tells whether the top banner can be seen.
TEST(Banners, ATopBannerSkippedIsStillWantedButNeverShown) {
    AdsWorld w = slowBanners([](AdmobAdsManager& ads) { ads.Skip_Banner_Top = true; });
    w.startNetwork();
    w.ads->ShowSmallBanner();
    EXPECT_TRUE(AdmobAdsManager::isSmallBannerShowing);
    w.seconds(1.5);
    EXPECT_TRUE(AdmobAdsManager::isSmallBannerLoaded);
    EXPECT_FALSE(w.ads->SmallBanner->shown());
}

TEST(Banners, HidingClearsTheWishAndAHiddenViewStaysHiddenWhenItLoads) {
    AdsWorld w = slowBanners();
    w.startNetwork();
    w.ads->ShowMediumBanner();
    // The wish is withdrawn while the request is still under way, so the answer that comes later
    // must not bring the view up.
    w.ads->hideMediumBanner();
    EXPECT_FALSE(AdmobAdsManager::isMRecShowing);
    w.seconds(1.5);
    EXPECT_FALSE(w.ads->MediumBanner->shown());
}

// Leaving a panel in a gameplay scene (build indices 2 to 5) hides the medium rectangle only;
// elsewhere the top banner comes back.
TEST(Banners, AMediumRectangleHandlerBringsTheTopBannerBackOutsideGameplay) {
    // Index 1 lies outside the gameplay range and 3 inside it. Each pass builds its own world, so
    // flags and log lines of the first pass cannot satisfy the second.
    for (const auto& [buildIndex, topBack] : {std::pair{1, true}, std::pair{3, false}}) {
        AdsWorld w;
        // The scene's builder adds nothing; only its build index matters. The manager was created
        // before the load and is used after it, so it has to survive the scene change.
        w.world.scenes().add({"Scene", buildIndex, [] { return [](engine::World&) {}; }});
        w.world.loadScene("Scene");
        w.seconds(1);
        engine::SceneObject& panel = w.world.createObject("Panel");
        // Adding the handler to the active panel is what asks for the rectangle; switching the
        // panel off below is what hides it.
        panel.addComponent<MediumBannerHandler>();
        ASSERT_TRUE(w.ads->MediumBanner->shown()) << buildIndex;
        panel.setActive(false);
        EXPECT_FALSE(w.ads->MediumBanner->shown()) << buildIndex;
        EXPECT_EQ(w.ads->SmallBanner->shown(), topBack) << buildIndex;
        EXPECT_EQ(w.logged("Hiding medium banner and showing small banner"), topBack) << buildIndex;
    }
}

TEST(Banners, TheBottomBannerCountsAsCreatedTwoAndAHalfSecondsLater) {
    AdsWorld w([](AdmobAdsManager& ads) { ads.AndroidAdmob_ID.Small_CR_Allow = true; });
    w.startNetwork();
    ASSERT_NE(w.ads->sb_bottom, nullptr);
    EXPECT_FALSE(w.ads->isAdLoaded);
    EXPECT_FALSE(w.ads->sb_bottom->shown());
    // Together with the three start frames this reaches 2.8 s, leaving 0.3 s for the network start
    // before the delay is counted.
    w.seconds(2.5);
    EXPECT_TRUE(w.ads->isAdLoaded);
    w.ads->Btn_Show_Bottom(AdPosition::BottomRight);
    EXPECT_TRUE(w.ads->sb_bottom->shown());
    w.ads->Btn_Hide_Bottom();
    EXPECT_FALSE(w.ads->sb_bottom->shown());
}

TEST(Banners, ARefreshFailureKeepsTheLoadedFlag) {
    AdsWorld w;
    w.seconds(1);
    ASSERT_TRUE(AdmobAdsManager::isSmallBannerLoaded);
    engine::sdk::AdBehaviour fails = w.network.behaviour(engine::sdk::AdFormat::Banner);
    fails.fill = engine::sdk::Fill::NoFill;
    w.network.setBehaviour(engine::sdk::AdFormat::Banner, fails);
    // The first load succeeded under the old behaviour, so this second request on the same view is
    // the one that fails. Afterwards the flag and the status disagree on purpose: the flag stays
    // true while the status becomes `NoInventory`.
    w.ads->SmallBanner->load(engine::sdk::AdRequest{});
    w.seconds(1);
    EXPECT_TRUE(AdmobAdsManager::isSmallBannerLoaded);
    EXPECT_EQ(MediationHandler::smallBannerStatus, AdLoadingStatus::NoInventory);
    EXPECT_TRUE(w.logged("SmallBanner:Refresh_Failed"));
}

}  // namespace

// The in-game cross-promotion panels: off by default; when on, they cycle and stop the game while
// the interstitial panel is up.
TEST(CrossPromotion, OffByDefaultAndCyclingWhenOn) {
    // `AdsWorld` needs no prefix even outside the unnamed namespace, because names declared there,
    // the using-declaration included, stay visible in the rest of the file.
    AdsWorld w;
    w.seconds(1);
    engine::SceneObject& first = w.world.createObject("CP0");
    engine::SceneObject& second = w.world.createObject("CP1");
    for (engine::SceneObject* panel : {&first, &second}) {
        panel->setActive(false);
        w.ads->CPInterstitial.push_back(panel->ref());
    }
    w.ads->ShowCrossPermotion_Interstitial();
    EXPECT_FALSE(first.activeSelf());
    EXPECT_EQ(w.world.time().timeScale, 1);

    GRS_AdIDs::UseCrossPermotion = true;
    w.ads->ShowMediumBanner(AdPosition::BottomLeft);
    // The earlier call with the switch off did not advance the cycle, so the first panel is the
    // one that opens.
    w.ads->ShowCrossPermotion_Interstitial();
    EXPECT_TRUE(first.activeSelf());
    EXPECT_EQ(w.world.time().timeScale, 0);
    EXPECT_FALSE(w.ads->MediumBanner->shown());  // hidden under the panel, still wanted
    EXPECT_TRUE(AdmobAdsManager::isMRecShowing);
    w.ads->Close_CP_Interstitial(first.ref());
    EXPECT_FALSE(first.activeSelf());
    EXPECT_EQ(w.world.time().timeScale, 1);
    EXPECT_TRUE(w.ads->MediumBanner->shown());
    // The cycle remembers its place across a close: the first panel was shown last, so the second
    // follows, and after it the list wraps to the first.
    w.ads->ShowCrossPermotion_Interstitial();
    EXPECT_TRUE(second.activeSelf());
    w.ads->ShowCrossPermotion_Interstitial();
    EXPECT_TRUE(first.activeSelf());  // round again
    // The switch is static and outlives this world, so it is put back by hand, although building
    // another `AdsWorld` clears it too.
    GRS_AdIDs::UseCrossPermotion = false;
}
