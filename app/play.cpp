/*
 * Drives a world through one of two loops. Both begin with startGame, which loads scene 0 and
 * takes the one step that applies it. The headless loop then takes one step a pass and reports
 * progress, while the window loop polls input, turns elapsed wall-clock time into fixed steps, and
 * then updates sound and picture. playInWindow returns nullopt before it has touched the world, so
 * a caller can still play that world headless.
 */
#include "app/play.hpp"

#include <chrono>
#include <cmath>
#include <memory>
#include <ostream>
#include <stdexcept>

#include "app/frontend/platform_events.hpp"
#include "app/frontend/platform_window.hpp"
#include "app/frontend/render_frame.hpp"
#include "app/frontend/sound_output.hpp"
#include "engine/runtime/world.hpp"

namespace app {

namespace {

// A wall-clock frame longer than this (a stall, a debugger) runs no more steps than this covers.
constexpr double kLongestFrame = 0.25;

// Loads scene 0 and runs the frame that applies it; false (with a line saying why) when it cannot.
bool startGame(engine::World& world, std::ostream& out) {
    const engine::SceneEntry* first = world.scenes().find(0);
    if (!first) {
        out << "play: the scene list has no scene with build index 0\n";
        return false;
    }
    world.loadScene(0);
    world.step();
    if (world.activeSceneBuildIndex() != 0) {
        out << "play: scene \"" << first->name << "\" did not load\n";
        return false;
    }
    return true;
}

}  // namespace

int playHeadless(engine::World& world, double seconds, std::ostream& out) {
    if (!startGame(world, out)) return 2;
    std::string scene;
    long long lastSecond = 0;
    while (true) {
        if (world.activeSceneName() != scene) {
            scene = world.activeSceneName();
            out << "play: frame " << world.time().frameCount << ": scene \"" << scene << "\" (build index "
                << world.activeSceneBuildIndex() << ")\n";
        }
        // The small addition makes up for rounding in summed steps: 2.9999999 counts as second 3
        // instead of flooring to 2.
        const auto second = static_cast<long long>(std::floor(world.time().realTime + 1e-6));
        if (second > lastSecond) {
            lastSecond = second;
            out << "play: " << second << " s: frame " << world.time().frameCount << ", " << world.roots().size()
                << " root objects\n";
        }
        if (world.device().quitRequested()) {
            out << "play: the game asked to quit\n";
            break;
        }
        // Tested before the step, so a limit of 0 ends the run with just the step startGame took.
        if (world.time().realTime + 1e-6 >= seconds) break;
        world.step();
    }
    out << "play: done after " << world.time().frameCount << " frames\n";
    return 0;
}

std::optional<int> playInWindow(engine::World& world, std::optional<double> seconds, std::ostream& out) {
    if (!frontend::displayNamed()) return std::nullopt;
    std::unique_ptr<frontend::GameWindow> window;
    try {
        window = std::make_unique<frontend::GameWindow>();
    } catch (const std::runtime_error& e) {
        out << "play: " << e.what() << "; playing headless\n";
        return std::nullopt;
    }
    // A player at a desktop sees the pages the game opens: each address goes to the desktop's opener.
    world.device().enableRealOpen();
    // Comes after enableRealOpen, so a page opened in the game's first step already reaches the
    // desktop.
    if (!startGame(world, out)) return 2;
    out << "play: in a window\n";
    frontend::Renderer renderer;
    frontend::WindowInput input(world);
    // Without a sound card the game plays silent.
    const std::unique_ptr<frontend::SoundOutput> sound =
        frontend::SoundOutput::open(frontend::AudioDeviceKind::Default);
    if (!sound) out << "play: no sound device; playing without sound\n";
    using Clock = std::chrono::steady_clock;
    // Started after loading and set-up, so the time those took is not caught up on in steps.
    Clock::time_point last = Clock::now();
    double pending = 0;  // wall-clock seconds not stepped yet
    while (true) {
        const frontend::WindowRequests requests = input.poll();
        if (requests.quit) break;
        if (requests.toggleFullScreen) window->toggleFullScreen();
        const Clock::time_point now = Clock::now();
        // With a fixed step of 0.02 s, a stall of 2 s adds 0.25 s and leads to 12 or 13 steps, not
        // 100.
        pending += std::min(std::chrono::duration<double>(now - last).count(), kLongestFrame);
        last = now;
        // The remainder stays in `pending`: 0.05 s at a step of 0.02 s runs two steps and carries
        // 0.01 s into the next frame. A frame shorter than a step may run none and draws the same
        // state again.
        for (; pending >= world.fixedStep(); pending -= world.fixedStep()) world.step();
        if (world.device().quitRequested()) {
            out << "play: the game asked to quit\n";
            break;
        }
        if (seconds && world.time().realTime + 1e-6 >= *seconds) break;
        if (sound) sound->update(world);
        renderer.draw(world, *window, {input.pressed()});
        window->present();
    }
    out << "play: done after " << world.time().frameCount << " frames\n";
    return 0;
}

}  // namespace app
