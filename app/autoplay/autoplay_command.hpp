#pragma once
// `citydrive autoplay`: the bot plays the game headless, as a player would, through the levels
// asked for (autoplay_options.hpp), as fast as the machine steps the world. It prints a line per
// level (level_result.hpp) and a last line with the levels completed and the simulated and real
// seconds the run took. The game's own warnings and errors go to the error stream.
//
// Exit codes: 0 when every level asked for was completed, 1 when one was not, 2 for a bad option
// or content that cannot be loaded.
#include <iosfwd>
#include <string>
#include <vector>

namespace autoplay {

// `args` are the words after "autoplay".
int runAutoplay(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// `citydrive` with no arguments and no display: the bot plays the first level of mode 0 from the
// first scene through the menu and back to it, on a store in memory, telling each step on `out`.
int runDemo(std::ostream& out, std::ostream& err);

}  // namespace autoplay
