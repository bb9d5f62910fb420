// Operation records: a call returns what the operation returned, two-argument operations are called
// with both arguments and refused by scene bindings, and the scene list's audio clips reach the
// asset table.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/media/ui.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"
#include "engine/scene/scene_list.hpp"
#include "engine/scene/scene_loader.hpp"
#include "engine/scene/scene_values.hpp"
#include "tests/engine/temp_dir.hpp"

namespace {

using engine::Value;

// Each operation gives a different kind of result: a number, a handle, a type that Value cannot
// hold, or nothing. Remember is the one that takes two arguments.
class Calculator : public engine::Component {
public:
    int total = 0;
    std::string note;

    // Returns the running total rather than n, so a second call with 4 after 3 gives 7, which
    // tells the result apart from the argument.
    int Add(int n) { return total += n; }
    engine::Handle<Calculator> Self() { return this; }
    std::vector<int>& Digits() { return digits; }  // not a Value kind: comes back empty
    void Clear() { total = 0; }
    // The cast drops the fraction, so 3.0f is noted as "x3" and not as "x3.000000".
    void Remember(std::string text, float times) { note = text + " x" + std::to_string(static_cast<int>(times)); }

private:
    std::vector<int> digits;
};

// The strings are the keys for later lookups: op() finds operations by them, and the scene JSON
// below names the type and the operation the same way.
void registerCalculator() {
    engine::registerComponent<Calculator>("Calculator")
        .op("Add", &Calculator::Add)
        .op("Self", &Calculator::Self)
        .op("Digits", &Calculator::Digits)
        .op("Clear", &Calculator::Clear)
        .op("Remember", &Calculator::Remember);
}

class OperationTest : public ::testing::Test {
protected:
    // Runs once, before the first fixture is built, so the operations are registered by the time a
    // test looks one up.
    static void SetUpTestSuite() { registerCalculator(); }
    // The name must be one registered above, because the lookup result is dereferenced without a
    // check.
    const engine::OperationInfo& op(const char* name) { return *calculator.type().findOperation(name); }
    engine::World world;
    // Must stay below world: members are initialised in declaration order, and this reference
    // points to a component created in that world.
    Calculator& calculator = world.createObject("Calculator").addComponent<Calculator>();
};

TEST_F(OperationTest, ACallReturnsWhatTheOperationReturned) {
    EXPECT_EQ(std::get<int>(op("Add").call(calculator, 3)), 3);
    EXPECT_EQ(std::get<int>(op("Add").call(calculator, 4)), 7);
    // The handle arrives typed as the base Component, so identity is checked by comparing
    // addresses.
    EXPECT_EQ(std::get<engine::Handle<engine::Component>>(op("Self").call(calculator, {})).get(), &calculator);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(op("Digits").call(calculator, {})));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(op("Clear").call(calculator, {})));
    EXPECT_EQ(calculator.total, 0);
}

TEST_F(OperationTest, ATwoArgumentOperationTakesBoth) {
    const engine::OperationInfo& remember = op("Remember");
    EXPECT_EQ(remember.arg, engine::ArgKind::String);
    EXPECT_EQ(remember.arg2, engine::ArgKind::Float);
    // The one-argument call is left empty for a two-argument operation, so callers have to use
    // callWithTwo instead.
    EXPECT_FALSE(remember.call);
    remember.callWithTwo(calculator, std::string("horn"), 3.0f);
    EXPECT_EQ(calculator.note, "horn x3");
    EXPECT_EQ(op("Add").arg2, engine::ArgKind::None);
}

TEST_F(OperationTest, ASceneBindingCannotNameATwoArgumentOperation) {
    engine::testing::TempDir dir;
    const auto file = dir.path() / "two.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // file is checked.
    std::ofstream(file) << R"({"objects": [{"id": "c", "name": "C", "components": [{"type": "Calculator"},
        {"type": "Button", "fields": {"onClick": [{"target": "c", "component": "Calculator", "op": "Remember"}]}}]}]})";
    engine::registerUiTypes();
    const auto problems = engine::checkSceneFile(file, world.assets());
    ASSERT_EQ(problems.size(), 1u);
    // The path leads to the binding, not to the operation's owner: components[0] is the
    // Calculator, components[1] the Button whose first onClick entry is refused.
    EXPECT_EQ(problems[0], file.string() +
                               ": $.objects[0].components[1].fields.onClick[0].op: expected an operation of one "
                               "argument or none (Calculator.Remember takes two), found \"Remember\"");
}

TEST(SceneListClipsTest, TheListsClipsReachTheAssetTableAndBadOnesAreReported) {
    engine::testing::TempDir dir;
    const auto list = dir.path() / "scenes.json";
    std::ofstream(list) << R"({"scenes": [], "audioClips": {"Music": 95, "CheckPoint": 0.6}})";
    engine::World world;
    engine::registerSceneList(world, engine::readSceneList(list));
    // A fatal check, since the next line dereferences the same lookup.
    ASSERT_NE(world.assets().find<engine::AudioClip>("Music"), nullptr);
    EXPECT_FLOAT_EQ(world.assets().find<engine::AudioClip>("Music")->length, 95);
    EXPECT_FLOAT_EQ(world.assets().find<engine::AudioClip>("CheckPoint")->length, 0.6f);

    // Reopening truncates the file, replacing the good list. The empty name has a valid length of
    // 1, so only its name is reported.
    std::ofstream(list) << R"({"scenes": [], "audioClips": {"Music": 0, "Horn": "long", "": 1}})";
    try {
        engine::readSceneList(list);
        FAIL() << "the clips have problems";
    } catch (const engine::SceneFileError& e) {
        const std::string f = list.string() + ": $.audioClips";
        // One exception carries all the problems, in the order of the file: Music comes before
        // Horn. The empty key is shown in brackets in the path.
        EXPECT_EQ(e.problems(), (std::vector<std::string>{
                                    f + ".Music: expected a clip length in seconds (above 0, at most a day), found 0",
                                    f + ".Horn: expected a clip length in seconds (above 0, at most a day), "
                                        "found \"long\"",
                                    f + "[\"\"]: expected a clip name, found an empty name"}));
    }
}

TEST(SceneListSpritesTest, TheListsSpritesReachTheAssetTableAndBadOnesAreReported) {
    engine::testing::TempDir dir;
    const auto list = dir.path() / "scenes.json";
    std::ofstream(list) << R"({"scenes": [], "sprites": ["LevelOpen", "LevelLocked"]})";
    engine::World world;
    engine::registerSceneList(world, engine::readSceneList(list));
    ASSERT_NE(world.assets().find<engine::Sprite>("LevelOpen"), nullptr);
    EXPECT_EQ(world.assets().find<engine::Sprite>("LevelLocked")->name, "LevelLocked");

    // Only the second "On", at index 3, counts as the duplicate; the first at index 0 is accepted.
    std::ofstream(list) << R"({"scenes": [], "sprites": ["On", "", 3, "On"]})";
    try {
        engine::readSceneList(list);
        FAIL() << "the sprites have problems";
    } catch (const engine::SceneFileError& e) {
        const std::string f = list.string() + ": $.sprites";
        EXPECT_EQ(e.problems(), (std::vector<std::string>{f + "[1]: expected a sprite name, found \"\"",
                                                          f + "[2]: expected a sprite name, found 3",
                                                          f + "[3]: expected a sprite name not given before, "
                                                              "found \"On\""}));
    }
}

}  // namespace
