// Building the navigation mesh of a 400 m x 400 m walkable surface with 64 buildings on it (256 tiles
// of the default 25.6 m), the way a scene load and a door at run time meet it:
//
//   BM_ColdBuild       no cache: every tile built, on all cores.
//   BM_MemoryRebuild   the same boxes again in this process (a reload, a second world).
//   BM_FileLoad        the same boxes in a later run: read from the cache folder.
//   BM_ObstacleSwitch  a door switched on or off: the tiles it reaches rebuilt, no cache to help.
//
// Last line: "second load / first load: R% (goal < 5%)", the memory rebuild against the cold build.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_report.hpp"
#include "engine/nav/nav_cache.hpp"
#include "engine/nav/navigation.hpp"

namespace {

using engine::NavBox;
using engine::NavMesh;
using engine::NavMeshCache;

const std::vector<NavBox> ground{{200.0f, 200.0f, 200.0f, 200.0f, 0.0f, 0.0f}};

// Eight rows of eight 12 x 12 m buildings, 50 m apart.
std::vector<NavBox> buildings() {
    std::vector<NavBox> out;
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            out.push_back({25.0f + 50.0f * static_cast<float>(column), 25.0f + 50.0f * static_cast<float>(row), 6.0f,
                           6.0f, 0.0f, 0.0f});
        }
    }
    return out;
}

// A door across the street between two buildings.
const NavBox door{50.0f, 25.0f, 0.5f, 4.0f, 0.0f, 0.0f};

std::unique_ptr<NavMesh> buildCity(benchmark::State& state, const std::shared_ptr<NavMeshCache>& cache) {
    std::string error;
    auto mesh = NavMesh::build(ground, buildings(), {}, &error, cache);
    if (!mesh) state.SkipWithError(error.c_str());
    return mesh;
}

void BM_ColdBuild(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(buildCity(state, nullptr));
}
BENCHMARK(BM_ColdBuild)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_MemoryRebuild(benchmark::State& state) {
    const auto cache = std::make_shared<NavMeshCache>();
    buildCity(state, cache);
    for (auto _ : state) benchmark::DoNotOptimize(buildCity(state, cache));
    if (cache->stats().memoryHits != static_cast<std::size_t>(state.iterations()))
        state.SkipWithError("a rebuild did not come from memory");
}
BENCHMARK(BM_MemoryRebuild)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FileLoad(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("citydrive-nav-bench-" + std::to_string(::getpid()));
    buildCity(state, std::make_shared<NavMeshCache>(folder));
    std::size_t hits = 0;
    for (auto _ : state) {
        const auto laterRun = std::make_shared<NavMeshCache>(folder);
        benchmark::DoNotOptimize(buildCity(state, laterRun));
        hits += laterRun->stats().fileHits;
    }
    std::filesystem::remove_all(folder);
    if (hits != static_cast<std::size_t>(state.iterations())) state.SkipWithError("a load did not come from the file");
}
BENCHMARK(BM_FileLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ObstacleSwitch(benchmark::State& state) {
    const auto mesh = buildCity(state, nullptr);
    if (!mesh) return;
    std::vector<NavBox> shut = buildings();
    shut.push_back(door);
    bool open = true;
    std::string error;
    for (auto _ : state) {
        open = !open;
        if (!mesh->update(ground, open ? buildings() : shut, &error)) state.SkipWithError(error.c_str());
    }
}
BENCHMARK(BM_ObstacleSwitch)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return bench::runAndSummarise(argc, argv, "second load / first load", [](const bench::RecordingReporter& reporter) {
        const double cold = reporter.result("BM_ColdBuild/iterations:2/real_time").secondsPerIteration;
        const double memory = reporter.result("BM_MemoryRebuild/real_time").secondsPerIteration;
        const double file = reporter.result("BM_FileLoad/real_time").secondsPerIteration;
        const double door = reporter.result("BM_ObstacleSwitch/real_time").secondsPerIteration;
        std::printf("cold build %.1f ms, from memory %.2f ms, from the cache file %.2f ms, a door switched %.2f ms\n",
                    cold * 1e3, memory * 1e3, file * 1e3, door * 1e3);
        std::printf("later run / first load: %.2f%% (goal < 5%%)\n", 100.0 * file / cold);
        std::printf("door switch: %.2f ms (goal < 16.7 ms, one frame)\n", door * 1e3);
        std::printf("second load / first load: %.2f%% (goal < 5%%)\n", 100.0 * memory / cold);
    });
}
