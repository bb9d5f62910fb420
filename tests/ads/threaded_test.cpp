// The primary manager with the network answering on four worker threads, as in the game: every
// reward earned reaches its reward operation once, on the main thread, while interstitials and
// banners load and show beside it. Run under ThreadSanitizer in CI.
#include <gtest/gtest.h>

#include <thread>

#include "ads/admob_ads_manager.hpp"
#include "tests/ads/ads_world.hpp"

namespace {

using adstest::AdsWorld;

TEST(ThreadedNetwork, EveryRewardReachesTheGameOnceOnTheMainThread) {
    constexpr int kRounds = 200;
    AdsWorld w({}, [](AdsWorld& world) { useFastThreadedNetwork(world, 4); });
    auto& delivery = w.world.system<engine::sdk::Delivery>();
    const auto settle = [&] {
        delivery.waitIdle();
        w.frames(1);
    };
    for (int frame = 0; frame < 10 && !w.ads->isAdmobInitialized; ++frame) settle();
    ASSERT_TRUE(w.ads->isAdmobInitialized);

    const std::thread::id mainThread = std::this_thread::get_id();
    int rewards = 0;
    bool offMain = false;
    int rounds = 0;
    for (long long frame = 0; rounds < kRounds && frame < 50LL * kRounds; ++frame) {
        w.ads->LoadRewardedVideo();
        w.ads->LoadInterstitial();
        if (w.ads->IsRewardedAdReady() && !AdmobAdsManager::isAdPlaying && !w.network.showing()) {
            w.ads->ShowRewardedVideo([&] {
                ++rewards;
                offMain = offMain || std::this_thread::get_id() != mainThread;
            });
            ++rounds;
        } else if (w.ads->IsInterstitialAdReady() && !w.network.showing()) {
            w.ads->ShowInterstitial();
        }
        w.ads->ShowMediumBanner();
        w.ads->hideMediumBanner();
        settle();
    }
    for (int frame = 0; frame < 20 && rewards < rounds; ++frame) settle();
    EXPECT_EQ(rounds, kRounds);
    EXPECT_EQ(rewards, kRounds);
    EXPECT_FALSE(offMain);
}

}  // namespace
