// The cost of one engine frame against the work it dispatches: a world of scene objects, each with
// one component whose per-frame event bumps a counter, stepped by World::step(), against a plain
// loop of virtual calls to the same event on the same components.
//
//   BM_EngineFrame/N/0, BM_PlainLoop/N/0   N counting components (the goal is about N = 10,000)
//   BM_EngineFrame/N/1, BM_PlainLoop/N/1   the same, each followed by a component on an inactive
//                                          object (people and cars parked out of sight), which
//                                          the frame should cost nothing for
//
// Last lines: "frame/plain ratio: R (goal <= 1.5)", then the ratio with as many idle components.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <utility>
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

    Scene(int count, bool idle) {
        world.log().setEnabled(false);
        counters.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            counters.push_back(&world.createObject("Counter" + std::to_string(i)).addComponent<Counter>());
            if (!idle) continue;
            engine::SceneObject& parked = world.createObject("Parked" + std::to_string(i));
            parked.addComponent<Counter>();
            parked.setActive(false);
        }
        world.step();
    }
    std::uint64_t total() const {
        std::uint64_t sum = 0;
        for (const Counter* c : counters) sum += c->count;
        return sum;
    }
};

// Both benchmarks of one size run over the very same objects, so heap layout cannot favour either.
Scene& sceneOf(const benchmark::State& state) {
    static std::map<std::pair<std::int64_t, std::int64_t>, std::unique_ptr<Scene>> scenes;
    std::unique_ptr<Scene>& scene = scenes[{state.range(0), state.range(1)}];
    if (!scene) scene = std::make_unique<Scene>(static_cast<int>(state.range(0)), state.range(1) != 0);
    return *scene;
}

void BM_EngineFrame(benchmark::State& state) {
    Scene& scene = sceneOf(state);
    const std::uint64_t before = scene.total();
    for (auto _ : state) scene.world.step();
    const std::uint64_t calls = scene.total() - before;
    if (calls != static_cast<std::uint64_t>(state.iterations()) * scene.counters.size())
        state.SkipWithError("not every per-frame event ran");
    state.SetItemsProcessed(static_cast<std::int64_t>(calls));
}

void BM_PlainLoop(benchmark::State& state) {
    Scene& scene = sceneOf(state);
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

void sizes(benchmark::internal::Benchmark* b) {
    b->ArgsProduct({{1'000, 3'000, kComponents, 30'000, 100'000}, {0}})->Args({kComponents, 1});
}
BENCHMARK(BM_EngineFrame)->Apply(sizes);
BENCHMARK(BM_PlainLoop)->Apply(sizes);

}  // namespace

int main(int argc, char** argv) {
    return bench::runAndSummarise(argc, argv, "frame/plain ratio", [](const bench::RecordingReporter& reporter) {
        const auto ratio = [&](const std::string& args) {
            const double engine = reporter.result("BM_EngineFrame/" + args).secondsPerIteration;
            const double plain = reporter.result("BM_PlainLoop/" + args).secondsPerIteration;
            return std::pair{engine, plain};
        };
        const auto [idleEngine, idlePlain] = ratio(std::to_string(kComponents) + "/1");
        std::printf("with as many idle components: frame %.1f us, plain loop %.1f us, ratio %.2f\n", idleEngine * 1e6,
                    idlePlain * 1e6, idleEngine / idlePlain);
        const auto [engine, plain] = ratio(std::to_string(kComponents) + "/0");
        std::printf("frame: %.1f us, plain loop: %.1f us for %d components\n", engine * 1e6, plain * 1e6, kComponents);
        std::printf("frame/plain ratio: %.2f (goal <= 1.5)\n", engine / plain);
    });
}
