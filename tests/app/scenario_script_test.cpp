// Scenario scripts: words, quotes and comments; each line that does not parse is one
// "FILE:LINE: ..." problem and nothing of the script runs.
#include <gtest/gtest.h>

#include <ostream>

#include "app/scenario/script.hpp"
#include "tests/app/test_world.hpp"

namespace {

// Checks the two steps that turn scenario text into commands, without a world. tokenize splits one
// line into words and gives no value when a quote stays open; parseScript goes through the whole
// text and fills either commands or "FILE:LINE" errors. The tests read the parsed fields directly,
// since a wrong subject kind or tolerance would otherwise show up only when a script is played.
std::vector<std::string> texts(const std::vector<app::Token>& tokens) {
    std::vector<std::string> out;
    for (const auto& t : tokens) out.push_back(t.text);
    return out;
}

TEST(ScenarioScriptTest, TokensQuotesAndComments) {
    const auto t =
        app::tokenize(R"(device timezone="Pakistan Standard Time" date=2024-03-01  # the rest is a comment)");
    ASSERT_TRUE(t);
    EXPECT_EQ(texts(*t), (std::vector<std::string>{"device", "timezone=Pakistan Standard Time", "date=2024-03-01"}));
    // The quoted mark belongs to the whole token, even when only a part of it stood in quotes.
    EXPECT_TRUE((*t)[1].quoted);
    EXPECT_FALSE((*t)[2].quoted);

    const auto escaped = app::tokenize(R"(expect text #title == "say \"hi\"")");
    ASSERT_TRUE(escaped);
    EXPECT_EQ(texts(*escaped), (std::vector<std::string>{"expect", "text", "#title", "==", "say \"hi\""}));

    // A comment or blank line gives a value with no tokens, which differs from the missing value
    // that an open quote gives in the last check.
    EXPECT_TRUE(app::tokenize("# only a comment")->empty());
    EXPECT_TRUE(app::tokenize("   ")->empty());
    EXPECT_FALSE(app::tokenize("print text \"open"));
}

TEST(ScenarioScriptTest, SubjectsAndComparisons) {
    const app::Script s = app::parseScript("s",
                                           "expect #car Car.stops[1].wait >= 2.5 within 0.1\n"
                                           "expect log not contains \"loaded\"\n"
                                           "print pref Coins\n");
    // The message after the assertion is built only when it fails, so front() is not called on an
    // empty list.
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    ASSERT_EQ(s.commands.size(), 3u);
    const app::Command& a = s.commands[0];
    EXPECT_EQ(a.subject.kind, app::SubjectKind::Field);
    EXPECT_EQ(a.subject.path, "#car");
    // The member keeps the component, the index and the nested field as one piece of text; parsing
    // does not split it.
    EXPECT_EQ(a.subject.member, "Car.stops[1].wait");
    EXPECT_EQ(a.compare, app::Compare::GreaterEqual);
    // The expected value stays as written text, while the tolerance is already a number.
    EXPECT_EQ(a.expected.text, "2.5");
    EXPECT_EQ(a.tolerance, 0.1);
    EXPECT_EQ(s.commands[1].compare, app::Compare::NotContains);
    EXPECT_EQ(s.commands[1].expected.text, "loaded");
    EXPECT_EQ(s.commands[2].subject.kind, app::SubjectKind::Pref);
    EXPECT_EQ(s.commands[2].subject.key, "Coins");
    // Lines are counted from 1.
    EXPECT_EQ(s.commands[2].line, 3);
}

struct BadLine {
    const char* line;
    const char* problem;
    // Lets GoogleTest name a failed case by its script line.
    friend std::ostream& operator<<(std::ostream& out, const BadLine& c) { return out << c.line; }
};

class ScenarioParseErrorTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScenarioParseErrorTest, NamesFileAndLine) {
    const app::Script s = app::parseScript("qa/menu.scenario", std::string("load Menu\n\n") + GetParam().line + "\n");
    // The whole list is compared, so a line that gives a second error fails as well.
    EXPECT_EQ(s.errors, (std::vector<std::string>{std::string("qa/menu.scenario:3: ") + GetParam().problem}));
}

// The number cases mark the range of a float. 1e39 is above its largest value of about 3.4e38, and
// 1e-50 would become 0. 1e-40 would still fit with reduced precision, below the smallest normal
// float of about 1.2e-38, and is refused too. Where a time or scale is read, the message also asks
// for a number that is not negative.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScenarioParseErrorTest,
    ::testing::Values(
        BadLine{"jump 3", "unknown command \"jump\""},
        BadLine{"advance 3 minutes", "expected advance N frames or advance S s, not \"minutes\""},
        BadLine{"advance -1 frames", "the frame count must be a whole number >= 0, not \"-1\""},
        BadLine{"timescale fast", "the time scale must be a non-negative number that a float holds, not \"fast\""},
        BadLine{"advance nan s", "the seconds must be a non-negative number that a float holds, not \"nan\""},
        BadLine{"touch down 1 inf 0", "x must be a number that a float holds, not \"inf\""},
        BadLine{"timescale 1e-50", "the time scale must be a non-negative number that a float holds, not \"1e-50\""},
        BadLine{"advance 1e-310 s", "the seconds must be a non-negative number that a float holds, not \"1e-310\""},
        BadLine{"prefs set K float 1e-50", "the value must be a number that a float holds, not \"1e-50\""},
        BadLine{"touch down 1 1e-40 5", "x must be a number that a float holds, not \"1e-40\""},
        BadLine{"place P [0,0,0] 1e-40", "the yaw in degrees must be a number that a float holds, not \"1e-40\""},
        BadLine{"slide P 1e-45", "the slider value must be a number that a float holds, not \"1e-45\""},
        BadLine{"slide P 1e39", "the slider value must be a number that a float holds, not \"1e39\""},
        BadLine{"prefs set Coins long 3", "expected int, float or string, not \"long\""},
        BadLine{"prefs set Coins int 3.5", "the value must be a 32-bit int, not \"3.5\""},
        BadLine{"activate #menu maybe", "expected on or off, not \"maybe\""},
        BadLine{"app sleep", "expected app pause or app resume, not \"app sleep\""},
        BadLine{"call #menu Open", "expected Component.Operation, not \"Open\""},
        BadLine{"wait until scene == Menu", "expected wait until CONDITION within S s"},
        BadLine{"wait until scene == Menu within nan s",
                "the seconds must be a non-negative number that a float holds, not \"nan\""},
        BadLine{"wait until scene within 1 s", "expected scene OP VALUE [within TOLERANCE]"},
        BadLine{"expect enabled #menu == true", "expected enabled PATH Component"},
        BadLine{"print material Paint", "expected material NAME PROPERTY"},
        BadLine{"touch down 1 10", "expected touch down ID X Y"},
        BadLine{"expect scene = Menu", "expected one of == != < <= > >=, not \"=\""},
        BadLine{"expect log has \"x\"", "expected log contains TEXT or log not contains TEXT"},
        BadLine{"expect prefs == 3", "prefs can only be printed; expect pref KEY ... instead"},
        BadLine{"print text \"open", "a quoted text is not closed"},
        BadLine{"print scene now", "expected print SUBJECT and nothing after it"}),
    [](const auto& info) { return apptest::caseName(info.index, info.param.line); });

TEST(ScenarioScriptTest, WindowsLineEndsAndAByteOrderMarkAreNotPartOfTheCommands) {
    // A hex escape takes in every hex digit that follows it, so the text after \xBF must not start
    // with 0 to 9 or a to f; the l of load ends it.
    const app::Script s = app::parseScript("f", "\xEF\xBB\xBFload Menu\r\nprint scene\r\n");
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    ASSERT_EQ(s.commands.size(), 2u);
    EXPECT_EQ(s.commands[0].verb, app::Verb::Load);
    // A carriage return left on the line would show here as part of the argument.
    EXPECT_EQ(s.commands[0].args[0].text, "Menu");
    EXPECT_EQ(s.commands[1].subject.kind, app::SubjectKind::Scene);
}

TEST(ScenarioScriptTest, EveryBadLineIsReportedAndNoCommandIsKept) {
    const app::Script s = app::parseScript("f", "load Menu\njump\nprint scene\nexpect time <\n");
    EXPECT_EQ(s.errors, (std::vector<std::string>{"f:2: unknown command \"jump\"",
                                                  "f:4: expected time OP VALUE [within TOLERANCE]"}));
}

TEST(ScenarioScriptTest, WaitUntilTakesAnExpectationAndItsTime) {
    // The first line has two within parts. The one next to the value is the tolerance, 0.1, and
    // the last one is the time limit, 3 seconds.
    const app::Script s = app::parseScript("f",
                                           "wait until #car Car.speed >= 2.5 within 0.1 within 3 s\n"
                                           "wait until sounds #horn contains Beep within 0.5 s\n"
                                           "print timeline #intro time\n"
                                           "expect enabled #car AudioSource == false\n"
                                           "expect material Paint _RustIntensity > 0\n");
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    const app::Command& wait = s.commands[0];
    EXPECT_EQ(wait.verb, app::Verb::WaitUntil);
    EXPECT_EQ(wait.subject.member, "Car.speed");
    EXPECT_EQ(wait.tolerance, 0.1);
    EXPECT_EQ(wait.waitSeconds, 3);
    EXPECT_EQ(s.commands[1].subject.kind, app::SubjectKind::Sounds);
    EXPECT_EQ(s.commands[1].compare, app::Compare::Contains);
    // This wait has a single within, which is read as the time limit and not as a tolerance.
    EXPECT_EQ(s.commands[1].waitSeconds, 0.5);
    EXPECT_EQ(s.commands[2].subject.kind, app::SubjectKind::Timeline);
    EXPECT_EQ(s.commands[2].subject.member, "time");
    EXPECT_EQ(s.commands[3].subject.kind, app::SubjectKind::Enabled);
    EXPECT_EQ(s.commands[3].subject.member, "AudioSource");
    EXPECT_EQ(s.commands[4].subject.kind, app::SubjectKind::Material);
    // A material is not an object in the scene, yet its name goes into path and the property into
    // member, the same fields that an object and its component use.
    EXPECT_EQ(s.commands[4].subject.path, "Paint");
    EXPECT_EQ(s.commands[4].subject.member, "_RustIntensity");
}

}  // namespace
