#pragma once
// The options of `citydrive autoplay`:
//
//   citydrive autoplay [--mode M] [--level L | --all] [--content DIR] [--limit S] [--open SCENE]
//                      [--step SECONDS] [--seed N]
//
//   --mode M        the game mode: 0 (the levels) or 1 (Parking Mode); default 0
//   --level L       one level, by its index 0 to 9 (the game shows it as L + 1); default 0
//   --all           every level of the mode, 0 to 9
//   --limit S       simulated seconds a level may take before the bot gives up; default 300
//   --open SCENE    the scene to open after the first scene's start-up, with the mode set in the
//                   progress store: for content whose first scene has no loading screen of its own
//                   (test scenes), and for Parking Mode (--mode 1), which the bot cannot choose on
//                   the menu's screens
//   --content, --step, --seed as for the other commands.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace autoplay {

struct AutoplayOptions {
    int mode = 0;
    std::vector<int> levels{0};
    double levelLimit = 300;
    std::optional<std::string> openScene;
    std::filesystem::path content;
    float step = 1.0f / 60.0f;
    std::uint64_t seed = 1;
    bool help = false;
};

// A bad option or value, with a message naming the option.
struct AutoplayUsageError {
    std::string what;
};

// Reads the options after the word "autoplay"; `content` is the default content folder. Throws
// AutoplayUsageError.
AutoplayOptions parseAutoplayOptions(const std::vector<std::string>& args, std::filesystem::path content);

}  // namespace autoplay
