#pragma once
// A run of the game by the bot, from the program's first scene through the levels asked for.
//
// The game starts as `citydrive play` starts it, on scene 0. Through the menu the bot goes as a player
// does, by the buttons' labels: PLAY, the mode's card (first watching the video that unlocks a locked
// mode), the level's number in the list, DRIVE in the garage; it closes forms on the way and lets ads
// play to their end. The level chosen is the first one asked for when it is open, else the newest open
// one, and the levels between are played on the way (Next on each level's complete panel is the only
// other road to a level). The bot plays whatever level the game shows; on a level's complete panel it
// waits for the reward and the coin total to finish counting, notes them, and presses "Next" while there
// are levels still to play, else "Home", and ends back in the menu. A level that runs past the time
// limit ends the run.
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
    std::ostream* progress = nullptr;  // where each step through the menus is told, when set
};

// Plays the plan on `world` (fresh, nothing loaded yet), printing each level's line to `out` as it
// ends; returns every level's result, the requested ones included when they were never reached.
std::vector<LevelResult> playSession(engine::World& world, const SessionPlan& plan, std::ostream& out);

}  // namespace autoplay
