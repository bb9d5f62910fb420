#include "app/window_loop.hpp"

#include <ostream>

#include "app/fixed_steps.hpp"
#include "app/frontend/platform_events.hpp"
#include "app/frontend/platform_window.hpp"
#include "app/frontend/render_frame.hpp"
#include "app/frontend/render_poses.hpp"
#include "app/frontend/sound_output.hpp"
#include "app/input_recorder.hpp"
#include "engine/runtime/world.hpp"

namespace app {

void runWindowLoop(engine::World& world, frontend::GameWindow& window, const WindowLoopSettings& settings,
                   std::ostream& out) {
    frontend::Renderer renderer;
    frontend::WindowInput input(world);
    input.setObserver(settings.recorder);
    frontend::PoseHistory poses;
    poses.record(world);
    FixedSteps steps(world.fixedStep());
    double last = settings.clock();
    while (true) {
        const double now = settings.clock();
        const frontend::WindowRequests requests = input.poll();
        if (requests.quit) break;
        if (requests.toggleFullScreen) window.toggleFullScreen();
        for (int due = steps.advance(now - last); due > 0; --due) {
            world.step();
            poses.record(world);
            if (settings.recorder) settings.recorder->stepped();
        }
        last = now;
        if (world.device().quitRequested()) {
            out << "play: the game asked to quit\n";
            break;
        }
        if (settings.seconds && world.time().realTime + 1e-6 >= *settings.seconds) break;
        if (settings.sound) settings.sound->update(world);
        renderer.draw(world, window, {input.pressed()}, {&poses, steps.blend()});
        window.present();
    }
    out << "play: done after " << world.time().frameCount << " frames\n";
}

}  // namespace app
