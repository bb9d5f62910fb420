#pragma once
// `citydrive play`: the game. In a window where a display exists (playInWindow), else headless
// (playHeadless). Both load the scene with build index 0 and step the world at its fixed step; the
// window on the wall clock (several steps, or none, in a drawn frame), headless as fast as it can.
// Headless, a line is printed whenever the active scene changes and once per second of real time.
// Addresses the game opens are only recorded headless; in a window they go to the desktop's opener
// (xdg-open, the address as its one argument, no shell).
#include <iosfwd>
#include <optional>

namespace engine {
class World;
}

namespace app {

// 0 after a full run, 2 when there is no scene 0 or it does not load.
int playHeadless(engine::World& world, double seconds, std::ostream& out);

// The game in a window until the player closes it, the game asks to quit, or `seconds` of real
// time (when given) have passed. Returns as playHeadless, and nullopt without a window (no display,
// or SDL could not open it; `out` says why), before anything ran.
std::optional<int> playInWindow(engine::World& world, std::optional<double> seconds, std::ostream& out);

}  // namespace app
