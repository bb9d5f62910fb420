#pragma once
// A run of the game by the bot, from the program's first scene through the levels asked for.
//
// The game starts as `citydrive play` starts it, on scene 0, with a fresh progress store, so the
// first level it opens is mode 0's first. The bot plays whatever level the game shows; on a level's
// complete panel it waits for the reward and the coin total to finish counting, notes them, and
// presses "Next" while there are levels still to play, else "Home" (when the panel has one). A level
// before the first one asked for is played on the way (the game offers no other road to it); a level
// that runs past the time limit ends the run. The game's screens have no mode choice, so levels of
// another mode than 0 are reported as not reached unless the harness opens the level scene.
//
// Scenes that have no loading screen of their own (test scenes) are opened with `openScene`: the
// bot's harness opens that scene once the first scene has run its start-up, as a scenario does,
// with the plan's mode put into the progress store first, as the mode screen would.
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/level_result.hpp"

namespace engine {
class World;
}

namespace autoplay {

struct SessionPlan {
    int mode = 0;
    std::vector<int> levels;  // level indices asked for, ascending
    double levelLimit = 300;  // simulated seconds a level may take
    std::optional<std::string> openScene;
};

// Plays the plan on `world` (fresh, nothing loaded yet), printing each level's line to `out` as it
// ends; returns every level's result, the requested ones included when they were never reached.
std::vector<LevelResult> playSession(engine::World& world, const SessionPlan& plan, std::ostream& out);

}  // namespace autoplay
