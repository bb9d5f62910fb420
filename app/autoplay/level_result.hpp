#pragma once
// What the bot reports of one level it played (or could not), and the line it prints for it.
#include <iosfwd>
#include <optional>
#include <string>

namespace autoplay {

struct LevelResult {
    int mode = 0;
    int level = 0;          // the level's index; the game shows it as level + 1
    bool requested = true;  // false for a level played on the way to a requested one
    bool completed = false;
    double seconds = 0;               // simulated, from the level's start to its level-complete panel
    std::optional<long long> reward;  // as the level-complete panel showed them
    std::optional<long long> coins;
    std::string problem;  // why it was not completed
};

// "mode 0 level 3: completed in 41.52 s, reward 50, coins 250" or
// "mode 0 level 3: not completed after 300.00 s (the time limit of 300 s ran out)".
void printResult(std::ostream& out, const LevelResult& result);

}  // namespace autoplay
