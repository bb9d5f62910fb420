/*
 * Runs a headless autoplay from its command words to its exit code. runAutoplay parses the
 * options, builds the world from them, checks that the scenes it starts from exist, and hands
 * world and plan to playSession. The level results that come back decide both the summary line and
 * the exit code. Problems caught before the session starts end with 2, which leaves 1 for a
 * requested level that was not completed.
 */
#include "app/autoplay/autoplay_command.hpp"

#include <algorithm>
#include <chrono>
#include <iomanip>
#include <memory>
#include <ostream>

#include "app/autoplay/autoplay_options.hpp"
#include "app/autoplay/session.hpp"
#include "app/game_world.hpp"
#include "engine/runtime/world.hpp"
#include "engine/services/log.hpp"

namespace autoplay {

namespace {

const char* const kUsage = R"(usage: citydrive autoplay [--mode M] [--level L | --all] [OPTIONS]

The bot plays the game headless, as a player would, and prints a line per level.

  --mode M        the game mode: 0 (the levels, the default) or 1 (Parking Mode)
  --level L       one level, by its index 0 to 9 (the game shows it as L + 1); default 0
  --all           every level of the mode
  --limit S       simulated seconds a level may take before the bot gives up (default 300)
  --open SCENE    open this scene after the first scene's start-up, with the mode set in the
                  progress store (test scenes; --mode 1 --open Gameplay for Parking Mode)
  --content DIR   the content folder with scenes/ (default: the one the game was built from)
  --step SECONDS  the frame step (default 1/60)
  --seed N        the seed of the game's random sequence (default 1)

exit codes: 0 every level asked for was completed, 1 one was not, 2 a usage or input problem
)";

// The game's warnings and errors, without its chatter.
class ProblemSink : public engine::LogSink {
public:
    explicit ProblemSink(std::ostream& err) : terminal_(err) {}
    void write(const engine::LogLine& line) override {
        // Only the Normal level is held back; a line of another level passes through.
        if (line.level != engine::LogLevel::Normal) terminal_.write(line);
    }

private:
    engine::TerminalSink terminal_;
};

int usageProblem(std::ostream& err, const std::string& what) {
    err << "citydrive: " << what << "\nTry 'citydrive autoplay --help'.\n";
    return 2;
}

void printSummary(std::ostream& out, const std::vector<LevelResult>& results, double simulated, double real) {
    // Results can hold levels that were not asked for, and these count in neither number: three
    // results, two requested and one of those completed, print as 1 of 2.
    const auto requested = std::ranges::count_if(results, [](const LevelResult& r) { return r.requested; });
    const auto completed =
        std::ranges::count_if(results, [](const LevelResult& r) { return r.requested && r.completed; });
    out << "autoplay: " << completed << " of " << requested << " levels completed; " << std::fixed
        << std::setprecision(2) << simulated << " s simulated in " << real << " s";
    // The test keeps a zero clock reading from becoming the divisor. 120 s simulated in 4 s real
    // prints 30x, the precision of 0 rounding it to a whole number.
    if (real > 0) out << " (" << std::setprecision(0) << simulated / real << "x real time)";
    out << std::defaultfloat << "\n";
}

}  // namespace

int runAutoplay(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    AutoplayOptions options;
    try {
        options = parseAutoplayOptions(args, app::defaultContentDir());
    } catch (const AutoplayUsageError& e) {
        return usageProblem(err, e.what);
    }
    // Help is answered before a world is built, so it does not depend on the content being
    // loadable.
    if (options.help) {
        out << kUsage;
        return 0;
    }

    app::WorldSettings settings;
    settings.scenesDir = options.content / "scenes";
    settings.step = options.step;
    settings.seed = options.seed;
    settings.log = std::make_shared<ProblemSink>(err);
    std::unique_ptr<engine::World> world;
    try {
        world = app::makeGameWorld(settings);
    } catch (const std::exception& e) {
        err << "citydrive: " << e.what() << "\n";
        return 2;
    }
    // Both scene checks come before the session, so a wrong name ends at once with code 2 instead
    // of part way through play.
    if (!world->scenes().find(0)) return usageProblem(err, "the content has no scene with build index 0 to start");
    if (options.openScene && !world->scenes().find(*options.openScene))
        return usageProblem(err, "--open names no scene of the content: \"" + *options.openScene + "\"");

    SessionPlan plan;
    plan.mode = options.mode;
    plan.levels = options.levels;
    plan.levelLimit = options.levelLimit;
    plan.openScene = options.openScene;
    // Timing starts once the world is built, so the real seconds leave out loading.
    const auto start = std::chrono::steady_clock::now();
    const std::vector<LevelResult> results = playSession(*world, plan, out);
    const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    printSummary(out, results, world->time().realTime, real);

    // A level that was not requested passes whatever its outcome, so it cannot turn the exit code
    // into 1.
    const bool allDone = std::ranges::all_of(results, [](const LevelResult& r) { return !r.requested || r.completed; });
    return allDone ? 0 : 1;
}

}  // namespace autoplay
