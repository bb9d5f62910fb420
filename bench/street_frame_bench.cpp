// Frames of the demo street at 1280 x 720 on the software rasteriser (EGL surfaceless, no display):
// the player's car driving north up the middle avenue with the town, its traffic and pedestrians and
// the HUD in view. Each iteration is one game frame as the window runs it at 60 Hz: one world step,
// then the frame drawn and waited for. The counters split the frame into the world update and the
// drawing and give the draw calls and triangles of a frame.
//
// Run it on two cores and on all:   taskset -c 0,1 build/default/street_frame_bench
// Last line: "street frames: F fps, update U ms, render R ms (goal >= 60 fps)".
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "app/frontend/platform_offscreen.hpp"
#include "app/frontend/render_frame.hpp"
#include "app/game_world.hpp"
#include "app/scenario/runner.hpp"
#include "bench/bench_report.hpp"
#include "engine/runtime/world.hpp"

namespace {

constexpr frontend::PixelSize kSize{1280, 720};
constexpr double kGoalFps = 60;

// Into the drive: the objective closed, the car entered, the lights on, a few seconds up the avenue
// with the traffic about.
const char* const kIntoTheDrive = R"(load FirstLoading
wait until scene == Gameplay within 4 s
wait until active #objectiveText == true within 5 s
advance 2 s
press #closeObjective
wait until active #tpsPanel == true within 10 s
key down w
wait until #levelManager GamePlayHandler.PlayerEntered == true within 6 s
key up w
wait until active #vehPanel == true within 10 s
advance 3.5 s
press #lights
key down w
advance 1.5 s
)";

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_StreetFrame(benchmark::State& state) {
    std::ostringstream out;
    app::ScenarioRunner runner(
        [](std::shared_ptr<engine::LogSink> log) {
            app::WorldSettings settings;
            settings.scenesDir = app::defaultContentDir() / "scenes";
            settings.log = std::move(log);
            return app::makeGameWorld(settings);
        },
        out);
    runner.setAfterRun([&](engine::World& world) {
        frontend::OffscreenSurface surface(kSize);
        frontend::Renderer renderer;
        double update = 0, render = 0;
        frontend::DrawCount drawn;
        for (auto _ : state) {
            const Clock::time_point start = Clock::now();
            world.step();
            update += millisecondsSince(start);
            const Clock::time_point drawStart = Clock::now();
            renderer.draw(world, surface);
            surface.present();
            render += millisecondsSince(drawStart);
            drawn += renderer.lastFrame();
        }
        const double frames = static_cast<double>(state.iterations());
        state.counters["update_ms"] = update / frames;
        state.counters["render_ms"] = render / frames;
        state.counters["draw_calls"] = drawn.calls / frames;
        state.counters["triangles"] = static_cast<double>(drawn.triangles) / frames;
    });
    runner.run("into-the-drive.scenario", kIntoTheDrive);
    if (runner.exitCode() != 0) state.SkipWithError(("the drive did not start: " + out.str()).c_str());
}
BENCHMARK(BM_StreetFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace

int main(int argc, char** argv) {
    return bench::runAndSummarise(argc, argv, "street frames", [](const bench::RecordingReporter& reporter) {
        const bench::Result& r = reporter.result("BM_StreetFrame/min_time:3.000/real_time");
        const double update = r.counters.at("update_ms"), render = r.counters.at("render_ms");
        const double frame = update + render;
        std::printf(
            "street frames: %.0f fps, update %.2f ms (%.0f%%), render %.2f ms (%.0f%%), %.0f draw calls, "
            "%.0f triangles a frame (goal >= %.0f fps)\n",
            1000 / frame, update, 100 * update / frame, render, 100 * render / frame, r.counters.at("draw_calls"),
            r.counters.at("triangles"), kGoalFps);
    });
}
