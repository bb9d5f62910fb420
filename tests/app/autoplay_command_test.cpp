// `citydrive autoplay` as a user meets it: bad options name themselves, the bot's lines say what it
// did, and the exit code says whether every level asked for was completed.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "tests/app/test_world.hpp"

namespace {

// Drives the whole command in process: arguments go in as a user would type them, and the exit
// code and both output streams come back as an Outcome. Code 0 means that the levels asked for
// were completed, 1 that the bot ran but did not complete them, and 2 that the options or the
// content were refused. Tests that need a playable level pass their options through onLevelFlow
// first, which adds the fixture content and the scene to open. Output is matched by fragments,
// since the times in it are not fixed.
struct Outcome {
    int code;
    std::string out;
    std::string err;
};

Outcome autoplay(std::vector<std::string> args) {
    // The subcommand has to come first; callers give only the options that follow it.
    args.insert(args.begin(), "autoplay");
    std::ostringstream out, err;
    const int code = app::runCitydrive(args, out, err);
    return {code, out.str(), err.str()};
}

// The level-flow fixture: its first scene has no loading screen, so the harness opens the level.
std::vector<std::string> onLevelFlow(std::vector<std::string> args) {
    // Appended after the test's own options, so a test using this helper must not pass --content
    // or --open itself.
    args.insert(args.end(), {"--content", (apptest::fixtures() / "level_flow").string(), "--open", "Gameplay"});
    return args;
}

TEST(AutoplayCommand, BadOptionsAreUsageProblemsThatNameTheOption) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The numeric cases sit just outside the accepted ranges where there is a limit: level 10
    // against 0 to 9, a limit of 0, which must be above 0, and a seed of -1. The last case needs
    // real content, because a scene name can only be checked against the scenes that were loaded.
    const std::vector<Case> cases = {
        {{"--mode", "7"}, "--mode needs 0 (the levels) or 1 (Parking Mode), not \"7\""},
        {{"--mode", "2"}, "--mode 2 is the free drive in traffic, which has no levels to complete"},
        {{"--mode"}, "--mode needs a value"},
        {{"--level", "10"}, "--level needs a level index from 0 to 9, not \"10\""},
        {{"--level", "one"}, "--level needs a level index from 0 to 9, not \"one\""},
        {{"--level", "3", "--all"}, "--level and --all ask for different levels: give one"},
        {{"--limit", "0"}, "--limit needs a number of seconds above 0"},
        {{"--step", "2"}, "--step needs a number of seconds above 0 and at most 1, not \"2\""},
        {{"--seed", "-1"}, "--seed needs a whole number >= 0, not \"-1\""},
        {{"--fast"}, "unknown option --fast for autoplay"},
        {{"levels"}, "autoplay takes no file or folder but its options, not \"levels\""},
        {{"--content", (apptest::fixtures() / "level_flow").string(), "--open", "Menu"},
         "--open names no scene of the content: \"Menu\""},
    };
    for (const Case& c : cases) {
        const Outcome o = autoplay(c.args);
        EXPECT_EQ(o.code, 2) << c.message;
        EXPECT_NE(o.err.find("citydrive: " + c.message), std::string::npos) << o.err;
        // A refused command prints nothing to standard output, so a script reading it never
        // mistakes a usage problem for a result.
        EXPECT_EQ(o.out, "") << c.message;
    }
}

TEST(AutoplayCommand, ContentThatCannotBeLoadedIsAnInputProblem) {
    const Outcome o = autoplay({"--content", (apptest::fixtures() / "no_such_folder").string()});
    EXPECT_EQ(o.code, 2);
    // Only the file name is matched, as the rest of the message depends on the path.
    EXPECT_NE(o.err.find("scenes.json"), std::string::npos) << o.err;
}

TEST(AutoplayCommand, TheBotCompletesALevelAndReportsItsCoins) {
    const Outcome o = autoplay(onLevelFlow({"--level", "0"}));
    EXPECT_EQ(o.code, 0) << o.out << o.err;
    // A fresh game's 100 coins and the level's reward of 50, as the level-complete panel counted them.
    EXPECT_NE(o.out.find("mode 0 level 0: completed in "), std::string::npos) << o.out;
    EXPECT_NE(o.out.find(" s, reward 50, coins 150\n"), std::string::npos) << o.out;
    // The summary counts the levels asked for, here the single level 0.
    EXPECT_NE(o.out.find("autoplay: 1 of 1 levels completed; "), std::string::npos) << o.out;
    EXPECT_EQ(o.err, "");
}

TEST(AutoplayCommand, LevelsBeforeTheOneAskedForArePlayedOnTheWay) {
    // Coins carry over from level to level, 50 for each: 100 at the start, 150 after level 0, 200
    // after level 1 and 250 after level 2. The two earlier levels are marked as on the way and
    // stay out of the total, which therefore reads 1 of 1 and not 3 of 3.
    const Outcome o = autoplay(onLevelFlow({"--level", "2"}));
    EXPECT_EQ(o.code, 0) << o.out << o.err;
    EXPECT_NE(o.out.find("mode 0 level 0: completed in "), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("coins 150 [on the way]\n"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("coins 200 [on the way]\n"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("mode 0 level 2: completed in "), std::string::npos) << o.out;
    // The line break straight after the number matters: it shows that the level asked for does not
    // carry the "[on the way]" mark.
    EXPECT_NE(o.out.find("coins 250\n"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("autoplay: 1 of 1 levels completed; "), std::string::npos) << o.out;
}

TEST(AutoplayCommand, ALevelThatRunsPastTheLimitFailsTheRun) {
    // Level 1 is asked for, but level 0 must be played first and does not finish within 8 s. Level
    // 1 is then reported as never reached, with 0.00 s, and the run ends with code 1 because
    // nothing asked for was completed.
    const Outcome o = autoplay(onLevelFlow({"--level", "1", "--limit", "8"}));
    EXPECT_EQ(o.code, 1);
    // Stops at one decimal, which leaves room for the last step to carry the clock slightly past
    // the limit.
    EXPECT_NE(o.out.find("mode 0 level 0: not completed after 8.0"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("(the time limit ran out) [on the way]\n"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("mode 0 level 1: not completed after 0.00 s (not reached: an earlier level was not "
                         "completed)\n"),
              std::string::npos)
        << o.out;
    EXPECT_NE(o.out.find("autoplay: 0 of 1 levels completed; "), std::string::npos) << o.out;
}

TEST(AutoplayCommand, AModeTheScreensOfferNoWayToIsNotReached) {
    // Without the harness opening the level scene, the bot has only the game's own screens.
    const Outcome o = autoplay({"--content", (apptest::fixtures() / "level_flow").string(), "--mode", "1"});
    // Code 1 and not 2: mode 1 is a valid option, and the failure only shows once the bot looks
    // for a way to choose it.
    EXPECT_EQ(o.code, 1);
    EXPECT_NE(o.out.find("mode 1 level 0: not completed after 0.00 s (the game shows no way to choose mode 1)\n"),
              std::string::npos)
        << o.out;
}

}  // namespace
