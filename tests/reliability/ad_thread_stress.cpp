// Thread stress of the ad stand-ins: the primary network delivers on worker threads, as in the game,
// while the main thread runs frames without waiting for them. Two kinds of callbacks go through the
// one delivery core until it has delivered the number asked for:
//
//   the ad manager's   every frame asks for a rewarded video and an interstitial, shows whichever is
//                      ready (a rewarded video first, once the last one's reward has come) and shows
//                      and hides the medium banner; ads end at the first frame they are on screen,
//                      watched to the end.
//   plain callbacks    handed in by the main thread and by a producer thread of their own, each on
//                      lanes of its own; a callback counts its runs and checks that its lane runs in
//                      order (lane state is plain memory: a second callback of the lane running at
//                      the same time is a data race the sanitizer reports).
//
//   ad_thread_stress [--callbacks N] [--workers W]       (defaults 20,000 and 4)
//
// Passes when every rewarded video that opened gave its reward exactly once, on the main thread (and
// one that did not open gave none), every plain callback ran exactly once and in its lane's order.
// Run under ThreadSanitizer (the tsan preset) for the data races; docs/reliability.md has the 10^6 run.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/ads/ads_world.hpp"

namespace {

using engine::sdk::Delivery;

constexpr int kLanesPerProducer = 8;

// Plain callbacks of one producer: run counts by callback, and the last index run in each lane.
struct PlainCallbacks {
    std::vector<int> runs;
    std::vector<long long> lastInLane = std::vector<long long>(kLanesPerProducer, -1);
    std::vector<int> outOfOrder = std::vector<int>(kLanesPerProducer, 0);
    std::vector<Delivery::Lane> lanes;
    long long handedIn = 0;

    PlainCallbacks(Delivery& delivery, long long count) : runs(static_cast<std::size_t>(count), 0) {
        for (int i = 0; i < kLanesPerProducer; ++i) lanes.push_back(delivery.newLane());
    }
    bool done() const { return handedIn == static_cast<long long>(runs.size()); }
    void handIn(Delivery& delivery) {
        const long long index = handedIn++;
        const std::size_t lane = static_cast<std::size_t>(index % kLanesPerProducer);
        delivery.deliver(lanes[lane], 0, [this, index, lane] {
            ++runs[static_cast<std::size_t>(index)];
            if (lastInLane[lane] >= index) ++outOfOrder[lane];
            lastInLane[lane] = index;
        });
    }
    long long count(int times) const {
        long long n = 0;
        for (const int r : runs) n += r == times;
        return n;
    }
    long long disordered() const {
        long long n = 0;
        for (const int o : outOfOrder) n += o;
        return n;
    }
};

struct Options {
    long long callbacks = 20'000;
    int workers = 4;
};

bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; i += 2) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc) return false;
        if (arg == "--callbacks")
            options.callbacks = std::atoll(argv[i + 1]);
        else if (arg == "--workers")
            options.workers = std::atoi(argv[i + 1]);
        else
            return false;
    }
    return options.callbacks >= 100 && options.workers >= 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: ad_thread_stress [--callbacks N (at least 100)] [--workers W]\n");
        return 2;
    }
    try {
        const auto started = std::chrono::steady_clock::now();
        adstest::AdsWorld w({},
                            [&](adstest::AdsWorld& world) { adstest::useFastThreadedNetwork(world, options.workers); });
        Delivery& delivery = w.world.system<Delivery>();
        for (int frame = 0; frame < 10 && !w.ads->isAdmobInitialized; ++frame) {
            delivery.waitIdle();
            w.frames(1);
        }
        if (!w.ads->isAdmobInitialized) throw std::runtime_error("the network did not start");

        // A quarter of the callbacks come from each producer of plain callbacks; the ad manager's
        // fill the rest.
        const long long plainEach = options.callbacks / 4;
        PlainCallbacks fromMain(delivery, plainEach), fromProducer(delivery, plainEach);
        std::thread producer([&] {
            while (!fromProducer.done()) {
                if (delivery.pending() < 256)
                    fromProducer.handIn(delivery);
                else
                    std::this_thread::yield();
            }
        });

        const std::thread::id mainThread = std::this_thread::get_id();
        std::vector<bool> opened;  // by rewarded show
        std::vector<int> rewards;  // by rewarded show, counted by its reward operation
        long long offMain = 0, interstitials = 0, frames = 0;
        const auto showRewarded = [&] {
            const std::size_t show = opened.size();
            rewards.push_back(0);
            const int shownBefore = w.network.shows();
            w.ads->ShowRewardedVideo([&, show] {
                ++rewards[show];
                offMain += std::this_thread::get_id() != mainThread;
            });
            opened.push_back(w.network.shows() == shownBefore + 1);
        };
        while (delivery.delivered() < static_cast<std::uint64_t>(options.callbacks) || !fromMain.done()) {
            w.ads->LoadRewardedVideo();
            w.ads->LoadInterstitial();
            // The reward goes to the reward operation of the latest show request, so the next show
            // waits for the last reward, as a player does.
            const bool rewardDue = !opened.empty() && opened.back() && rewards.back() == 0;
            if (!rewardDue && w.ads->IsRewardedAdReady() && !AdmobAdsManager::isAdPlaying && !w.network.showing()) {
                showRewarded();
            } else if (w.ads->IsInterstitialAdReady() && !w.network.showing()) {
                w.ads->ShowInterstitial();
                ++interstitials;
            }
            w.ads->ShowMediumBanner();
            w.ads->hideMediumBanner();
            for (int i = 0; i < 4 && !fromMain.done(); ++i) fromMain.handIn(delivery);
            w.frames(1);
            ++frames;
        }
        producer.join();
        // The rewards still on their way: the answers, then the reward operations the frames run.
        for (int settle = 0; settle < 20; ++settle) {
            delivery.waitIdle();
            w.frames(1);
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

        long long openedShows = 0, twice = 0, missing = 0, unearned = 0;
        for (std::size_t i = 0; i < opened.size(); ++i) {
            openedShows += opened[i];
            twice += rewards[i] > 1;
            missing += opened[i] && rewards[i] == 0;
            unearned += !opened[i] && rewards[i] > 0;
        }
        const long long plainTwice = fromMain.count(2) + fromProducer.count(2);
        const long long plainMissing = fromMain.count(0) + fromProducer.count(0);
        const long long disordered = fromMain.disordered() + fromProducer.disordered();
        const bool passed = openedShows > 0 && twice == 0 && missing == 0 && unearned == 0 && offMain == 0 &&
                            plainTwice == 0 && plainMissing == 0 && disordered == 0;
        std::printf("callbacks delivered %llu on %d workers in %lld frames (%.1f s)\n",
                    static_cast<unsigned long long>(delivery.delivered()), options.workers, frames, seconds);
        std::printf(
            "rewarded shows %zu, opened %lld: rewards given once %lld, twice or more %lld, missing %lld, without a "
            "watched video %lld, off the main thread %lld; interstitial shows %lld\n",
            opened.size(), openedShows, openedShows - missing, twice, missing, unearned, offMain, interstitials);
        std::printf("plain callbacks %lld: run twice or more %lld, not run %lld, out of lane order %lld\n",
                    2 * plainEach, plainTwice, plainMissing, disordered);
        std::printf("ad_thread_stress: %s\n", passed ? "passed" : "FAILED");
        return passed ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ad_thread_stress: %s\n", e.what());
        return 1;
    }
}
