// App-open ads: the single scheme's foreground return and the tier scheme's highest loaded tier.
#include <gtest/gtest.h>

#include <string>

#include "ads/admob_ads_manager.hpp"
#include "ads/app_open_manager.hpp"
#include "engine/media/ui.hpp"
#include "tests/ads/ads_world.hpp"

namespace {

using adstest::AdsWorld;

// The tier manager on the ad manager's object, with three units; tiers whose unit does not fill
// stay unloaded.
AppOpenManager& addTiers(AdsWorld& w) {
    w.adsObject->setActive(false);
    auto& tiers = w.adsObject->addComponent<AppOpenManager>();
    tiers.ADMOB_AppOpen_ID = {"unit/high", "unit/med", "unit/low"};
    tiers.AppOpen_Load = 100;  // the tests start the batches themselves
    w.adsObject->setActive(true);
    return tiers;
}

void noFill(AdsWorld& w, const std::string& unit) {
    engine::sdk::AdBehaviour none = w.network.behaviour(engine::sdk::AdFormat::AppOpen);
    none.fill = engine::sdk::Fill::NoFill;
    w.network.setUnitBehaviour(unit, none);
}

TEST(AppOpenTiers, AShowRequestShowsTheHighestLoadedTier) {
    AdsWorld w([](AdmobAdsManager& ads) { ads.AndroidAdmob_ID.Appopen_Allow = false; });
    AppOpenManager& tiers = addTiers(w);
    tiers.LoadAllAppOpen();
    w.seconds(2);
    ASSERT_TRUE(tiers.isloadHighAppOpen && tiers.isloadMedAppOpen && tiers.isloadLowAppOpen);
    tiers.Btn_App_Show();
    EXPECT_EQ(w.network.shows(), 1);
    EXPECT_TRUE(w.logged("App Open Switch H Y"));
    EXPECT_FALSE(w.logged("App Open Switch M Y"));
    EXPECT_TRUE(AdmobAdsManager::ForeGroundedAD);
    EXPECT_EQ(tiers.TestAppOpenHighCounter, 2);
}

TEST(AppOpenTiers, WithOnlyTheLowTierLoadedTheOthersAreAskedForAndTheLowShows) {
    AdsWorld w([](AdmobAdsManager& ads) { ads.AndroidAdmob_ID.Appopen_Allow = false; });
    noFill(w, "unit/high");
    noFill(w, "unit/med");
    AppOpenManager& tiers = addTiers(w);
    auto& lowText = w.adsObject->addComponent<engine::Text>();
    tiers.AppOpenLowText = &lowText;
    tiers.LoadAllAppOpen();
    w.seconds(2);
    ASSERT_TRUE(tiers.isloadLowAppOpen);
    ASSERT_FALSE(tiers.isloadHighAppOpen || tiers.isloadMedAppOpen);
    EXPECT_EQ(lowText.text, "Loaded Low AppOpen 1");
    w.ads->Btn_App_Show();  // the tier scheme, through the primary manager
    EXPECT_EQ(w.network.loadRequests("unit/high"), 2);
    EXPECT_EQ(w.network.loadRequests("unit/med"), 2);
    EXPECT_EQ(w.network.shows(), 1);
    EXPECT_TRUE(w.logged("App Open Show 0"));
    EXPECT_TRUE(w.logged("App Open Show 1"));
    EXPECT_TRUE(w.logged("App Open Switch L Y"));
    EXPECT_EQ(lowText.text, "Show Low AppOpen 1");
    w.seconds(2);  // closed: the low tier loads again
    EXPECT_TRUE(w.logged("App Open Event L"));
    EXPECT_EQ(w.network.loadRequests("unit/low"), 2);
}

TEST(AppOpenTiers, SkippedAfterTheMenuShowsNothing) {
    AdsWorld w([](AdmobAdsManager& ads) { ads.AndroidAdmob_ID.Appopen_Allow = false; });
    AppOpenManager& tiers = addTiers(w);
    tiers.LoadAllAppOpen();
    w.seconds(2);
    w.ads->Btn_Skip_AppOpen();
    w.ads->Btn_App_Show();
    EXPECT_EQ(w.network.shows(), 0);
    EXPECT_TRUE(w.logged("AppOpen_Skip_All 3_ID's"));
}

TEST(AppOpenTiers, TheTestUnitServesEveryTier) {
    AdsWorld w;
    w.adsObject->setActive(false);
    auto& tiers = w.adsObject->addComponent<AppOpenManager>();
    tiers.Test_Ads = true;
    tiers.ADMOB_AppOpen_ID_Test = "unit/appopen-test";
    tiers.AppOpen_Load = 1;
    w.adsObject->setActive(true);
    w.seconds(3);
    EXPECT_EQ(w.network.loadRequests("unit/appopen-test"), 3);
    EXPECT_TRUE(w.logged("App Open ID Test"));
}

// Coming back from the game's own full-screen ad: the flag is consumed and no app-open ad shows.
TEST(AppOpenSingle, AReturnAfterTheGamesOwnAdShowsNothing) {
    AdsWorld w;
    w.seconds(1);
    ASSERT_TRUE(w.ads->appopenLoaded);
    w.ads->ShowInterstitial();
    ASSERT_TRUE(AdmobAdsManager::ForeGroundedAD);
    w.seconds(2);
    w.world.setAppPaused(true);
    w.world.setAppPaused(false);
    EXPECT_FALSE(AdmobAdsManager::ForeGroundedAD);
    EXPECT_EQ(w.network.shows(), 1);  // the interstitial only
    // The next return is the user's own: the loaded app-open ad shows.
    w.world.setAppPaused(true);
    w.world.setAppPaused(false);
    EXPECT_EQ(w.network.shows(), 2);
    EXPECT_TRUE(w.logged("KV >> Admob:aoad:WillDisplay_H_Ecpm"));
    w.seconds(2);  // closed: a new one is asked for at once
    EXPECT_TRUE(w.logged("KV >> Admob:aoad:Closed_"));
    EXPECT_EQ(w.network.loadRequests("unit/appopen"), 2);
}

TEST(AppOpenSingle, AnAdOlderThanFourHoursIsReplacedYetStillShown) {
    AdsWorld w([](AdmobAdsManager& ads) {
        ads.object().world().device().overrideLocalDateTime({2024, 3, 1, 10, 0, 0});
    });
    w.seconds(1);
    ASSERT_TRUE(w.ads->IsAppOpenAdAvailable());
    w.world.device().overrideLocalDateTime({2024, 3, 1, 14, 0, 0});
    EXPECT_FALSE(w.ads->IsAppOpenAdAvailable());
    w.ads->ShowAppOpenAd();
    EXPECT_EQ(w.network.shows(), 1);
}

}  // namespace
