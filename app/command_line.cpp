/*
 * Turns the program's arguments into one command's run and its exit code. `runCitydrive` sends the
 * autoplay cases away first; `runCommand` has the rest parsed into an `Options` and passes that to
 * the function of the chosen command. Play, scenario, screenshot and frame-rate build their worlds
 * from settings derived from those options and refuse a preference file that could not be opened.
 * Screenshot and frame-rate share one path that loads a scene, runs an optional scenario and only
 * then does their own work. Usage errors are caught around the parsing, other exceptions at the
 * outermost level, and both end in exit code 2.
 */
#include "app/command_line.hpp"

#include <charconv>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>

#include "app/autoplay/autoplay_command.hpp"
#include "app/check_scenes.hpp"
#include "app/frame_rate.hpp"
#include "app/frontend/platform_window.hpp"
#include "app/frontend/screenshot.hpp"
#include "app/game_world.hpp"
#include "app/nav_bake.hpp"
#include "app/play.hpp"
#include "app/scenario/runner.hpp"
#include "engine/runtime/world.hpp"
#include "engine/services/preference_store.hpp"

namespace app {
namespace {

// Limits headless play only; a window gets a limit just when --seconds was given.
constexpr double kDefaultPlaySeconds = 60;

// A raw string, printed exactly as laid out here, so its line breaks and indentation are the
// output. The defaults it quotes (1280x720, 600 frames, seed 1, step 1/60, 60 seconds) are set in
// `Options` and must be changed in both places.
const char* const kUsage = R"(usage: citydrive [COMMAND] [OPTIONS]

commands:
  play                  play the game (the default): in a window where a display exists, else
                        headless, running frames and printing its progress
  scenario FILE...      run scenario files headless and print their output (docs/scenarios.md)
  check-scenes [DIR]    check every scene file named by DIR/scenes.json (default: the game's
                        content/scenes) and report each problem
  screenshot --scene NAME [--scenario FILE] [--size WxH] --out FILE.png
                        load the scene, run the scenario's commands on it, then draw one frame
                        offscreen (no window or display needed) and write it as a PNG file;
                        the size defaults to 1280x720
  frame-rate --scene NAME [--scenario FILE] [--size WxH] [--frames N]
                        load the scene and run the scenario as screenshot does, then run N
                        frames (default 600) as the window does, drawn offscreen, and print the
                        frames a second, the update and drawing shares, draw calls and triangles
  bake-nav [--check]    bake the navigation mesh of every scene into content/scenes/navmesh/, which
                        the game reads before building one; --check only reports each scene whose
                        load would still build its mesh
  autoplay [--mode M] [--level L | --all]
                        the bot plays the levels headless and prints a line per level
                        (citydrive autoplay --help)

options:
  --prefs FILE          the preference store (play default: the user's data folder,
                        e.g. ~/.local/share/citydrive/prefs.sqlite3; scenario default: in memory)
  --step SECONDS        the frame step of headless runs (default 1/60)
  --seed N              the seed of the game's random sequence (default 1)
  --content DIR         the content folder with scenes/ (default: the one the game was built from)
  --seconds S           how long play runs, in seconds (headless default 60; a window runs
                        until it is closed)
  --headless            play without a window even where a display exists
  --record FILE         play in the window and write what the player does as a scenario FILE
                        that replays it headless (citydrive scenario FILE) to the same positions
  --help                show this text
  --version             show the version

exit codes: 0 ok, 1 a check or expectation failed, 2 a usage or input problem
)";

// What `parse` read from the arguments. The initial values are the defaults, so a field whose
// option is absent already holds what the command should use.
struct Options {
    std::string command = "play";
    std::vector<std::string> positional;
    // Left unset when not given, because the default depends on the command: play takes the user's
    // store, scenario, screenshot and frame-rate take ":memory:".
    std::optional<std::string> prefs;
    float step = 1.0f / 60.0f;
    std::uint64_t seed = 1;
    std::filesystem::path content = defaultContentDir();
    double seconds = kDefaultPlaySeconds;
    // Tells a given `--seconds 60` from the default of 60, which a window must not take as its
    // limit.
    bool secondsGiven = false;
    bool headless = false;
    bool check = false;  // bake-nav --check
    std::optional<std::filesystem::path> recordFile;
    // Empty means not given; `parse` refuses that for screenshot and frame-rate. `pictureFile`
    // works the same way for screenshot.
    std::string scene;
    std::optional<std::string> scenarioFile;
    frontend::PixelSize size{1280, 720};
    std::string pictureFile;
    int frames = 600;
    bool help = false;
    bool version = false;
};

// Not derived from std::exception, so the handler in `runCitydrive` would not catch it. Whatever
// throws it has to run inside the try block of `runCommand`.
struct UsageError {
    std::string what;
};

// Reads the whole text as a number above zero or throws. Text left over after the number is
// refused, so "5s" fails, as does "+5", because from_chars takes no leading plus sign.
double positiveNumber(const std::string& option, const std::string& text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // `!(value > 0)` also refuses NaN, for which every comparison is false; "inf" is read without
    // an error, so it needs the isfinite test.
    if (ec != std::errc() || end != text.data() + text.size() || !(value > 0) || !std::isfinite(value))
        throw UsageError{option + " needs a positive number, not \"" + text + "\""};
    return value;
}

// Splits the text at the 'x' by letting the first read stop there: "1280x720" gives 1280, then 720
// must reach the end of the text. Each way of failing drops through to the one throw at the
// bottom, including "0x720" (width not above 0), "1280" (no 'x') and numbers too large for an int.
frontend::PixelSize pixelSize(const std::string& text) {
    int width = 0, height = 0;
    const char* const end = text.data() + text.size();
    const auto [x, ec1] = std::from_chars(text.data(), end, width);
    if (ec1 == std::errc() && x != end && *x == 'x') {
        const auto [last, ec2] = std::from_chars(x + 1, end, height);
        if (ec2 == std::errc() && last == end && width > 0 && height > 0 && width <= 8192 && height <= 8192)
            return {width, height};
    }
    throw UsageError{"--size needs WIDTHxHEIGHT in pixels (1 to 8192 each), not \"" + text + "\""};
}

// Reads the arguments from left to right. Options may stand before or after the command; the first
// word that is no option must be a command, and later ones become its files or folders. When an
// option is repeated, the last value wins. Rules that tie options to a command wait until after
// the loop, because the command may come last.
Options parse(const std::vector<std::string>& args) {
    Options o;
    bool commandSeen = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Steps `i` past the value so the loop does not read it again as an argument. `a` was
        // bound before the step and still names the option, which the messages rely on. The value
        // is taken as it stands, even when it begins with '-'.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--prefs") {
            o.prefs = value();
        } else if (a == "--step") {
            const double step = positiveNumber(a, value());
            // Checked as a double, before the narrowing to float.
            if (step > 1) throw UsageError{"--step is at most 1 second"};
            o.step = static_cast<float>(step);
        } else if (a == "--seed") {
            const std::string& text = value();
            // `o.seed` is unsigned, so from_chars refuses "-1" as well as numbers beyond 64 bits.
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), o.seed);
            if (ec != std::errc() || end != text.data() + text.size())
                throw UsageError{"--seed needs a whole number >= 0, not \"" + text + "\""};
        } else if (a == "--content") {
            o.content = value();
        } else if (a == "--scene") {
            o.scene = value();
        } else if (a == "--scenario") {
            o.scenarioFile = value();
        } else if (a == "--size") {
            o.size = pixelSize(value());
        } else if (a == "--out") {
            o.pictureFile = value();
        } else if (a == "--frames") {
            const std::string& text = value();
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), o.frames);
            // At least one frame, since `measureFrameRate` divides by this count.
            if (ec != std::errc() || end != text.data() + text.size() || o.frames < 1)
                throw UsageError{"--frames needs a whole number >= 1, not \"" + text + "\""};
        } else if (a == "--seconds") {
            o.seconds = positiveNumber(a, value());
            o.secondsGiven = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--check") {
            o.check = true;
        } else if (a == "--record") {
            o.recordFile = value();
        } else if (a.size() > 1 && a[0] == '-') {
            // A lone "-" is too short to count as an option and is handled as a plain word below.
            throw UsageError{"unknown option " + a};
        } else if (!commandSeen && (a == "play" || a == "scenario" || a == "check-scenes" || a == "screenshot" ||
                                    a == "frame-rate" || a == "bake-nav")) {
            // Only the first plain word is matched against the commands, so in `scenario play` the
            // second word is a file name.
            o.command = a;
            commandSeen = true;
        } else if (!commandSeen) {
            throw UsageError{"unknown command \"" + a + "\""};
        } else {
            o.positional.push_back(a);
        }
    }
    if (o.command == "play" && !o.positional.empty()) throw UsageError{"play takes no file or folder"};
    // Catches only what the arguments show. Whether a window can really be opened is found out in
    // `play`, which refuses there too.
    if (o.recordFile && (o.command != "play" || o.headless))
        throw UsageError{"--record records play in the window (not with --headless)"};
    if (o.command == "scenario" && o.positional.empty()) throw UsageError{"scenario needs at least one FILE"};
    if (o.command == "check-scenes" && o.positional.size() > 1) throw UsageError{"check-scenes takes one DIR at most"};
    if (o.command == "bake-nav" && !o.positional.empty()) throw UsageError{"bake-nav takes no file or folder"};
    if (o.check && o.command != "bake-nav") throw UsageError{"--check is an option of bake-nav"};
    if (o.command == "screenshot" || o.command == "frame-rate") {
        if (!o.positional.empty()) throw UsageError{o.command + " takes no file or folder but its options"};
        if (o.scene.empty()) throw UsageError{o.command + " needs --scene NAME"};
    }
    if (o.command == "screenshot" && o.pictureFile.empty()) throw UsageError{"screenshot needs --out FILE.png"};
    // The same bound as a scenario's `advance S s`.
    if (o.seconds / o.step > INT_MAX) {
        std::ostringstream seconds;
        seconds << o.seconds;
        throw UsageError{"--seconds " + seconds.str() + " would run more than " + std::to_string(INT_MAX) +
                         " frames at the frame step"};
    }
    return o;
}

// The preference path is a separate argument because each caller has its own default for it. The
// log is left for the caller to set before the world is made.
WorldSettings settingsFor(const Options& o, std::string prefs) {
    WorldSettings s;
    s.scenesDir = o.content / "scenes";
    s.prefsPath = std::move(prefs);
    s.step = o.step;
    s.seed = o.seed;
    return s;
}

// Whether the world runs on a store in memory although a file was asked for (the store reported why).
bool storeRefused(engine::World& world, const WorldSettings& settings) {
    // A store in memory is a refusal only if a file was wanted, so a request for ":memory:" has to
    // be ruled out first.
    return settings.prefsPath != ":memory:" && world.prefs().inMemory();
}

// Makes the world, insists on the player's store, opens the analytics file, then tries the window
// and falls back to headless play. The log goes into the settings first, so it is there while the
// world is being made.
int play(const Options& o, std::ostream& out, std::ostream& err) {
    WorldSettings settings = settingsFor(o, o.prefs.value_or(engine::defaultPreferenceStorePath().string()));
    settings.log = std::make_shared<engine::TerminalSink>(err);
    std::unique_ptr<engine::World> world;
    try {
        world = makeGameWorld(settings);
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 2;
    }
    if (storeRefused(*world, settings)) {
        // Progress made now would be lost when the game ends.
        err << "citydrive: not playing without the preference store " << settings.prefsPath << "\n";
        return 2;
    }
    // Analytics events go beside the preference store, in the player's data directory.
    const auto analytics = std::filesystem::path(settings.prefsPath).parent_path() / "analytics.jsonl";
    // Unlike a refused preference store, this does not stop the game.
    if (!world->analytics().openFile(analytics))
        world->log().error("analytics: cannot append to " + analytics.string() + "; events are kept in memory only");
    if (!o.headless) {
        WindowPlay windowPlay;
        if (o.secondsGiven) windowPlay.seconds = o.seconds;
        windowPlay.recordFile = o.recordFile;
        // An empty result means there was no window, and play goes on headless below. A code means
        // the window run is over and is the program's exit code.
        if (const std::optional<int> code = playInWindow(*world, windowPlay, out)) return *code;
        // A recording was asked for and cannot be made, so this ends with an error instead of
        // playing headless without one.
        if (o.recordFile) {
            err << "citydrive: --record needs the window, and there is none\n";
            return 2;
        }
    }
    out << "play: headless, " << o.seconds << " s at a step of " << o.step << " s\n";
    return playHeadless(*world, o.seconds, out);
}

// One runner takes the files in the order given, and the summary and exit code are read after the
// last of them. The runner gets a function that makes a world, not a finished world, so that it
// can hand in its own log.
int scenario(const Options& o, std::ostream& out) {
    const WorldSettings settings = settingsFor(o, o.prefs.value_or(":memory:"));
    ScenarioRunner runner(
        [settings](std::shared_ptr<engine::LogSink> log) {
            // The captured settings are const inside the lambda, so the log goes into a copy, and
            // each call starts from the same settings.
            WorldSettings withLog = settings;
            withLog.log = std::move(log);
            auto world = makeGameWorld(withLog);
            if (storeRefused(*world, withLog)) throw std::runtime_error(world->prefs().fallbackReason());
            return world;
        },
        out);
    for (const std::string& file : o.positional) runner.runFile(file);
    runner.printSummary();
    return runner.exitCode();
}

// Loads the scene in a fresh world (with `log` attached first) and runs the frame that applies it.
std::unique_ptr<engine::World> worldOnScene(const Options& o, std::shared_ptr<engine::LogSink> log) {
    WorldSettings settings = settingsFor(o, o.prefs.value_or(":memory:"));
    settings.log = std::move(log);
    auto world = makeGameWorld(settings);
    if (storeRefused(*world, settings)) throw std::runtime_error(world->prefs().fallbackReason());
    // Looked up before loading, so a misspelt name gets a message that says so. The test after the
    // step covers a listed scene that still did not become the active one.
    if (!world->scenes().find(o.scene)) throw std::runtime_error("the scene list has no scene \"" + o.scene + "\"");
    world->loadScene(o.scene);
    world->step();
    if (world->activeSceneName() != o.scene) throw std::runtime_error("scene \"" + o.scene + "\" did not load");
    return world;
}

// Runs `then` on the scene of --scene after the scenario of --scenario (if any) has passed; returns
// the scenario's exit code (0 without one).
int onSceneAfterScenario(const Options& o, std::ostream& out, std::ostream& err,
                         const std::function<void(engine::World&)>& then) {
    // With no scenario there is nothing to pass: `then` gets the scene right after its first
    // frame, and the log goes to the terminal.
    if (!o.scenarioFile) {
        const auto world = worldOnScene(o, std::make_shared<engine::TerminalSink>(err));
        then(*world);
        return 0;
    }
    ScenarioRunner runner([&o](std::shared_ptr<engine::LogSink> log) { return worldOnScene(o, std::move(log)); }, out);
    bool passed = false;
    // The hook has to be set before `runFile`. It runs `then` on the scenario's own world, in the
    // state the commands left it, and skips it after a failure.
    runner.setAfterRun([&](engine::World& world) {
        passed = runner.failed() == 0;
        if (passed) then(world);
    });
    runner.runFile(*o.scenarioFile);
    runner.printSummary();
    // The runner's own code wins. If that is 0 but the hook never reported a pass, the result is
    // 1, so 0 is returned only when `then` has run.
    return runner.exitCode() != 0 ? runner.exitCode() : (passed ? 0 : 1);
}

// Measures inside the callback, where the world is at hand, and keeps the result in `rate` for
// printing after the scenario's output.
int frameRate(const Options& o, std::ostream& out, std::ostream& err) {
    std::optional<FrameRate> rate;
    const int code = onSceneAfterScenario(o, out, err, [&](engine::World& world) {
        world.log().setEnabled(false);  // the game's lines would only slow what is measured
        rate = measureFrameRate(world, o.size, o.frames);
    });
    if (code != 0 || !rate) {
        err << "citydrive: no frame rate: the scenario did not pass\n";
        return code != 0 ? code : 1;
    }
    printFrameRate(*rate, o.size, out);
    return 0;
}

// Draws inside the callback and saves afterwards, so a failed scenario writes no picture file.
int screenshot(const Options& o, std::ostream& out, std::ostream& err) {
    std::optional<frontend::Pixels> picture;
    const int code = onSceneAfterScenario(
        o, out, err, [&](engine::World& world) { picture = frontend::renderOffscreen(world, o.size); });
    if (code != 0 || !picture) {
        err << "citydrive: no screenshot: the scenario did not pass\n";
        return code != 0 ? code : 1;
    }
    frontend::savePng(*picture, o.pictureFile);
    out << "screenshot: " << o.pictureFile << " (" << o.size.width << "x" << o.size.height << ")\n";
    return 0;
}

// Makes a world for its asset table, which the scene files are checked against. A DIR argument is
// used as given, not below the content folder.
int checkScenesCommand(const Options& o, std::ostream& out) {
    WorldSettings settings;
    settings.step = o.step;
    const auto world = makeGameWorld(settings);
    const std::filesystem::path dir =
        o.positional.empty() ? o.content / "scenes" : std::filesystem::path(o.positional[0]);
    return checkScenes(dir, world->assets(), out);
}

// Help is answered before version, and both before the commands, but only once the arguments have
// parsed: a usage error anywhere still gives 2.
int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options o;
    try {
        o = parse(args);
    } catch (const UsageError& e) {
        err << "citydrive: " << e.what << "\nTry 'citydrive --help'.\n";
        return 2;
    }
    if (o.help) {
        out << kUsage;
        return 0;
    }
    if (o.version) {
        out << "citydrive " << CITYDRIVE_VERSION << "\n";
        return 0;
    }
    if (o.command == "scenario") return scenario(o, out);
    if (o.command == "check-scenes") return checkScenesCommand(o, out);
    if (o.command == "screenshot") return screenshot(o, out, err);
    if (o.command == "frame-rate") return frameRate(o, out, err);
    if (o.command == "bake-nav")
        return o.check ? checkNavMeshes(o.content / "scenes", out) : bakeNavMeshes(o.content / "scenes", out);
    // Reached for "play", which is also the command when none was named.
    return play(o, out, err);
}

}  // namespace

// The demo runs only when there are no arguments at all and no display. A single option, or the
// word play, goes through `runCommand` instead.
int runCitydrive(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    try {
        if (args.empty() && !frontend::displayNamed()) return autoplay::runDemo(out, err);
        // Must be the first argument: `parse` does not know this word and would call it an unknown
        // command. The rest is passed on without it.
        if (!args.empty() && args.front() == "autoplay")
            return autoplay::runAutoplay({args.begin() + 1, args.end()}, out, err);
        return runCommand(args, out, err);
    } catch (const std::exception& e) {  // a fault no command handled: a message, never a crash
        err << "citydrive: " << e.what() << "\n";
        return 2;
    }
}

}  // namespace app
