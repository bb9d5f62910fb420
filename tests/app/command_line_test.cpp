// The citydrive command line: exit codes, check-scenes on good and bad lists, and the examples of
// docs/scenarios.md run against the content each names.
#include "app/command_line.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>

#include "app/game_world.hpp"
#include "app/scenario/runner.hpp"
#include "tests/app/test_world.hpp"

namespace {

// Drives the command line in process and checks three things of each run: the exit code, what went
// to standard output and what went to standard error. The documentation test skips the command
// line: it cuts scripts and expected outputs out of the Markdown and feeds them to a
// ScenarioRunner over a world built for the content folder each example names. Exit code 0 stands
// for a good run, 1 for problems found in the scenes, and 2 for input that could not be used at
// all.
struct Outcome {
    int exitCode;
    std::string out;
    std::string err;
};

// The arguments leave out the program name. Both streams are local strings, so each call starts
// empty and nothing reaches the console.
Outcome citydrive(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = app::runCitydrive(args, out, err);
    return {code, out.str(), err.str()};
}

// One example of docs/scenarios.md: a ```scenario block (its info string names the content folder,
// the shipped content when it names none) and the ```output block after it.
struct DocExample {
    std::string content;
    std::string script;
    std::string output;
};

std::vector<DocExample> docExamples(const std::string& doc) {
    std::vector<DocExample> out;
    const std::string open = "```scenario";
    // Searching again from start + 1 cannot find the same fence twice, and the search ends when no
    // further opening fence is found.
    for (auto start = doc.find(open); start != std::string::npos; start = doc.find(open, start + 1)) {
        DocExample e;
        const auto infoEnd = doc.find('\n', start);
        // The rest of the fence line is the folder. For "```scenario a/b" at position 0 the line
        // break is at 15, so substr(11, 4) gives " a/b", and the next line drops the space.
        e.content = doc.substr(start + open.size(), infoEnd - start - open.size());
        if (!e.content.empty() && e.content[0] == ' ') e.content.erase(0, 1);
        const auto scriptEnd = doc.find("```", infoEnd);
        e.script = doc.substr(infoEnd + 1, scriptEnd - infoEnd - 1);
        const auto outputStart = doc.find("```output\n", scriptEnd + 3);
        // Without an output fence after the script the output stays empty, which the test reports
        // as a failure of its own.
        if (outputStart != std::string::npos) {
            const auto body = outputStart + std::string("```output\n").size();
            // The text keeps its last line break, because the closing fence stands on its own
            // line. The comparison with the runner's output is exact, so that line break counts.
            e.output = doc.substr(body, doc.find("```", body) - body);
        }
        out.push_back(std::move(e));
    }
    return out;
}

TEST(CommandLineTest, TheDocumentedExamplesRunAsDocumented) {
    // The fixtures folder lies two levels below the root that holds docs.
    const auto root = apptest::fixtures().parent_path().parent_path();
    std::ifstream in(root / "docs" / "scenarios.md");
    std::stringstream doc;
    doc << in.rdbuf();
    const auto examples = docExamples(doc.str());
    // An unreadable document gives an empty string and so no examples. Without this check the loop
    // would run zero times and the test would pass.
    ASSERT_FALSE(examples.empty());
    for (const DocExample& e : examples) {
        SCOPED_TRACE(e.script);
        ASSERT_FALSE(e.output.empty()) << "an example without its output block";
        app::WorldSettings settings;
        settings.scenesDir = (e.content.empty() ? app::defaultContentDir() : root / e.content) / "scenes";
        std::ostringstream out;
        app::ScenarioRunner runner(
            [&](std::shared_ptr<engine::LogSink> log) {
                // The lambda refers to settings, so settings has to be declared before the runner
                // and outlive it. The log sink comes from the runner, which is how a script's log
                // checks can see what the world reports.
                settings.log = std::move(log);
                return app::makeGameWorld(settings);
            },
            out);
        // The name given here is the one the documented output must show in its "FILE:LINE"
        // prefixes, with lines counted from the first line inside the block.
        runner.run("example.scenario", e.script);
        runner.printSummary();
        EXPECT_EQ(out.str(), e.output);
        EXPECT_FALSE(runner.inputProblem());
    }
}

TEST(CommandLineTest, CheckScenesReportsEveryProblemAndExitsWithOne) {
    EXPECT_EQ(citydrive({"check-scenes"}).exitCode, 0);

    // The expected problem concerns a field of a component, so the component types of the fixtures
    // have to be registered before the list is read.
    apptest::registerTestTypes();
    const auto dir = apptest::fixtures() / "scene_lists" / "broken";
    const Outcome r = citydrive({"check-scenes", dir.string()});
    const std::string file = (dir / "broken.json").string();
    // The scene with the problem still counts among the scenes, hence 2 scenes and 1 problem.
    EXPECT_EQ(r.out, file +
                         ": $.objects[0].components[0].fields.count: expected an int, found \"many\"\n"
                         "check-scenes: 2 scene(s), 1 problem(s)\n");
    EXPECT_EQ(r.exitCode, 1);

    // A folder without a scene list is an input problem, so it gives 2 and not 1, yet its message
    // goes to standard output like the other findings.
    const Outcome none = citydrive({"check-scenes", apptest::fixtures().string()});
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_EQ(none.out, (apptest::fixtures() / "scenes.json").string() + ": no scene list here\n");
}

TEST(CommandLineTest, ScenarioExitCodesFollowTheWorstFile) {
    // The summary line is printed even when no file could be read.
    const Outcome missing = citydrive({"scenario", "no/such.scenario"});
    EXPECT_EQ(missing.out, "no/such.scenario: cannot read the scenario file\n0 passed, 0 failed\n");
    EXPECT_EQ(missing.exitCode, 2);

    const auto smoke = app::defaultContentDir() / "scenarios" / "smoke.scenario";
    const Outcome ok = citydrive({"scenario", smoke.string(), "--seed", "7"});
    EXPECT_EQ(ok.exitCode, 0) << ok.out;
    // Only the end of the summary is compared, so the smoke scenario can gain checks without a
    // change here. The ", 0" keeps a count such as 10 failed from matching.
    EXPECT_NE(ok.out.find(" passed, 0 failed\n"), std::string::npos);
}

struct Usage {
    std::vector<std::string> args;
    const char* problem;
    // GoogleTest prints the parameter of a failed case with this operator; without it the failure
    // would show raw bytes.
    friend std::ostream& operator<<(std::ostream& out, const Usage& c) {
        out << "citydrive";
        for (const std::string& arg : c.args) out << ' ' << arg;
        return out;
    }
};

class UsageTest : public ::testing::TestWithParam<Usage> {};

TEST_P(UsageTest, IsAnInputProblem) {
    const Outcome r = citydrive(GetParam().args);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, std::string("citydrive: ") + GetParam().problem + "\nTry 'citydrive --help'.\n");
}

// The last two cases expect the same text: recording is refused with --headless and also for the
// scenario command. The index passed to caseName is what tells their names apart.
INSTANTIATE_TEST_SUITE_P(Args, UsageTest,
                         ::testing::Values(Usage{{"drive"}, "unknown command \"drive\""},
                                           Usage{{"scenario"}, "scenario needs at least one FILE"},
                                           Usage{{"play", "--step", "0"}, "--step needs a positive number, not \"0\""},
                                           Usage{{"play", "--step", "2"}, "--step is at most 1 second"},
                                           Usage{{"play", "--seed", "-3"},
                                                 "--seed needs a whole number >= 0, not \"-3\""},
                                           Usage{{"play", "--prefs"}, "--prefs needs a value"},
                                           Usage{{"play", "--fast"}, "unknown option --fast"},
                                           Usage{{"check-scenes", "a", "b"}, "check-scenes takes one DIR at most"},
                                           Usage{{"play", "--headless", "--record", "s.scenario"},
                                                 "--record records play in the window (not with --headless)"},
                                           Usage{{"scenario", "a.scenario", "--record", "s.scenario"},
                                                 "--record records play in the window (not with --headless)"}),
                         [](const auto& info) { return apptest::caseName(info.index, info.param.problem); });

TEST(CommandLineTest, HelpAndVersion) {
    const Outcome help = citydrive({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // rfind with position 0 can match only at the very start, so this is a prefix test that leaves
    // the rest of the help text free.
    EXPECT_EQ(help.out.rfind("usage: citydrive", 0), 0u);
    const Outcome version = citydrive({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("citydrive ", 0), 0u);
}

}  // namespace
