// The cost of one engine frame against the work it dispatches: a world of 10,000 scene objects, each
// with one component whose per-frame event bumps a counter, stepped by World::step(), against a
// plain loop of virtual calls to the same event on the same components.
//
// Last line: "frame/plain ratio: R (goal <= 1.5)".
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "bench/bench_report.hpp"
#include "engine/runtime/world.hpp"

namespace {

constexpr int kComponents = 10'000;

class Counter : public engine::Component {
public:
    void onUpdate() override { ++count; }
    std::uint64_t count = 0;
};

// A started scene: every component has had its first frame, so each step is a steady-state frame.
struct Scene {
    engine::World world;
    std::vector<Counter*> counters;

    Scene() {
        world.log().setEnabled(false);
        counters.reserve(kComponents);
        for (int i = 0; i < kComponents; ++i)
            counters.push_back(&world.createObject("Counter" + std::to_string(i)).addComponent<Counter>());
        world.step();
    }
    std::uint64_t total() const {
        std::uint64_t sum = 0;
        for (const Counter* c : counters) sum += c->count;
        return sum;
    }
};

// Both benchmarks run over the very same objects, so heap layout cannot favour either.
Scene& sharedScene() {
    static Scene scene;
    return scene;
}

void BM_EngineFrame(benchmark::State& state) {
    Scene& scene = sharedScene();
    const std::uint64_t before = scene.total();
    for (auto _ : state) scene.world.step();
    const std::uint64_t calls = scene.total() - before;
    if (calls != static_cast<std::uint64_t>(state.iterations()) * kComponents)
        state.SkipWithError("not every per-frame event ran");
    state.SetItemsProcessed(static_cast<std::int64_t>(calls));
}
BENCHMARK(BM_EngineFrame);

void BM_PlainLoop(benchmark::State& state) {
    Scene& scene = sharedScene();
    // Called through the base class, as the engine does; the optimiser cannot see the final type.
    std::vector<engine::Component*> components(scene.counters.begin(), scene.counters.end());
    benchmark::DoNotOptimize(components.data());
    const std::uint64_t before = scene.total();
    for (auto _ : state) {
        for (engine::Component* c : components) c->onUpdate();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(scene.total() - before));
}
BENCHMARK(BM_PlainLoop);

}  // namespace

int main(int argc, char** argv) {
    return bench::runAndSummarise(argc, argv, "frame/plain ratio", [](const bench::RecordingReporter& reporter) {
        const double engine = reporter.result("BM_EngineFrame").secondsPerIteration;
        const double plain = reporter.result("BM_PlainLoop").secondsPerIteration;
        std::printf("frame: %.1f us, plain loop: %.1f us for %d components\n", engine * 1e6, plain * 1e6, kComponents);
        std::printf("frame/plain ratio: %.2f (goal <= 1.5)\n", engine / plain);
    });
}
