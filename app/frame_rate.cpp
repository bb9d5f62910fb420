/*
 * Times a world frame by frame, keeping its step and its drawing apart. The loop sums milliseconds
 * and draw counts, the sums are divided into averages, and the printer works out the frame rate
 * and shares from those.
 */
#include "app/frame_rate.hpp"

#include <chrono>
#include <iomanip>
#include <ostream>

#include "app/frontend/platform_offscreen.hpp"
#include "app/frontend/render_frame.hpp"
#include "engine/runtime/world.hpp"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

// The clock is steady, so a change of the system time cannot distort a measurement.
double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

// `frames` must be at least 1, because each average divides by it.
FrameRate measureFrameRate(engine::World& world, frontend::PixelSize size, int frames) {
    frontend::OffscreenSurface surface(size);
    frontend::Renderer renderer;
    // The first frame uploads every mesh and sets every text; it is not what play costs.
    renderer.draw(world, surface);
    surface.present();
    FrameRate rate;
    rate.frames = frames;
    double update = 0, render = 0;
    frontend::DrawCount drawn;
    for (int i = 0; i < frames; ++i) {
        const Clock::time_point start = Clock::now();
        world.step();
        update += millisecondsSince(start);
        const Clock::time_point drawStart = Clock::now();
        renderer.draw(world, surface);
        // Inside the timed span, so presenting counts as part of the drawing.
        surface.present();
        render += millisecondsSince(drawStart);
        drawn += renderer.lastFrame();
    }
    rate.updateMs = update / frames;
    rate.renderMs = render / frames;
    rate.drawCalls = static_cast<double>(drawn.calls) / frames;
    rate.triangles = static_cast<double>(drawn.triangles) / frames;
    return rate;
}

// Averages of 1 ms and 3 ms print as 250 fps, 25% and 75%. A precision stays set until the next
// one, so the draw calls and triangles also print without decimals.
void printFrameRate(const FrameRate& rate, frontend::PixelSize size, std::ostream& out) {
    const double frame = rate.updateMs + rate.renderMs;
    out << std::fixed << "frame-rate: " << size.width << "x" << size.height << ", " << rate.frames
        << " frames: " << std::setprecision(0) << rate.framesPerSecond() << " fps; update " << std::setprecision(2)
        << rate.updateMs << " ms (" << std::setprecision(0) << 100 * rate.updateMs / frame << "%), render "
        << std::setprecision(2) << rate.renderMs << " ms (" << std::setprecision(0) << 100 * rate.renderMs / frame
        << "%); " << rate.drawCalls << " draw calls, " << rate.triangles << " triangles a frame\n";
}

}  // namespace app
