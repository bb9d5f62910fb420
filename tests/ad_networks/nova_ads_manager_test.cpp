/*
 * Exercises the third network's manager alone, without a primary or mediation manager. Creating it
 * through third() starts the network and asks for the first loads at once, so network settings
 * that should affect those are made before that call. The tests then let time pass and read the
 * outcome from load and show counts, the log and the shared foreground flag.
 */
#include "ad_networks/nova_ads_manager.hpp"

#include <gtest/gtest.h>

#include "tests/ad_networks/ad_world.hpp"

using adtest::AdWorld;

namespace {

TEST(NovaAdsManager, StartsTheNetworkAndLoadsBothUnitsAtCreationThenAgainAfterFiveSeconds) {
    AdWorld w;
    auto& nova = w.third();
    EXPECT_EQ(::Nova_Ads_Manager::Instance.get(), &nova);
    EXPECT_EQ(nova.Game, "1234567");
    EXPECT_EQ(nova.intID, "Interstitial_Android");
    EXPECT_EQ(nova.rewID, "Rewarded_Android");
    EXPECT_EQ(w.thirdNetwork().gameId(), "1234567");
    // No frame has run yet, so these first loads were asked during creation. The second round is
    // seen at 5.1 s.
    EXPECT_EQ(w.thirdNetwork().loadRequests("Interstitial_Android"), 1);
    EXPECT_EQ(w.thirdNetwork().loadRequests("Rewarded_Android"), 1);
    w.world.advanceSeconds(1);
    EXPECT_TRUE(w.log->contains("Nova Ads initialization complete"));
    EXPECT_TRUE(w.log->contains("Loading Ad: Interstitial_Android"));
    w.world.advanceSeconds(4.1);
    EXPECT_EQ(w.thirdNetwork().loadRequests("Interstitial_Android"), 2);
    EXPECT_EQ(w.thirdNetwork().loadRequests("Rewarded_Android"), 2);
}

TEST(NovaAdsManager, TheLoadedLogAlwaysNamesTheRewardedUnit) {
    AdWorld w;
    w.third();
    w.world.advanceSeconds(1);
    int named = 0;
    // Adds 1 for each line that matches exactly, because the number of such lines matters here and
    // not just their presence.
    for (const auto& line : w.log->lines()) named += line.text == "Loading Ad: Rewarded_Android";
    EXPECT_EQ(named, 3) << "one for the rewarded request, one for each unit that loaded";
}

// Times are counted from the show request: the flag is still set at 0.35 s and cleared by 0.40 s,
// and the reload comes between 0.40 s and 1.05 s.
TEST(NovaAdsManager, AShowSetsTheForegroundFlagForAMomentAndLoadsTheUnitAgainASecondLater) {
    AdWorld w;
    auto& nova = w.third();
    w.world.advanceSeconds(1);
    nova.Btn_Int_Show();
    EXPECT_TRUE(AdmobAdsManager::ForeGroundedAD);
    EXPECT_TRUE(w.log->contains("Showing Ad: Interstitial_Android"));
    w.world.advanceSeconds(0.35);
    EXPECT_TRUE(AdmobAdsManager::ForeGroundedAD);
    w.world.advanceSeconds(0.05);
    EXPECT_FALSE(AdmobAdsManager::ForeGroundedAD) << "cleared 0.369 s after the request";
    EXPECT_EQ(w.thirdNetwork().loadRequests("Interstitial_Android"), 1);
    w.world.advanceSeconds(0.65);
    EXPECT_EQ(w.thirdNetwork().loadRequests("Interstitial_Android"), 2);
}

// Shows at 0 s and 0.2 s bring reloads at about 1 s and 1.2 s, both done by the check at 1.3 s.
// With the load at creation that makes 3. The repeat load five seconds after creation is still to
// come and does not disturb the count.
TEST(NovaAdsManager, TwoRewardedShowsWithinASecondScheduleTwoReloads) {
    AdWorld w;
    auto& nova = w.third();
    w.world.advanceSeconds(1);
    nova.Btn_Rew_Show();
    w.world.advanceSeconds(0.2);
    nova.Btn_Rew_Show();  // the first is on screen: only logged as a show failure
    w.world.advanceSeconds(1.1);
    EXPECT_EQ(w.thirdNetwork().showRequests("Rewarded_Android"), 2);
    EXPECT_EQ(w.thirdNetwork().loadRequests("Rewarded_Android"), 3);
    EXPECT_TRUE(w.log->contains("Error showing Ad Unit Rewarded_Android: AlreadyShowing"));
}

// Compares the presence of the log line with the expectation, so a missing line after "watch" and
// a stray one after "close" both fail.
TEST(NovaAdsManager, ACompletedRewardedVideoIsLoggedASkippedOneIsNot) {
    for (const char* user : {"watch", "close"}) {
        AdWorld w;
        std::string error;
        ASSERT_TRUE(w.thirdNetwork().configure("", "user", user, error));
        auto& nova = w.third();
        w.world.advanceSeconds(1);
        nova.Btn_Rew_Show();
        w.watchToTheEnd();
        // Wrapped in std::string so that the characters are compared and not the pointers.
        EXPECT_EQ(w.log->contains("Nova Ads Rewarded Ad Completed"), std::string(user) == "watch") << user;
    }
}

// The second of waiting lets both units load, so the flag alone accounts for the missing shows.
TEST(NovaAdsManager, SkipAdsIgnoresShowRequests) {
    AdWorld w;
    auto& nova = w.third();
    nova.Skip_Ads = true;
    w.world.advanceSeconds(1);
    nova.Btn_Int_Show();
    nova.Btn_Rew_Show();
    EXPECT_FALSE(AdmobAdsManager::ForeGroundedAD);
    EXPECT_EQ(w.thirdNetwork().showRequests("Rewarded_Android"), 0);
    EXPECT_EQ(w.thirdNetwork().showRequests("Interstitial_Android"), 0);
}

// Both failures are set up before the manager exists, because it starts the network and loads as
// it is created. The expected lines stop after the dash, which leaves the network's own message
// text open.
TEST(NovaAdsManager, NetworkFailuresAreOnlyLogged) {
    AdWorld w;
    w.thirdNetwork().setInitializationFails(true);
    std::string error;
    ASSERT_TRUE(w.thirdNetwork().configure("Interstitial_Android", "fill", "no", error));
    w.third();
    w.world.advanceSeconds(1);
    EXPECT_TRUE(w.log->contains("Nova Ads Initialization Failed: InternalError - "));
    EXPECT_TRUE(w.log->contains("Error loading Ad Unit: Interstitial_Android: NoFill - "));
}

}  // namespace
