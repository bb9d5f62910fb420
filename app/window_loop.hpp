#pragma once
// The game's frame loop in a window. Each drawn frame reads the wall clock, takes the window's
// events, runs the world steps the elapsed time covers at the world's fixed step (several or none,
// fixed_steps.hpp), lets the sound follow the world and draws it, blending each moving thing between
// its last two stepped poses (render_poses.hpp). Stepping only in whole fixed steps is what lets a
// recorded session (input_recorder.hpp) replay headless to the same state.
#include <functional>
#include <iosfwd>
#include <optional>

namespace engine {
class World;
}

namespace frontend {
class GameWindow;
class SoundOutput;
}  // namespace frontend

namespace app {

class InputRecorder;
struct WindowSettings;

struct WindowLoopParts {
    // Wall-clock seconds from any fixed start (the player's clock; a test's own).
    std::function<double()> clock;
    // Real game time after which the loop ends; none: until the window is closed.
    std::optional<double> seconds;
    frontend::SoundOutput* sound = nullptr;  // none: silent
    InputRecorder* recorder = nullptr;       // none: nothing recorded
    // The player's window settings, changed as the player toggles full screen and vsync and steps
    // the volume (the caller saves them); none: those keys work the window alone.
    WindowSettings* settings = nullptr;
};

// Runs frames on a world whose first scene has loaded until the player closes the window, the game
// asks to quit, or `seconds` of real time have passed. Lines about how it ended go to `out`.
void runWindowLoop(engine::World& world, frontend::GameWindow& window, const WindowLoopParts& parts, std::ostream& out);

}  // namespace app
