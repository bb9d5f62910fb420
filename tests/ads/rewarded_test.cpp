// Rewarded videos of the primary manager: the off switches, the next-frame readiness, the reward
// hand-off and the alternation with the third network.
#include <gtest/gtest.h>

#include "ads/admob_ads_manager.hpp"
#include "ads/reward_video_loading.hpp"
#include "tests/ads/ads_world.hpp"

namespace {

using adstest::AdsWorld;

TEST(Rewarded, SkipRewGrantsAtOnceWithoutAnAdOrATurn) {
    AdsWorld w([](AdmobAdsManager& ads) { ads.Skip_Rew = true; });
    w.startNetwork();
    int rewards = 0;
    w.ads->ShowRewardedVideo([&] { ++rewards; });
    w.ads->ShowRewardedVideo([&] { ++rewards; });
    EXPECT_EQ(rewards, 2);
    EXPECT_EQ(AdmobAdsManager::xyz_rwd, 0);
    EXPECT_EQ(w.network.loadRequests("unit/rewarded"), 0);  // the first batch loads no rewarded video
    EXPECT_EQ(w.network.shows(), 0);
}

TEST(Rewarded, RewAllowOffNeitherShowsNorRewards) {
    AdsWorld w([](AdmobAdsManager& ads) { ads.AndroidAdmob_ID.Rew_Allow = false; });
    w.startNetwork();
    int rewards = 0;
    w.ads->ShowRewardedVideo([&] { ++rewards; });
    w.seconds(3);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(w.network.shows(), 0);
    EXPECT_EQ(w.network.loadRequests("unit/rewarded"), 0);
    EXPECT_EQ(AdmobAdsManager::xyz_rwd, 0);
}

TEST(Rewarded, ALoadedVideoIsReadyOnlyFromTheNextFrame) {
    AdsWorld w({}, [](AdsWorld& world) {
        engine::sdk::AdBehaviour slow = world.network.behaviour(engine::sdk::AdFormat::Rewarded);
        slow.latency = 0.5;
        world.network.setBehaviour(engine::sdk::AdFormat::Rewarded, slow);
    });
    w.frames(2);  // the network starts, the first batch asks for a rewarded video
    ASSERT_EQ(w.network.loadRequests("unit/rewarded"), 1);
    auto& delivery = w.world.system<engine::sdk::Delivery>();
    for (int frame = 0; frame < 20 && delivery.pending() > 0; ++frame) w.frames(1);
    ASSERT_EQ(delivery.pending(), 0u);  // the answer has come, at the end of the last frame ...
    EXPECT_FALSE(w.ads->IsRewardedAdReady());
    EXPECT_EQ(MediationHandler::rAdStatus, AdLoadingStatus::Loading);
    EXPECT_FALSE(w.logged("KV >> Admob:rad:Loaded"));
    w.frames(1);  // ... and is taken in at the next one
    EXPECT_TRUE(w.ads->IsRewardedAdReady());
    EXPECT_EQ(MediationHandler::rAdStatus, AdLoadingStatus::Loaded);
    EXPECT_TRUE(w.logged("KV >> Admob:rad:Loaded"));
}

TEST(Rewarded, AWatchedVideoRewardsOnceOnTheMainThread) {
    AdsWorld w;
    w.seconds(1);
    ASSERT_TRUE(w.ads->IsRewardedAdReady());
    w.world.prefs().setInt("Showing2XRewarded", 1);
    int rewards = 0;
    w.ads->ShowRewardedVideo([&] { ++rewards; });
    EXPECT_TRUE(AdmobAdsManager::ForeGroundedAD);
    EXPECT_TRUE(AdmobAdsManager::RewardVideoShowed);
    EXPECT_EQ(w.world.prefs().getInt("Showing2XRewarded", -1), 0);
    EXPECT_EQ(AdmobAdsManager::xyz_rwd, 1);
    w.frames(2);
    EXPECT_TRUE(AdmobAdsManager::isAdPlaying);
    EXPECT_EQ(rewards, 0);
    w.seconds(2);  // the ad plays 1 s, then the reward and the close
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(AdmobAdsManager::isAdPlaying);
    EXPECT_TRUE(w.logged("Rewarded ad granted a reward: 1 Reward"));
    EXPECT_FALSE(w.ads->IsRewardedAdReady());  // shown: the next request loads a new one
}

TEST(Rewarded, ClosedEarlyOrNotLoadedGrantsNothing) {
    AdsWorld w;
    engine::sdk::AdBehaviour closes = w.network.behaviour(engine::sdk::AdFormat::Rewarded);
    closes.user = engine::sdk::UserAction::Close;
    closes.closeAfter = 0.3;
    w.network.setBehaviour(engine::sdk::AdFormat::Rewarded, closes);
    int rewards = 0;
    w.ads->ShowRewardedVideo([&] { ++rewards; });  // nothing loaded yet
    EXPECT_TRUE(w.logged("Rewarded ad is not ready yet."));
    w.seconds(1);
    w.ads->ShowRewardedVideo([&] { ++rewards; });
    w.seconds(2);
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(w.logged("KV >> Admob:rad:Closed_H_Ecpm"));
}

TEST(Rewarded, ShowingTwice2XRewardedIsLeftUnlessOne) {
    AdsWorld w;
    w.seconds(1);
    w.world.prefs().setInt("Showing2XRewarded", 2);
    w.ads->ShowRewardedVideo([] {});
    EXPECT_EQ(w.world.prefs().getInt("Showing2XRewarded", -1), 2);
}

// With the time-zone switch off, every second request goes to the third network, which is asked to
// show while the reward is granted at once; the third request is the primary network's again.
TEST(Rewarded, AlternatesWithTheThirdNetworkWhenTheTimeZoneSwitchIsOff) {
    AdsWorld w([](AdmobAdsManager& ads) {
        ads.ID_Live = true;
        ads.object().world().device().overrideTimeZoneName("Central European Standard Time");
    });
    auto& third = w.world.createObject("Nova").addComponent<adstest::FakeNovaAdsManager>();
    w.seconds(1);
    ASSERT_FALSE(w.ads->_Name);
    int rewards = 0;
    const auto reward = [&] { ++rewards; };

    w.ads->ShowRewardedVideo(reward);  // primary
    EXPECT_EQ(w.network.shows(), 1);
    EXPECT_EQ(third.rewardedShows, 0);
    w.seconds(2);
    EXPECT_EQ(rewards, 1);

    w.ads->ShowRewardedVideo(reward);  // third network: granted at once
    EXPECT_EQ(third.rewardedShows, 1);
    EXPECT_EQ(rewards, 2);
    EXPECT_EQ(w.network.shows(), 1);

    w.ads->LoadRewardedVideo();
    w.seconds(1);
    w.ads->ShowRewardedVideo(reward);  // primary again
    EXPECT_EQ(w.network.shows(), 2);
    EXPECT_EQ(third.rewardedShows, 1);
    w.seconds(2);
    EXPECT_EQ(rewards, 3);
}

TEST(Rewarded, AReadyVideoSpeedsUpTheLoadingPanel) {
    AdsWorld w;
    auto& panel = w.world.createObject("Panel").addComponent<Reward_Video_Loading>();
    Reward_Video_Loading::ins = &panel;
    w.seconds(1);
    EXPECT_FLOAT_EQ(panel.Loading_Time, 0.5f);
    EXPECT_TRUE(w.logged("RewardVideoReady///"));
}

// The reward request steps every reward button uses.
TEST(Rewarded, TheRewardRequestLoadsThenShows) {
    AdsWorld w;
    w.frames(1);
    ASSERT_EQ(RewardRequest::provider.get(), w.ads);
    w.frames(1);
    const float wait = RewardRequest::Load();
    EXPECT_FLOAT_EQ(wait, 6.0f);
    w.seconds(wait);
    int rewards = 0;
    RewardRequest::Show([&] { ++rewards; });
    w.seconds(2);
    EXPECT_EQ(rewards, 1);
}

}  // namespace
