// Loading the Gameplay scene against parsing its JSON alone, on the scene list the game ships (or the
// one given), and on a synthetic city: that scene with a 1 km square of blocks added around it.
//
//   scene_load_bench [--scenes DIR] [benchmark options]     DIR holds scenes.json (default: the
//                                                           content the build was made from)
//
//   BM_Parse/S           read the scene file and parse it (the JSON library, nothing else)
//   BM_Check/S           read and check it into a build plan (the scene's prepare step)
//   BM_LoadColdNav/S     a whole load (check, destroy the scene before, build, enable, navigation
//                        mesh, and the frame that applies it) with the navigation mesh built afresh
//   BM_LoadNavFile/S     the same with the mesh read from the cache folder (a later run of the game)
//   BM_LoadNavMemory/S   the same with the mesh in the process's cache (a reload)
//   BM_Frame/S           one frame of the loaded scene, for comparison
//
// S is 0 for the scene list's Gameplay scene, 1 for the synthetic city. Times are processor time
// (registerAll says whose); the cold build is on the wall clock. Last lines: the load
// against the parse for both scenes, then "load / parse: R (goal <= 4)" for the shipped scene with
// its mesh from the cache file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_world.hpp"
#include "bench/bench_report.hpp"
#include "engine/nav/nav_cache.hpp"
#include "engine/nav/nav_service.hpp"
#include "engine/runtime/world.hpp"
#include "engine/scene/scene_list.hpp"
#include "engine/scene/scene_loader.hpp"
#include "engine/services/log.hpp"

namespace {

namespace fs = std::filesystem;
using engine::SceneJson;

constexpr const char* kScene = "Gameplay";
constexpr const char* kEmptyScene = "BenchEmpty";

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// ---- The synthetic city -------------------------------------------------------------------------

SceneJson box(const char* name, SceneJson position, SceneJson scale, const char* material) {
    return {{"name", name},
            {"position", std::move(position)},
            {"scale", std::move(scale)},
            {"components",
             {{{"type", "MeshFilter"}, {"fields", {{"mesh", "Box"}}}},
              {{"type", "MeshRenderer"}, {"fields", {{"materials", {material}}}}}}}};
}

// A building as the demo street's: collider and obstacle on the root, walls, roof and windows.
SceneJson building(double x, double z, double width, double depth, double height) {
    SceneJson b = {
        {"name", "Building"},
        {"position", {x, 0.15, z}},
        {"components",
         {{{"type", "BoxCollider"}, {"fields", {{"size", {width, height, depth}}, {"center", {0, height / 2, 0}}}}},
          {{"type", "NavObstacle"}, {"fields", {{"size", {width, height, depth}}}}}}}};
    b["children"] = {box("Walls", {0, height / 2, 0}, {width, height, depth}, "BuildingGrey"),
                     box("Roof", {0, height + 0.15, 0}, {width + 0.4, 0.3, depth + 0.4}, "Roof"),
                     box("Windows", {width / 2 + 0.02, height / 2 + 1, 0}, {0.05, height - 4, depth - 2}, "Window")};
    return b;
}

// A 1 km square of 60 m blocks (a 40 m sidewalk square with six buildings, 20 m roads between)
// around the scene's own town, which keeps its place in the middle; one walkable surface under it all.
void addCity(SceneJson& scene) {
    constexpr int kBlocks = 16;
    constexpr double kPitch = 62.5, kHalf = kBlocks * kPitch / 2;
    SceneJson blocks = SceneJson::array();
    for (int row = 0; row < kBlocks; ++row) {
        for (int column = 0; column < kBlocks; ++column) {
            const double x = -kHalf + kPitch * (column + 0.5), z = 110 - kHalf + kPitch * (row + 0.5);
            if (std::abs(x) < 130 && std::abs(z - 110) < 210) continue;  // the scene's own town
            SceneJson block = {{"name", "Block"}, {"position", {x, 0, z}}};
            block["children"] = {box("Sidewalk", {0, 0.075, 0}, {42, 0.15, 42}, "Sidewalk")};
            for (int i = 0; i < 6; ++i) {
                const double bx = (i % 2 == 0 ? -10.5 : 10.5), bz = -14 + 14 * (i / 2);
                block["children"].push_back(building(bx, bz, 17, 12, 10 + 3 * ((row + column + i) % 6)));
            }
            blocks.push_back(std::move(block));
        }
    }
    scene["objects"].push_back({{"name", "City"}, {"children", std::move(blocks)}});
    scene["objects"].push_back(
        {{"name", "CityGround"},
         {"position", {0, 0, 110}},
         {"components", {{{"type", "NavSurface"}, {"fields", {{"size", {kHalf * 2, 0, kHalf * 2}}}}}}}});
}

// A copy of the scene list's folder in `folder`, its Gameplay scene grown into the city.
fs::path writeCity(const fs::path& scenesDir, const fs::path& sceneFile, const fs::path& folder) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(scenesDir))
        if (entry.is_regular_file()) fs::copy_file(entry.path(), folder / entry.path().filename());
    SceneJson scene = SceneJson::parse(readText(sceneFile), nullptr, true, true);
    addCity(scene);
    std::ofstream(folder / sceneFile.filename()) << scene.dump(1);
    return folder;
}

// ---- The scenes and their worlds ----------------------------------------------------------------

class ErrorCount : public engine::LogSink {
public:
    void write(const engine::LogLine& line) override {
        if (line.level == engine::LogLevel::Error && errors++ == 0) first = line.text;
    }
    int errors = 0;
    std::string first;
};

struct Subject {
    fs::path scenesDir;
    fs::path sceneFile;
    fs::path navFolder;  // a cache folder of its own, filled by the first load
};

std::vector<Subject> subjects;

fs::path scratch() { return fs::temp_directory_path() / ("citydrive-load-bench-" + std::to_string(::getpid())); }

// A game world on the subject's scene list, with an empty scene to load in between.
struct LoadWorld {
    std::shared_ptr<ErrorCount> errors = std::make_shared<ErrorCount>();
    std::unique_ptr<engine::World> world;

    explicit LoadWorld(const Subject& subject) {
        app::WorldSettings settings;
        settings.scenesDir = subject.scenesDir;
        settings.log = errors;
        world = app::makeGameWorld(settings);
        world->scenes().add({kEmptyScene, 1000, [] { return engine::SceneBuilder([](engine::World&) {}); }});
    }
    engine::Navigation& navigation() { return world->system<engine::Navigation>(); }
    void load(const char* scene) {
        world->loadScene(scene);
        world->step();
    }
    // Loads the scene in every iteration, from the empty scene (whose load is not timed).
    void loadEach(benchmark::State& state, const std::function<void()>& beforeEach) {
        for (auto _ : state) {
            state.PauseTiming();
            load(kEmptyScene);
            if (beforeEach) beforeEach();
            state.ResumeTiming();
            load(kScene);
        }
        check(state);
    }
    void check(benchmark::State& state) const {
        if (errors->errors) state.SkipWithError(("the load logged: " + errors->first).c_str());
        if (world->activeSceneName() != kScene) state.SkipWithError("the scene did not load");
    }
};

void BM_Parse(benchmark::State& state) {
    const fs::path& file = subjects[state.range(0)].sceneFile;
    for (auto _ : state) benchmark::DoNotOptimize(SceneJson::parse(readText(file), nullptr, true, true));
    state.counters["bytes"] = static_cast<double>(fs::file_size(file));
}

void BM_Check(benchmark::State& state) {
    LoadWorld w(subjects[state.range(0)]);
    const engine::SceneEntry* entry = w.world->scenes().find(kScene);
    for (auto _ : state) benchmark::DoNotOptimize(entry->prepare());
}

void BM_LoadColdNav(benchmark::State& state) {
    LoadWorld w(subjects[state.range(0)]);
    w.navigation().setCache(nullptr);
    w.loadEach(state, {});
}

void BM_LoadNavFile(benchmark::State& state) {
    const Subject& subject = subjects[state.range(0)];
    LoadWorld w(subject);
    w.navigation().setCache(std::make_shared<engine::NavMeshCache>(subject.navFolder));
    w.load(kScene);  // writes the file once
    std::size_t hits = 0;
    auto laterRun = std::make_shared<engine::NavMeshCache>();
    w.loadEach(state, [&] {
        hits += laterRun->stats().fileHits;
        laterRun = std::make_shared<engine::NavMeshCache>(subject.navFolder);
        w.navigation().setCache(laterRun);
    });
    hits += laterRun->stats().fileHits;
    if (hits != static_cast<std::size_t>(state.iterations())) state.SkipWithError("a mesh did not come from the file");
}

void BM_LoadNavMemory(benchmark::State& state) {
    LoadWorld w(subjects[state.range(0)]);
    const auto cache = std::make_shared<engine::NavMeshCache>();
    w.navigation().setCache(cache);
    w.load(kScene);
    w.loadEach(state, {});
    if (cache->stats().memoryHits != static_cast<std::size_t>(state.iterations()))
        state.SkipWithError("a mesh did not come from memory");
}

void BM_Frame(benchmark::State& state) {
    LoadWorld w(subjects[state.range(0)]);
    w.navigation().setCache(std::make_shared<engine::NavMeshCache>());
    w.load(kScene);
    w.world->step();
    for (auto _ : state) w.world->step();
    w.check(state);
}

// Parses and checks are timed on the processor time of the benchmark's thread, loads on that of the
// whole process (the navigation mesh is built and read on worker threads); the cold build also on
// the wall clock, since it spreads over every core.
void registerAll() {
    for (auto* bm :
         {benchmark::RegisterBenchmark("BM_Parse", BM_Parse), benchmark::RegisterBenchmark("BM_Check", BM_Check),
          benchmark::RegisterBenchmark("BM_Frame", BM_Frame)})
        bm->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
    for (auto* bm : {benchmark::RegisterBenchmark("BM_LoadNavFile", BM_LoadNavFile),
                     benchmark::RegisterBenchmark("BM_LoadNavMemory", BM_LoadNavMemory)})
        bm->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
    benchmark::RegisterBenchmark("BM_LoadColdNav", BM_LoadColdNav)
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime()
        ->UseRealTime();
}

double ms(const bench::RecordingReporter& reporter, const std::string& name, int scene, const char* clock = "") {
    return reporter.result(name + "/" + std::to_string(scene) + clock).secondsPerIteration * 1e3;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path scenesDir = app::defaultContentDir() / "scenes";
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--scenes" && i + 1 < argc) {
            scenesDir = argv[++i];
            if (scenesDir.filename() == "scenes.json") scenesDir = scenesDir.parent_path();
        } else {
            args.push_back(argv[i]);
        }
    }
    const fs::path folder = scratch();
    try {
        app::registerAllTypes();
        const engine::SceneList list = engine::readSceneList(scenesDir / "scenes.json");
        fs::path sceneFile;
        for (const engine::SceneListEntry& s : list.scenes)
            if (s.name == kScene) sceneFile = s.file;
        if (sceneFile.empty()) throw std::runtime_error(scenesDir.string() + "/scenes.json has no Gameplay scene");
        subjects.push_back({scenesDir, sceneFile, folder / "nav-shipped"});
        const fs::path city = writeCity(scenesDir, sceneFile, folder / "city");
        subjects.push_back({city, city / sceneFile.filename(), folder / "nav-city"});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "scene_load_bench: %s\n", e.what());
        return 2;
    }
    registerAll();
    const int result = bench::runAndSummarise(
        static_cast<int>(args.size()), args.data(), "load / parse", [](const bench::RecordingReporter& r) {
            for (int scene = 0; scene < 2; ++scene) {
                const double parse = ms(r, "BM_Parse", scene), check = ms(r, "BM_Check", scene),
                             frame = ms(r, "BM_Frame", scene);
                const double cold = ms(r, "BM_LoadColdNav", scene, "/process_time/real_time"),
                             file = ms(r, "BM_LoadNavFile", scene, "/process_time"),
                             memory = ms(r, "BM_LoadNavMemory", scene, "/process_time");
                std::printf(
                    "%s: parse %.2f ms, check %.2f ms; load with the mesh built %.1f ms (wall clock), from the cache "
                    "file %.1f "
                    "ms, from memory %.1f ms (a frame %.2f ms); load / parse: %.2f built, %.2f file, %.2f memory\n",
                    scene == 0 ? "Gameplay" : "synthetic city", parse, check, cold, file, memory, frame, cold / parse,
                    file / parse, memory / parse);
            }
            std::printf("load / parse: %.2f (goal <= 4)\n",
                        ms(r, "BM_LoadNavFile", 0, "/process_time") / ms(r, "BM_Parse", 0));
        });
    fs::remove_all(folder);
    return result;
}
