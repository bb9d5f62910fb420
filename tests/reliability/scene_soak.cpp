// Soak: loads the shipped scenes "Gameplay" and "MainMenu" in turn, many times, and shows that
// neither resident memory nor the number of live handles grows.
//
//   scene_soak [--loads N] [--frames F] [--rss-slack-mib M] [--content DIR]
//
// Each load is followed by F frames (2 by default: the one that applies the load and the one of the
// first-frame calls). The figures are taken after each load's frames: the first ones after the
// first pair of loads, one after a quarter of the loads, the last after the last load of the same
// scene. Memory is flat when it grows by no more than the slack from the quarter to the last (the first
// loads warm the allocator up: a big scene's first few loads take memory that later loads reuse).
// Exits 1 when the live handles after a load differ from those after the first load of the same
// scene, when resident memory was not flat, or when a load logged an error; 2 on a usage problem.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "app/game_world.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/world.hpp"
#include "engine/services/log.hpp"

namespace {

long long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

double mib(long long bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

// Counts the error lines of the world's log.
class ErrorCount : public engine::LogSink {
public:
    void write(const engine::LogLine& line) override {
        if (line.level != engine::LogLevel::Error) return;
        if (errors++ == 0) std::fprintf(stderr, "scene_soak: first error: %s\n", line.text.c_str());
    }
    long long errors = 0;
};

struct Reading {
    long long rss = 0;
    std::size_t handles = 0;
};

Reading read() { return {residentBytes(), engine::HandleTable::instance().liveCount()}; }

}  // namespace

int main(int argc, char** argv) {
    long long loads = 40;
    int frames = 2;
    double slackMib = 4;
    app::WorldSettings settings;
    settings.scenesDir = app::defaultContentDir() / "scenes";
    for (int i = 1; i < argc; i += 2) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "scene_soak: %s needs a value\n", argv[i]);
            return 2;
        }
        const char* value = argv[i + 1];
        if (arg == "--loads")
            loads = std::atoll(value);
        else if (arg == "--frames")
            frames = std::atoi(value);
        else if (arg == "--rss-slack-mib")
            slackMib = std::atof(value);
        else if (arg == "--content")
            settings.scenesDir = std::filesystem::path(value) / "scenes";
        else {
            std::fprintf(stderr, "scene_soak: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (loads < 4 || frames < 1) {
        std::fprintf(stderr, "scene_soak: needs at least 4 loads and 1 frame after each\n");
        return 2;
    }
    try {
        const auto errors = std::make_shared<ErrorCount>();
        settings.log = errors;
        const std::unique_ptr<engine::World> world = app::makeGameWorld(settings);
        const char* const scenes[2] = {"Gameplay", "MainMenu"};
        Reading first[2], warm[2], last[2];
        int handleChanges = 0;
        for (long long load = 0; load < loads; ++load) {
            const int scene = static_cast<int>(load % 2);
            world->loadScene(scenes[scene]);
            world->advanceFrames(frames);
            if (world->activeSceneName() != scenes[scene]) {
                std::fprintf(stderr, "scene_soak: load %lld of %s did not happen\n", load + 1, scenes[scene]);
                return 1;
            }
            const Reading now = read();
            if (load < 2)
                first[scene] = now;
            else if (now.handles != first[scene].handles && handleChanges++ == 0)
                std::fprintf(stderr, "scene_soak: load %lld of %s left %zu live handles, the first %zu\n", load + 1,
                             scenes[scene], now.handles, first[scene].handles);
            if (load / 2 == loads / 8) warm[scene] = now;
            last[scene] = now;
        }
        bool flat = handleChanges == 0 && errors->errors == 0;
        for (int scene = 0; scene < 2; ++scene) {
            const double growth = mib(last[scene].rss - warm[scene].rss);
            std::printf(
                "%s: resident %.1f MiB after load %d, %.1f MiB after load %lld, %.1f MiB after the last "
                "(%+.2f MiB since load %lld); live handles %zu, then %zu\n",
                scenes[scene], mib(first[scene].rss), scene + 1, mib(warm[scene].rss), loads / 8 * 2 + scene + 1,
                mib(last[scene].rss), growth, loads / 8 * 2 + scene + 1, first[scene].handles, last[scene].handles);
            flat = flat && growth <= slackMib;
        }
        std::printf("loads %lld, frames after each %d, loads with other live handles %d, error lines %lld: %s\n", loads,
                    frames, handleChanges, errors->errors, flat ? "flat" : "NOT flat");
        return flat ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "scene_soak: %s\n", e.what());
        return 1;
    }
}
