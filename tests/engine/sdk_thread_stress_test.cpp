// Rewarded ads at full speed on four delivery workers: every reward earned reaches the game once, on
// the main thread, through the network's main-thread executor. Run under ThreadSanitizer in CI.
#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/engine_types.hpp"
#include "engine/runtime/world.hpp"
#include "engine/sdk/primary_ads.hpp"

using namespace engine::sdk;

namespace {

// The loads are all requested up front; their callbacks queue finished ads, and the frame loop
// shows them one at a time. Each reward callback hands its bookkeeping to runOnMainThread, so the
// counts at the end reveal a reward that was lost, doubled or run on the wrong thread.
TEST(SdkThreadStress, FourWorkersDeliverEveryRewardOnceOnTheMainThread) {
    constexpr int kAds = 20000;  // 20,000 loads, 60,000 show events, 20,000 rewards, 20,000 closes
    engine::registerEngineTypes();
    engine::World world;
    Delivery& delivery = world.system<Delivery>();
    delivery.setMode(DeliveryMode::Threaded, 4);
    PrimaryAds& ads = world.system<PrimaryAds>();
    AdBehaviour behaviour;
    behaviour.latency = 0;
    behaviour.length = 0.001;  // ends at the first frame it is on screen
    ads.setBehaviour(AdFormat::Rewarded, behaviour);

    const std::thread::id mainThread = std::this_thread::get_id();
    // Guards ready, which the load callbacks fill while the frame loop takes from it.
    std::mutex mutex;
    std::deque<std::shared_ptr<RewardedAd>> ready;
    // Atomic because callbacks on several workers may increment them at the same time.
    std::atomic<int> callbacks{0}, rewardsOnWorkers{0}, rewardsOnMain{0}, closes{0};
    std::vector<int> granted(kAds, 0);  // main thread only
    int grantedTotal = 0;
    bool grantedOffMain = false;

    for (int i = 0; i < kAds; ++i)
        ads.loadRewarded("unit/rewarded", {}, [&](std::shared_ptr<RewardedAd> ad, std::optional<AdError>) {
            ++callbacks;
            // The handlers go on before the ad enters ready, since the frame loop may show it as
            // soon as the lock is released.
            ad->onFullScreenContentOpened([&] { ++callbacks; });
            ad->onImpressionRecorded([&] { ++callbacks; });
            ad->onPaid([&](AdValue) { ++callbacks; });
            ad->onFullScreenContentClosed([&] {
                ++callbacks;
                ++closes;
            });
            const std::lock_guard lock(mutex);
            ready.push_back(std::move(ad));
        });

    int shown = 0;
    long long frames = 0;
    // The frame limit, 20 * 20,000 = 400,000, turns a lost reward into a failed expectation
    // instead of an endless loop.
    while (grantedTotal < kAds && frames < 20LL * kAds) {
        std::shared_ptr<RewardedAd> next;
        if (!ads.showing() && shown < kAds) {
            const std::lock_guard lock(mutex);
            if (!ready.empty()) {
                next = std::move(ready.front());
                ready.pop_front();
            }
        }
        if (next) {
            const int id = shown++;
            // id is copied because shown moves on; it ties the reward to one slot of granted.
            next->show([&, id](AdReward) {
                ++callbacks;
                if (std::this_thread::get_id() != mainThread) ++rewardsOnWorkers;
                ads.runOnMainThread([&, id] {
                    if (std::this_thread::get_id() == mainThread)
                        ++rewardsOnMain;
                    else
                        grantedOffMain = true;
                    ++granted[id];
                    ++grantedTotal;
                });
            });
        }
        world.step();
        ++frames;
        // Nothing on screen and nothing loaded yet: wait for the workers rather than spin.
        if (!ads.showing() && !next) delivery.waitIdle();
    }
    // The loop ends on the last reward, but that ad's close may still be in delivery, so the
    // workers are drained before a final frame.
    delivery.waitIdle();
    world.step();

    EXPECT_EQ(shown, kAds);
    EXPECT_EQ(grantedTotal, kAds);
    EXPECT_FALSE(grantedOffMain);
    EXPECT_EQ(rewardsOnMain, kAds);
    EXPECT_EQ(rewardsOnWorkers, kAds) << "the network earns its rewards on its own threads";
    for (int id = 0; id < kAds; ++id) ASSERT_EQ(granted[id], 1) << "reward of ad " << id;
    EXPECT_EQ(closes, kAds);
    // Six per ad: load, opened, impression, paid, closed and reward, 120,000 in all.
    EXPECT_EQ(callbacks, 6 * kAds);
}

}  // namespace
