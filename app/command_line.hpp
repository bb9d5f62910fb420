#pragma once
// The citydrive program's command line:
//
//   citydrive [play] [--seconds S] [--headless | --record FILE.scenario]
//                                       the game: in a window where a display exists, else headless
//   citydrive scenario FILE...          runs scenario files headless and prints their output
//   citydrive check-scenes [DIR]        checks every scene file of DIR/scenes.json
//   citydrive screenshot --scene NAME [--scenario FILE] [--size WxH] --out FILE.png
//                                       draws one frame offscreen after the scenario
//   citydrive frame-rate --scene NAME [--scenario FILE] [--size WxH] [--frames N]
//                                       measures frames offscreen after the scenario
//   citydrive autoplay [--mode M] [--level L | --all] ...
//                                       the bot plays the levels headless (app/autoplay/)
//   options: --prefs FILE, --step SECONDS, --seed N, --content DIR, --help, --version
//
// Exit codes: 0 ok, 1 a check or expectation failed, 2 a usage or input problem (a preference store
// that could not be opened as asked included), and 2 with a message for any error no command handled.
#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// Runs the program with its arguments (without the program name); returns the exit code.
int runCitydrive(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace app
