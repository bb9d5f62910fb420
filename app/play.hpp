#pragma once
// `citydrive play` without a window: the headless game. Loads the scene with build index 0 and runs
// frames at the world's fixed step until `seconds` of real time have passed or the game asks to quit,
// printing a line whenever the active scene changes and once per second of real time.
#include <iosfwd>

namespace engine {
class World;
}

namespace app {

// 0 after a full run, 2 when there is no scene 0 or it does not load.
int playHeadless(engine::World& world, double seconds, std::ostream& out);

}  // namespace app
