// The scenario checks that look closer: list checks that consume only up to the line they found,
// `wait until` frame by frame, call results and two-argument calls, lists compared item by item and
// the subjects of transforms, flags and sounds.
#include <gtest/gtest.h>

#include <sstream>

#include "app/scenario/runner.hpp"
#include "tests/app/test_world.hpp"

namespace {

std::string run(const std::string& script) {
    std::ostringstream out;
    app::ScenarioRunner runner(apptest::makeTestWorld, out);
    runner.run("t.scenario", "load Menu\n" + script);
    runner.printSummary();
    return out.str();
}

TEST(ScenarioChecksTest, EachLogCheckFindsItsOwnLineOfTheSameFrame) {
    // Chatter logs the first line and then the second. Finding the second uses up everything up to
    // it, so the check for the first line right after it fails. After the next Chatter the same
    // two checks stand in log order and both pass.
    EXPECT_EQ(run(R"(call #counter Counter.Chatter
expect log contains "second line"
expect log contains "first line"
call #counter Counter.Chatter
expect log contains "first line"
expect log contains "second line"
expect log contains "missing"
call #counter Counter.Complain
expect log not contains "counter"
expect log contains "counter complains"
)"),
              // A failing contains consumes nothing, so the not-contains sees the line and consumes it.
              "PASS t.scenario:3: log contains \"second line\"\n"
              "FAIL t.scenario:4: expected log contains \"first line\", got none\n"
              "PASS t.scenario:6: log contains \"first line\"\n"
              "PASS t.scenario:7: log contains \"second line\"\n"
              "FAIL t.scenario:8: expected log contains \"missing\", got none\n"
              "FAIL t.scenario:10: expected log not contains \"counter\", got [\"error: counter complains\"]\n"
              "FAIL t.scenario:11: expected log contains \"counter complains\", got none\n"
              "3 passed, 4 failed\n");
}

TEST(ScenarioChecksTest, WaitUntilRunsFramesUntilTheConditionHolds) {
    // Loading leaves the frame count at 1, so waiting for frame 30 takes 29 frames. At 60 frames a
    // second the failed wait spends its whole 0.5 s, or 30 frames, and ends at 60. A condition
    // that already holds runs no frame, even within 0 s, which is why the last check still sees
    // 60.
    EXPECT_EQ(run(R"(wait until frame >= 1 within 1 s
wait until frame >= 30 within 1 s
wait until frame >= 100 within 0.5 s
expect frame == 60
wait until #counter Counter.count == 0 within 0 s
call #counter Counter.Complain
wait until log contains complains within 1 s
expect frame == 60
)"),
              "PASS t.scenario:2: frame >= 1 within 1 s (after 0 frames)\n"
              "PASS t.scenario:3: frame >= 30 within 1 s (after 29 frames)\n"
              "FAIL t.scenario:4: expected frame >= 100 within 0.5 s, got 60\n"
              "PASS t.scenario:5: frame == 60\n"
              "PASS t.scenario:6: #counter Counter.count == 0 within 0 s (after 0 frames)\n"
              "PASS t.scenario:8: log contains complains within 1 s (after 0 frames)\n"
              "PASS t.scenario:9: frame == 60\n"
              "6 passed, 1 failed\n");
}

TEST(ScenarioChecksTest, ACallKeepsItsResultAndTakesTwoArguments) {
    // The result is none before the first call and also after Add, which returns nothing; Total
    // then gives 5, and 5 + 2 = 7 after the labelled call. The last line lacks its second
    // argument, which is a script problem and not a failed check, so the summary still says 0
    // failed.
    EXPECT_EQ(run(R"(print result
call #counter Counter.Add 5
print result
call #counter Counter.Total
expect result == 5
call #counter Counter.AddLabelled "two more" 2
expect #counter Counter.label == "two more"
call #counter Counter.Total
expect result == 7
call #counter Counter.AddLabelled many
)"),
              "result = none\n"
              "result = none\n"
              "PASS t.scenario:6: result == 5\n"
              "PASS t.scenario:8: #counter Counter.label == \"two more\"\n"
              "PASS t.scenario:10: result == 7\n"
              "t.scenario:11: Counter.AddLabelled needs two arguments (string, int)\n"
              "3 passed, 0 failed\n");
}

// One way to write the expected list and whether it should equal the counter's tags, Primer and
// Red paint.
struct ListCase {
    const char* expected;
    bool equal;
};

class ScenarioListCompareTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(ScenarioListCompareTest, ComparesItemByItem) {
    const std::string line = std::string("expect #counter Counter.tags == ") + GetParam().expected;
    const std::string out = run(line + "\n");
    // The single check is the first thing printed after loading, so the output has to begin with
    // its verdict. The full text is added for the case where a script problem comes out in its
    // place.
    EXPECT_EQ(out.rfind(GetParam().equal ? "PASS" : "FAIL", 0), 0u) << out;
}

// Quotes around the items or around the whole list and extra spaces make no difference. The order
// and the number of items do: the swapped list, the list with one item and the empty list are
// unequal.
INSTANTIATE_TEST_SUITE_P(Forms, ScenarioListCompareTest,
                         ::testing::Values(ListCase{R"(["Primer","Red paint"])", true},
                                           ListCase{R"("[Primer, Red paint]")", true},
                                           ListCase{R"([Primer,"Red paint"])", true},
                                           ListCase{R"("[ Primer , Red paint ]")", true},
                                           ListCase{R"([Primer])", false}, ListCase{R"("[Red paint, Primer]")", false},
                                           ListCase{R"([])", false}),
                         [](const auto& info) { return apptest::caseName(info.index, info.param.expected); });

TEST(ScenarioChecksTest, TransformsFlagsAndSoundsOfTheMenu) {
    // Switching off the Text component leaves the object itself active, so the two states are
    // checked apart. The sounds line comes last because asking an object without an AudioSource is
    // a problem that stops the file.
    EXPECT_EQ(run(R"(print localscale #title
expect rotation #title == [0,0,0]
expect enabled #title Text == true
enable #title Text off
expect enabled #title Text == false
expect active #title == true
print sounds #title
)"),
              "localscale #title = [1, 1, 1]\n"
              "PASS t.scenario:3: rotation #title == [0,0,0]\n"
              "PASS t.scenario:4: enabled #title Text == true\n"
              "PASS t.scenario:6: enabled #title Text == false\n"
              "PASS t.scenario:7: active #title == true\n"
              "t.scenario:8: #title has no AudioSource (it has Text)\n"
              "4 passed, 0 failed\n");
}

}  // namespace
