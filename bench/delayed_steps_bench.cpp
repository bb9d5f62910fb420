// Delayed steps at scale: timed calls (Component::invoke of a registered operation) and routines
// waiting on game time. Every configuration keeps the same 1,000 owner components and a steady
// state: each step, when it fires, schedules itself again one cycle later, so the number pending
// stays fixed and the same number falls due every frame.
//
//   BM_Frame/D/P   a frame with D timed calls and D routine steps due out of P pending of each
//                  (100 due out of 10^3 to 10^5 pending, and 10,000 due out of 10^5).
//
// Frame cost should follow what is due, not what is pending: 100 due out of 100,000 pending costs
// about what 100 due out of 1,000 pending costs. With many due per frame the rate of delayed steps
// fired is the throughput figure.
//
// Last lines: "delayed steps per second: N (goal >= 1000000)" and the pending-scaling ratio.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_report.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"

namespace {

constexpr int kOwners = 1000;
constexpr float kStep = 1.0f / 60.0f;

class Ticker : public engine::Component {
public:
    // The timed call: fires, then schedules itself one cycle later.
    void Tick() {
        ++fired;
        invoke("Tick", period);
    }
    // The routine: waits `first` seconds, then fires once per cycle.
    engine::Routine Wait(float first) {
        co_await engine::WaitSeconds{first};
        for (;;) {
            ++fired;
            co_await engine::WaitSeconds{period};
        }
    }

    float period = 0;
    std::uint64_t fired = 0;
};

// `pending` timed calls and `pending` routines spread over the owners, `due` of each kind per frame.
// Due times sit half a frame before the frame that runs them, clear of clock rounding.
struct Load {
    engine::World world;
    std::vector<Ticker*> tickers;

    Load(int due, int pending) {
        world.log().setEnabled(false);
        const int framesPerCycle = pending / due;
        for (int i = 0; i < kOwners; ++i) {
            Ticker& t = world.createObject("Ticker" + std::to_string(i)).addComponent<Ticker>();
            t.period = (static_cast<float>(framesPerCycle) - 0.5f) * kStep;
            tickers.push_back(&t);
        }
        world.step();
        for (int k = 0; k < pending; ++k) {
            Ticker& t = *tickers[static_cast<std::size_t>(k % kOwners)];
            const float first = (static_cast<float>(k / due) + 0.5f) * kStep;
            t.invoke("Tick", first);
            t.startRoutine(t.Wait(first));
        }
    }
    std::uint64_t fired() const {
        std::uint64_t sum = 0;
        for (const Ticker* t : tickers) sum += t->fired;
        return sum;
    }
};

void BM_Frame(benchmark::State& state) {
    const auto due = static_cast<int>(state.range(0));
    const auto pending = static_cast<int>(state.range(1));
    Load load(due, pending);
    const std::uint64_t before = load.fired();
    for (auto _ : state) load.world.step();
    const std::uint64_t fired = load.fired() - before;
    if (fired != static_cast<std::uint64_t>(state.iterations()) * 2 * static_cast<std::uint64_t>(due))
        state.SkipWithError("the number of delayed steps fired per frame is not the number due");
    if (load.world.timedCalls().count() != static_cast<std::size_t>(pending) ||
        load.world.routines().count() != static_cast<std::size_t>(pending))
        state.SkipWithError("the number pending changed");
    state.SetItemsProcessed(static_cast<std::int64_t>(fired));
}
BENCHMARK(BM_Frame)->ArgsProduct({{100}, {1'000, 3'000, 10'000, 30'000, 100'000}})->Args({10'000, 100'000});

}  // namespace

int main(int argc, char** argv) {
    engine::registerComponent<Ticker>("Ticker").op("Tick", &Ticker::Tick);
    return bench::runAndSummarise(argc, argv, "delayed steps", [](const bench::RecordingReporter& reporter) {
        const double fewPending = reporter.result("BM_Frame/100/1000").secondsPerIteration;
        const double manyPending = reporter.result("BM_Frame/100/100000").secondsPerIteration;
        const bench::Result& many = reporter.result("BM_Frame/10000/100000");
        std::printf("frame with 200 due: %.1f us of 2,000 pending, %.1f us of 200,000 pending\n", fewPending * 1e6,
                    manyPending * 1e6);
        std::printf("delayed steps per second: %.0f (goal >= 1000000)\n", many.counters.at("items_per_second"));
        std::printf("pending scaling ratio (100 due of 100000 / 100 due of 1000): %.2f (goal <= 2)\n",
                    manyPending / fewPending);
    });
}
