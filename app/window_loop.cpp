/*
 * Drives the world from the wall clock: each pass turns window events into input and window
 * changes, runs the fixed steps that are due, and draws poses blended between recorded ones. The
 * settings, sound and recorder are optional, each tested before use. Input is polled before
 * stepping so that the steps see it, and the end conditions are tested before drawing.
 */
#include "app/window_loop.hpp"

#include <ostream>

#include "app/fixed_steps.hpp"
#include "app/frontend/platform_events.hpp"
#include "app/frontend/platform_window.hpp"
#include "app/frontend/render_frame.hpp"
#include "app/frontend/render_poses.hpp"
#include "app/frontend/sound_output.hpp"
#include "app/input_recorder.hpp"
#include "app/window_settings.hpp"
#include "engine/runtime/world.hpp"

namespace app {

namespace {

void applyRequests(const frontend::WindowRequests& requests, frontend::GameWindow& window,
                   const WindowLoopParts& parts) {
    if (requests.toggleFullScreen) window.setFullScreen(!window.fullScreen());
    if (requests.toggleVSync) window.setVSync(!window.vsync());
    // The settings copy what the window reports after the toggles, so they follow its actual state
    // rather than the keys pressed.
    if (parts.settings) {
        parts.settings->fullScreen = window.fullScreen();
        parts.settings->vsync = window.vsync();
        if (requests.volumeSteps != 0) parts.settings->stepVolume(requests.volumeSteps);
    }
    // Done on every pass, so a loaded volume takes effect on the first frame without a key press.
    if (parts.sound && parts.settings) parts.sound->setMasterVolume(parts.settings->masterVolume);
}

}  // namespace

void runWindowLoop(engine::World& world, frontend::GameWindow& window, const WindowLoopParts& parts,
                   std::ostream& out) {
    frontend::Renderer renderer;
    frontend::WindowInput input(world);
    input.setObserver(parts.recorder);
    frontend::PoseHistory poses;
    // A first pass with no step due still draws, so the starting pose must be recorded beforehand.
    poses.record(world);
    FixedSteps steps(world.fixedStep());
    double last = parts.clock();
    while (true) {
        const double now = parts.clock();
        const frontend::WindowRequests requests = input.poll();
        if (requests.quit) break;
        applyRequests(requests, window, parts);
        for (int due = steps.advance(now - last); due > 0; --due) {
            world.step();
            poses.record(world);
            if (parts.recorder) parts.recorder->stepped();
        }
        last = now;
        if (world.device().quitRequested()) {
            out << "play: the game asked to quit\n";
            break;
        }
        // The small margin absorbs rounding in the summed time: with a limit of 10, a reading of
        // 9.9999995 ends the loop.
        if (parts.seconds && world.time().realTime + 1e-6 >= *parts.seconds) break;
        if (parts.sound) parts.sound->update(world);
        renderer.draw(world, window, {input.pressed()}, {&poses, steps.blend()});
        window.present();
    }
    out << "play: done after " << world.time().frameCount << " frames\n";
}

}  // namespace app
