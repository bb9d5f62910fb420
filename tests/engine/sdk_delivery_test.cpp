/*
 * Drives the SDK's Delivery system through a World and checks when, in what order and on which
 * thread handed-in callbacks run. In deterministic mode a callback waits for the frame end that
 * covers its latency, so stepping the world is what makes it run. In threaded mode worker threads
 * run it, and waitIdle takes the place of stepping. The tests also cover switching modes with
 * callbacks pending, ending the world first, and a callback that throws.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/runtime/world.hpp"
#include "engine/sdk/delivery.hpp"

using engine::World;
using engine::sdk::Delivery;
using engine::sdk::DeliveryMode;

namespace {

struct Case {
    double latency;
    int frame;  // the frame at whose end the callback runs, counting the frame it was handed in as 1
};

TEST(SdkDelivery, DeterministicCallbacksRunAtTheFrameEndThatCoversTheirLatency) {
    // At 60 frames a second the latency is rounded up to whole frames, with a minimum of one: 0.02
    // s is 1.2 frames and so runs at frame 2, while 0 s still waits for the end of frame 1.
    for (const Case c : {Case{0, 1}, Case{1.0 / 60, 1}, Case{0.02, 2}, Case{0.5, 30}, Case{2, 120}}) {
        World world;
        Delivery& delivery = world.system<Delivery>();
        delivery.setMode(DeliveryMode::Deterministic);
        int ranAt = 0;
        delivery.deliver(delivery.newLane(), c.latency, [&] { ranAt = static_cast<int>(world.time().frameCount); });
        // Zero in ranAt means not run yet. The limit of 200 lies above the longest case, 120, so a
        // lost callback fails the comparison instead of looping forever.
        for (int frame = 1; frame <= 200 && ranAt == 0; ++frame) world.step();
        EXPECT_EQ(ranAt, c.frame) << "latency " << c.latency;
        EXPECT_EQ(delivery.pending(), 0u);
    }
}

TEST(SdkDelivery, DeterministicStepPostedToTheMainThreadRunsInTheNextFrame) {
    World world;
    Delivery& delivery = world.system<Delivery>();
    delivery.setMode(DeliveryMode::Deterministic);
    std::vector<std::pair<const char*, std::uint64_t>> seen;
    delivery.deliver(delivery.newLane(), 0, [&] {
        seen.emplace_back("callback", world.time().frameCount);
        world.mainThread().post([&] { seen.emplace_back("main-thread step", world.time().frameCount); });
    });
    world.advanceFrames(2);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].second, 1u);
    EXPECT_EQ(seen[1].second, 2u);
}

TEST(SdkDelivery, OneLaneKeepsItsOrderAndLaterLatenciesWait) {
    World world;
    Delivery& delivery = world.system<Delivery>();
    delivery.setMode(DeliveryMode::Deterministic);
    std::vector<int> order;
    const auto lane = delivery.newLane();
    // A latency of 0.1 s is 6 frames, so 1 and 2 are overtaken by the zero-latency callbacks
    // handed in after them, yet keep their order between themselves.
    delivery.deliver(lane, 0.1, [&] { order.push_back(1); });
    delivery.deliver(lane, 0.1, [&] { order.push_back(2); });
    delivery.deliver(lane, 0, [&] { order.push_back(0); });
    // A callback handed in by a callback waits at least one more frame.
    delivery.deliver(lane, 0, [&] { delivery.deliver(lane, 0, [&] { order.push_back(9); }); });
    world.step();
    EXPECT_EQ(order, (std::vector<int>{0}));
    world.step();
    EXPECT_EQ(order, (std::vector<int>{0, 9}));
    world.advanceFrames(6);
    EXPECT_EQ(order, (std::vector<int>{0, 9, 1, 2}));
}

TEST(SdkDelivery, ThreadedCallbacksRunOnWorkersInLaneOrder) {
    World world;
    Delivery& delivery = world.system<Delivery>();
    delivery.setMode(DeliveryMode::Threaded, 3);
    const std::thread::id mainThread = std::this_thread::get_id();
    std::mutex mutex;
    std::vector<std::vector<int>> perLane(6);
    std::atomic<int> onMain{0};
    std::vector<Delivery::Lane> lanes;
    for (int i = 0; i < 6; ++i) lanes.push_back(delivery.newLane());
    for (int n = 0; n < 500; ++n)
        for (int lane = 0; lane < 6; ++lane)
            delivery.deliver(lanes[lane], 0, [&, lane, n] {
                if (std::this_thread::get_id() == mainThread) ++onMain;
                // Different lanes may run at the same moment on the three workers, so the shared
                // vectors need the lock; onMain is atomic because it is counted outside it.
                const std::lock_guard lock(mutex);
                perLane[lane].push_back(n);
            });
    // Must come before the checks and before the test returns: the callbacks write to locals that
    // are destroyed earlier than the world.
    delivery.waitIdle();
    EXPECT_EQ(onMain, 0);
    for (const auto& lane : perLane) {
        ASSERT_EQ(lane.size(), 500u);
        for (int n = 0; n < 500; ++n) EXPECT_EQ(lane[n], n);
    }
}

TEST(SdkDelivery, ThreadedModeRunsWhatWaitedForAFrameEndInItsOrder) {
    World world;
    Delivery& delivery = world.system<Delivery>();
    delivery.setMode(DeliveryMode::Deterministic);
    std::mutex mutex;
    std::vector<int> order;
    const auto record = [&](int n) {
        return [&, n] {
            const std::lock_guard lock(mutex);
            order.push_back(n);
        };
    };
    delivery.deliver(delivery.newLane(), 1, record(2));
    delivery.deliver(delivery.newLane(), 0, record(1));
    // No frame is stepped in this test, so both callbacks can only run because the mode change
    // passes them on. They were handed in as 2, then 1, and must come out by latency.
    delivery.setMode(DeliveryMode::Threaded, 2);
    delivery.waitIdle();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(SdkDelivery, ThreadedCallbacksWaitingWhenTheWorldEndsNeverRun) {
    // Declared outside the inner scope so that the counter outlives the world whose callback
    // refers to it.
    std::atomic<int> ran{0};
    {
        World world;
        Delivery& delivery = world.system<Delivery>();
        delivery.deliver(delivery.newLane(), 3600, [&] { ++ran; });
        EXPECT_EQ(delivery.pending(), 1u);
    }
    EXPECT_EQ(ran, 0);
}

TEST(SdkDelivery, ACallbackThatThrowsIsReportedOnTheMainThread) {
    engine::WorldOptions options;
    // Keeps the error in the log, where the sink can see it, instead of letting it escape from
    // advanceFrames.
    options.rethrowInternalErrors = false;
    World world(options);
    auto capture = std::make_shared<engine::CaptureSink>();
    world.log().addSink(capture);
    Delivery& delivery = world.system<Delivery>();
    delivery.setMode(DeliveryMode::Deterministic);
    delivery.deliver(delivery.newLane(), 0, [] { throw std::runtime_error("bad answer"); });
    world.advanceFrames(2);
    EXPECT_TRUE(capture->contains("an SDK callback failed: bad answer"));
}

}  // namespace
