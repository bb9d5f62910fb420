// The scenario runner against the fixture menu: presses reach bound operations, expectations pass
// and fail with their lines, problems stop the file with exit code 2.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>

#include "app/scenario/runner.hpp"
#include "tests/app/test_world.hpp"

namespace {

// Runs scripts on the fixture menu and compares both the printed text and the exit code. A run
// passes through three calls in order: run plays the script, printSummary adds the totals, and
// exitCode gives 0 when all checks passed, 1 after a failed check or a logged internal error, and
// 2 when a line could not be carried out. A failed check lets the script go on, while a problem
// ends the file at that line.
struct Outcome {
    std::string output;
    int exitCode;
};

Outcome run(const std::string& script) {
    std::ostringstream out;
    app::ScenarioRunner runner(apptest::makeTestWorld, out);
    runner.run("t.scenario", script);
    runner.printSummary();
    return {out.str(), runner.exitCode()};
}

TEST(ScenarioRunnerTest, PressingAButtonRunsItsBoundOperation) {
    // Canvas/Play and #play reach the same button, and each press adds 2 to the count, giving 2
    // and then 4. The presses on the locked and on the switched-off button leave it at 4 without
    // being reported as problems.
    const Outcome r = run(R"(load Menu
press Canvas/Play
expect #counter Counter.count == 2
press #play
print #counter Counter.count
# a button that is not interactable, or not active, does nothing
press Canvas/Locked
activate #play off
press #play
expect #counter Counter.count == 4
expect active #play == false
)");
    EXPECT_EQ(r.output,
              "PASS t.scenario:3: #counter Counter.count == 2\n"
              "#counter Counter.count = 4\n"
              "PASS t.scenario:10: #counter Counter.count == 4\n"
              "PASS t.scenario:11: active #play == false\n"
              "3 passed, 0 failed\n");
    EXPECT_EQ(r.exitCode, 0);
}

TEST(ScenarioRunnerTest, FailedExpectationsAreReportedAndTheRunGoesOn) {
    // The third check passes between failed ones, which shows that the run goes on, and a failed
    // line gives the value that was found. The gauge stands at 0.25, so it is equal to 0.25 but
    // not above 0.5.
    const Outcome r = run(R"(load Menu
expect text Canvas/Title == "Start"
expect fill #gauge > 0.5
expect fill #gauge == 0.25
expect #counter Counter.count != 0
)");
    EXPECT_EQ(r.output,
              "FAIL t.scenario:2: expected text Canvas/Title == \"Start\", got \"Menu\"\n"
              "FAIL t.scenario:3: expected fill #gauge > 0.5, got 0.25\n"
              "PASS t.scenario:4: fill #gauge == 0.25\n"
              "FAIL t.scenario:5: expected #counter Counter.count != 0, got 0\n"
              "1 passed, 3 failed\n");
    EXPECT_EQ(r.exitCode, 1);
}

// The game logs an engine fault and goes on; the scenario that met it fails even though every one of
// its own checks passed.
TEST(ScenarioRunnerTest, AnInternalErrorTheGameLoggedFailsTheFile) {
    std::ostringstream out;
    app::ScenarioRunner runner(apptest::makeLenientTestWorld, out);
    // FaultLater only schedules the fault as a timed call, so frames have to run before it
    // happens.
    runner.run("t.scenario", "load Menu\ncall #counter Counter.FaultLater\nadvance 2 frames\nexpect scene == Menu\n");
    runner.printSummary();
    // The internal error belongs to the file and not to one of its lines, so its FAIL has no line
    // number. It counts in the summary as a failure and raises the exit code to 1.
    EXPECT_EQ(out.str(),
              "PASS t.scenario:4: scene == Menu\n"
              "FAIL t.scenario: internal error in Counter [Counter] timed call Fault: counter fault\n"
              "1 passed, 1 failed\n");
    EXPECT_EQ(runner.exitCode(), 1);
}

TEST(ScenarioRunnerTest, CallsSetsEventsAndNestedFields) {
    // Setting stops[1].wait changes one field of one list item and leaves its name "b" alone,
    // while stop is replaced as a whole by a JSON object. The label "7" stays text and is printed
    // in quotes. Raising onReset runs the bound Reset, which brings the count from 5 back to 0.
    const Outcome r = run(R"(load Menu
call #counter Counter.Add 5
set #counter Counter.stops[1].wait 3.25
set #counter Counter.label "7"
set #counter Counter.stop {"name":"last","wait":0}
print #counter Counter.count
print #counter Counter.stops[1]
print #counter Counter.label
print #counter Counter.stop
event #counter onReset
expect #counter Counter.count == 0
print #counter Counter.onReset
expect slider #volume == 0.5
)");
    EXPECT_EQ(r.output,
              "#counter Counter.count = 5\n"
              "#counter Counter.stops[1] = {\"name\": \"b\", \"wait\": 3.25}\n"
              "#counter Counter.label = \"7\"\n"
              "#counter Counter.stop = {\"name\": \"last\", \"wait\": 0}\n"
              "PASS t.scenario:11: #counter Counter.count == 0\n"
              "#counter Counter.onReset = [\"Counter [Counter].Reset\"]\n"
              "PASS t.scenario:13: slider #volume == 0.5\n"
              "2 passed, 0 failed\n");
}

TEST(ScenarioRunnerTest, WorldStateLogAnalyticsAndPreferences) {
    // The time is 30 frames at half speed, 30 / 60 * 0.5 = 0.25, plus 1 / 60 for the frame that
    // loading ran at full speed, about 0.2667. The log check uses up the line it finds, so the
    // opposite check right after it passes too. Printing analytics works the same way: the second
    // print shows none.
    const Outcome r = run(R"(load Menu
timescale 0.5
advance 30 frames
expect time == 0.2667 within 0.001
print timescale
prefs set Coins int 250
prefs set Name string "Sam Driver"
print prefs
expect pref Coins >= 250
expect pref Missing == none
call #counter Counter.Complain
expect log contains "counter complains"
expect log not contains "counter complains"
call #counter Counter.Report level_start
print analytics
print analytics
device memory=512 online=none
prefs clear
print prefs
)");
    EXPECT_EQ(r.output,
              "PASS t.scenario:4: time == 0.2667 within 0.001\n"
              "timescale = 0.5\n"
              "pref Coins = 250 (int)\n"
              "pref Name = \"Sam Driver\" (string)\n"
              "PASS t.scenario:9: pref Coins >= 250\n"
              "PASS t.scenario:10: pref Missing == none\n"
              "PASS t.scenario:12: log contains \"counter complains\"\n"
              "PASS t.scenario:13: log not contains \"counter complains\"\n"
              "analytics: level_start\n"
              "analytics: none\n"
              "prefs: none\n"
              "5 passed, 0 failed\n");
    EXPECT_EQ(r.exitCode, 0);
}

// One bad script line and the message expected for it, without the "FILE:LINE" prefix that the
// test adds.
struct Problem {
    const char* line;
    const char* output;
    friend std::ostream& operator<<(std::ostream& out, const Problem& c) { return out << c.line; }
};

class ScenarioProblemTest : public ::testing::TestWithParam<Problem> {};

TEST_P(ScenarioProblemTest, StopsTheFileWithExitCode2) {
    const Outcome r = run(std::string("load Menu\n") + GetParam().line + "\nprint scene\n");
    EXPECT_EQ(r.output, std::string("t.scenario:2: ") + GetParam().output + "\n0 passed, 0 failed\n");
    EXPECT_EQ(r.exitCode, 2);
}

// These lines parse without error and fail only when they meet the loaded scene, its component
// types or the device. The messages name what was there instead, such as the component an object
// has or the scenes in the list. The last case has a number a float can hold, but 1e30 s is far
// more frames than the largest 32-bit int.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScenarioProblemTest,
    ::testing::Values(
        Problem{"press Canvas/Nope", "no object at \"Canvas/Nope\""},
        Problem{"press #title", "#title has no Button (it has Text)"},
        Problem{"print #counter Meter.count", "unknown component type \"Meter\""},
        Problem{"print #counter Text.text", "#counter has no Text (it has Counter)"},
        Problem{"print #counter Counter.cont", "Counter has no field \"cont\""},
        Problem{"print #counter Counter.stops[5]", "index 5 is outside Counter.stops (2 items)"},
        Problem{"call #counter Counter.Subtract 1", "Counter has no operation \"Subtract\""},
        Problem{"call #counter Counter.Add", "Counter.Add needs an argument (int)"},
        Problem{"call #counter Counter.Add 1.5", "Counter.Add takes int, not \"1.5\""},
        Problem{"set #counter Counter.count many", "Counter.count: expected an int, found \"many\""},
        Problem{"expect #counter Counter.label < 3", "< compares numbers, and \"clicks\" is not one"},
        Problem{"device online=maybe", "device online=maybe: online \"maybe\" is not one of none, carrier, wifi"},
        Problem{"load Lobby", "no scene \"Lobby\" in the scene list (Menu, Broken)"},
        Problem{"advance 1e30 s", "advance 1e30 s would run more than 2147483647 frames at the frame step"}),
    [](const auto& info) { return apptest::caseName(info.index, info.param.line); });

TEST(ScenarioRunnerTest, ASceneThatDoesNotLoadStopsTheFileWithItsProblems) {
    const Outcome r = run("load Menu\nload Broken\nprint scene\n");
    // The problem text carries the full path of the scene file, so the expected text is built from
    // the fixtures folder.
    const std::string file = (apptest::fixtures() / "scenarios" / "broken.json").string();
    EXPECT_EQ(r.output, "t.scenario:2: scene \"Broken\" did not load\nscene \"Broken\" was not loaded: " + file +
                            ": $.objects[0].components[0].fields.count: expected an int, found \"many\"\n"
                            "0 passed, 0 failed\n");
    EXPECT_EQ(r.exitCode, 2);
}

}  // namespace
