// Scene files: a fixture round-trips every kind of field, each kind of bad file yields its one line,
// bindings call the right operation with the right argument, and a bad file builds nothing.
#include "engine/scene/scene_loader.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"
#include "engine/scene/binding.hpp"
#include "engine/scene/scene_list.hpp"
#include "tests/engine/temp_dir.hpp"

namespace {

using engine::Component;
using engine::Handle;
using engine::ObjectRef;
using engine::SceneObject;
using engine::World;

// Loads small scene files into a world and compares the objects, or the reported problems, with
// what each file should give. Probe offers fields of many kinds for files to set and operations
// for bindings to call. The fixture class registers the types and fills the asset table first;
// load() then adds the file to the world's scenes, requests it and steps the world, after which
// objects are looked up by id. Broken files go to checkSceneFile, and one also goes through load()
// to show that the running scene survives. The last test reads a scene list and needs no world.
enum class Mood { Calm, Angry };

// Used both as a single field and as the element of a list, so its codes also test a list inside a
// record inside a list.
struct Stop {
    std::string label;
    float wait = 0;
    std::vector<int> codes;
};

// Registered fields come first, as targets for scene files; the members from said onwards are left
// unregistered and are changed by operations alone. A new field or operation must also be added to
// registerTestTypes, and to the expected texts that list Probe's names.
class Probe : public Component {
public:
    int count = 0;
    float speed = 0;
    bool on = false;
    std::string label;
    engine::Vec2 v2;
    engine::Vec3 v3;
    engine::Color tint;
    ObjectRef other;
    Handle<Probe> peer;
    std::shared_ptr<engine::Material> material;
    std::shared_ptr<engine::Sprite> sprite;
    Mood mood = Mood::Calm;
    Stop stop;
    std::vector<Stop> stops;
    std::vector<ObjectRef> others;
    std::vector<float> numbers;
    engine::SceneEvent onPoke;
    engine::SceneEvent onSlide;

    std::string said;
    ObjectRef pointed;
    Handle<Probe> paired;
    int resets = 0;

    // Adds instead of assigning, so that raising an event twice can be told from raising it once.
    void Add(int n) { count += n; }
    void Say(std::string text) { said = std::move(text); }
    void Point(ObjectRef o) { pointed = o; }
    void Pair(Handle<Probe> p) { paired = p; }
    void Reset() { ++resets; }
    void Speed(float s) { speed = s; }
};

class Marker : public Component {};

// Runs before each test of the fixture, so it has to tolerate types that are already registered.
void registerTestTypes() {
    // Names pair with the enumerators by position: "Calm" is 0 and "Angry" is 1.
    engine::registerEnum<Mood>("Mood", {"Calm", "Angry"});
    engine::registerRecord<Stop>("Stop")
        .field("label", &Stop::label)
        .field("wait", &Stop::wait)
        .field("codes", &Stop::codes);
    // The order of these calls shows in the loader's messages, which list fields and operations as
    // registered. Moving a line here breaks the expected text of the unknown field and unknown
    // operation cases.
    engine::registerComponent<Probe>("Probe")
        .field("count", &Probe::count)
        .field("speed", &Probe::speed)
        .field("on", &Probe::on)
        .field("label", &Probe::label)
        .field("v2", &Probe::v2)
        .field("v3", &Probe::v3)
        .field("tint", &Probe::tint)
        .field("other", &Probe::other)
        .field("peer", &Probe::peer)
        .field("material", &Probe::material)
        .field("sprite", &Probe::sprite)
        .field("mood", &Probe::mood)
        .field("stop", &Probe::stop)
        .field("stops", &Probe::stops)
        .field("others", &Probe::others)
        .field("numbers", &Probe::numbers)
        .field("onPoke", &Probe::onPoke)
        .field("onSlide", &Probe::onSlide)
        .op("Add", &Probe::Add)
        .op("Say", &Probe::Say)
        .op("Point", &Probe::Point)
        .op("Pair", &Probe::Pair)
        .op("Reset", &Probe::Reset)
        .op("Speed", &Probe::Speed);
    engine::registerComponent<Marker>("Marker");
}

// Found from this source file's own path: two steps up from tests/engine/scene_loader_test.cpp is
// tests, then fixtures/scenes below it. If the compiler was given a relative path, the result
// depends on the working directory.
std::string fixture(const std::string& name) {
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "fixtures" / "scenes" / name).string();
}

class SceneLoaderTest : public ::testing::Test {
protected:
    // The sprite has to be in the table before a file names it, since a sprite, unlike a material,
    // is not created on first use. The sink collects log lines so that tests can check whether a
    // load complained.
    void SetUp() override {
        registerTestTypes();
        auto icon = std::make_shared<engine::Sprite>();
        icon->name = "Icon";
        world.assets().add(icon);
        world.log().addSink(log);
    }

    // Loads the file as a scene, the way the game does, and runs the frame that applies the load.
    void load(const std::string& file) {
        // The file name doubles as the scene name, and the build index is the number of scenes so
        // far, so the first load gets 0 and the next 1. The path is captured by value because the
        // loader function runs later, when the load is applied.
        world.scenes().add({file, static_cast<int>(world.scenes().all().size()),
                            [this, path = fixture(file)] { return engine::prepareSceneFile(path, world.assets()); }});
        world.loadScene(file);
        world.step();
    }

    template <class T>
    T& component(const std::string& id) {
        // A wrong id or an absent component must not lead to a null reference, so the helper
        // throws; GoogleTest reports the exception as a failure and the test ends there.
        SceneObject* o = world.findById(id);
        EXPECT_NE(o, nullptr) << id;
        T* c = o ? o->getComponent<T>() : nullptr;
        if (!c) throw std::runtime_error("no component on " + id);
        return *c;
    }

    World world;
    std::shared_ptr<engine::CaptureSink> log = std::make_shared<engine::CaptureSink>();
};

TEST_F(SceneLoaderTest, FixtureRoundTripsEveryKindOfField) {
    load("good.json");
    // The message is evaluated only if the assertion fails, so front() is never called on an empty
    // list.
    ASSERT_TRUE(log->lines().empty()) << log->lines().front().text;

    SceneObject& hub = *world.findById("hub");
    EXPECT_EQ(hub.name(), "Hub");
    EXPECT_EQ(hub.tag(), "Player");
    EXPECT_EQ(hub.layer(), 3);
    EXPECT_EQ(hub.transform().localPosition(), (engine::Vec3{1, 2, 3}));
    EXPECT_NEAR(hub.transform().localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(hub.transform().localScale(), (engine::Vec3{2, 2, 2}));

    const Probe& p = component<Probe>("hub");
    EXPECT_EQ(p.count, 7);
    EXPECT_FLOAT_EQ(p.speed, 2.5f);
    EXPECT_TRUE(p.on);
    EXPECT_EQ(p.label, "hub");
    EXPECT_EQ(p.v2, (engine::Vec2{1, 2}));
    EXPECT_EQ(p.v3, (engine::Vec3{1, 2, 3}));
    EXPECT_FLOAT_EQ(p.tint.r, 1);
    EXPECT_FLOAT_EQ(p.tint.g, 0);
    // Alpha is a step of an 8-bit channel: 128 of 255 is about 0.502, not exactly one half.
    EXPECT_NEAR(p.tint.a, 128.0 / 255, 1e-6);
    EXPECT_EQ(p.other.get(), world.findById("side"));
    EXPECT_EQ(p.peer.get(), &component<Probe>("side"));
    // Compares pointers: the field must share the table's material and not hold one of its own.
    EXPECT_EQ(p.material, world.assets().material("Paint"));
    ASSERT_TRUE(p.sprite);
    EXPECT_EQ(p.sprite->name, "Icon");
    EXPECT_EQ(p.mood, Mood::Angry);
    EXPECT_EQ(p.stop.label, "first");
    EXPECT_FLOAT_EQ(p.stop.wait, 1.5f);
    EXPECT_EQ(p.stop.codes, (std::vector<int>{1, 2}));
    ASSERT_EQ(p.stops.size(), 2u);
    EXPECT_EQ(p.stops[1].label, "b");
    EXPECT_FLOAT_EQ(p.stops[1].wait, 2);
    ASSERT_EQ(p.others.size(), 2u);
    EXPECT_EQ(p.others[0].get(), world.findById("side"));
    // An empty reference keeps its place in the list, which is why the size above is still 2.
    EXPECT_FALSE(p.others[1]);
    EXPECT_EQ(p.numbers, (std::vector<float>{0.5f, 1}));
    EXPECT_EQ(p.onPoke.bindings.size(), 5u);

    // Parents by nesting and by id; flags.
    EXPECT_EQ(world.findById("side")->parent(), &hub);
    EXPECT_FALSE(component<Probe>("side").enabled());
    EXPECT_NE(world.findById("side")->getComponent<Marker>(), nullptr);
    // find() walks object names while findById() uses the ids of the file. Both reach the child
    // although it is inactive.
    EXPECT_EQ(world.find("Hub/Child"), world.findById("child"));
    EXPECT_FALSE(world.findById("child")->activeSelf());
}

// Two instances of one template are compared: lamp1 overrides the name, position and label, and
// lamp2 shows the template's own values, which the overrides on lamp1 must not have altered.
TEST_F(SceneLoaderTest, TemplateInstancesGetTheirOwnIdsOverridesAndInnerReferences) {
    load("good.json");
    SceneObject& lamp1 = *world.findById("lamp1");
    EXPECT_EQ(lamp1.name(), "Lamp One");
    EXPECT_EQ(lamp1.transform().localPosition(), (engine::Vec3{5, 0, 0}));
    EXPECT_EQ(component<Probe>("lamp1").label, "first lamp");
    // An object inside an instance is known by the instance's id, a slash and its id in the
    // template: "lamp1" and "bulb" give "lamp1/bulb".
    EXPECT_EQ(world.findById("lamp1/bulb")->name(), "Bright Bulb");
    EXPECT_EQ(world.findById("lamp1/bulb")->parent(), &lamp1);
    // "bulb" and the root's own id "self" inside the template name this instance's objects.
    EXPECT_EQ(component<Probe>("lamp1").other.get(), world.findById("lamp1/bulb"));
    EXPECT_EQ(component<Probe>("lamp1").peer.get(), &component<Probe>("lamp1"));

    EXPECT_EQ(world.findById("lamp2")->name(), "Lamp");
    EXPECT_EQ(component<Probe>("lamp2").label, "lamp");
    EXPECT_EQ(world.findById("lamp2/bulb")->name(), "Bulb");
    EXPECT_EQ(component<Probe>("lamp2").other.get(), world.findById("lamp2/bulb"));
    // The root of an instance goes by the instance's id alone, so "self" works for references
    // inside the template but makes no id of its own.
    EXPECT_EQ(world.findById("lamp2/self"), nullptr);

    // From the included template file, marked to survive the next load.
    EXPECT_EQ(world.findById("crate")->tag(), "Box");
    load("other.json");
    EXPECT_EQ(world.find("Hub"), nullptr);
    EXPECT_NE(world.find("Crate"), nullptr);
}

TEST_F(SceneLoaderTest, BindingsCallTheirOperationsWithTheirArguments) {
    load("good.json");
    Probe& hub = component<Probe>("hub");
    Probe& side = component<Probe>("side");
    // One raise runs all five bindings, covering an int, a string, an object, a component and no
    // argument. Reset is bound to the hub itself, so the side's counter has to stay at 0.
    hub.onPoke.raise(world);
    EXPECT_EQ(side.count, 5);
    EXPECT_EQ(side.said, "hi");
    EXPECT_EQ(side.pointed.get(), world.findById("hub"));
    EXPECT_EQ(side.paired.get(), &hub);
    EXPECT_EQ(hub.resets, 1);
    EXPECT_EQ(side.resets, 0);
    // The description gives the target's name path, its component type and the operation, not the
    // ids used in the file.
    EXPECT_EQ(hub.onPoke.bindings[0].description, "Hub/Side [Probe].Add");
    hub.onPoke.raise(world);
    // 5 + 5: the argument is stored with the binding and used afresh on each raise.
    EXPECT_EQ(side.count, 10);

    // A binding authored without an argument takes the event's own value (a slider's new value).
    Probe& slider = component<Probe>("slider");
    slider.onSlide.raise(world, engine::Value(0.75f));
    EXPECT_FLOAT_EQ(slider.speed, 0.75f);
}

// The pair is itself an instance holding two lamp instances, so ids gain one part per level: pair,
// then left, then bulb. The right-hand lamp keeps the plain bulb name, which shows that an
// override reaches just the instance it addresses.
TEST_F(SceneLoaderTest, OverridesFromFurtherOutWinAndNestedInstancesNestTheirIds) {
    load("good.json");
    EXPECT_EQ(world.findById("pair/left/bulb")->name(), "Outer Bulb");
    EXPECT_EQ(world.findById("pair/left/bulb")->tag(), "Warm");
    EXPECT_EQ(world.findById("pair/right/bulb")->name(), "Bulb");
    EXPECT_EQ(world.findById("pair/right")->parent(), world.findById("pair"));
    EXPECT_EQ(world.findById("pair/right")->transform().localPosition(), (engine::Vec3{3, 0, 0}));
    EXPECT_EQ(component<Probe>("pair/left").other.get(), world.findById("pair/left/bulb"));
    // The name path uses the overridden name of the bulb, while its id still ends in "bulb".
    EXPECT_EQ(world.find("Pair/Lamp/Outer Bulb"), world.findById("pair/left/bulb"));
}

// A broken file and the exact problem text it must yield. The path is left out because it differs
// between machines; the test puts it in front. GoogleTest prints parameters with operator<<, so a
// failing case is shown by its file name.
struct BadCase {
    const char* file;
    const char* line;  // after "FILE: "
    friend std::ostream& operator<<(std::ostream& out, const BadCase& c) { return out << c.file; }
};

// Building on the loader fixture gives each case the registered types and the Icon sprite, so the
// intended mistake is the one that gets reported.
class BadSceneTest : public SceneLoaderTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadSceneTest, YieldsItsOneLine) {
    const std::string path = fixture(GetParam().file);
    // The whole list is compared, so a second message caused by the same mistake also fails the
    // case.
    EXPECT_EQ(engine::checkSceneFile(path, world.assets()), (std::vector<std::string>{path + ": " + GetParam().line}));
}

// Each text names the place as a path from the root $, with indices counted from 0, then what was
// expected and what was found. A new case needs its file in the fixtures folder and a name that
// follows the pattern cut up below.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSceneTest,
    ::testing::Values(
        BadCase{"bad_unknown_type.json",
                "$.objects[0].components[0].type: expected a registered component type, found \"Nope\""},
        BadCase{"bad_unknown_field.json",
                "$.objects[0].components[0].fields.spede: expected a field of Probe (count, speed, on, label, v2, v3, "
                "tint, other, peer, material, sprite, mood, stop, stops, others, numbers, onPoke, onSlide), found "
                "\"spede\""},
        BadCase{"bad_wrong_kind.json", "$.objects[0].components[0].fields.count: expected an int, found \"seven\""},
        BadCase{"bad_missing_name.json", "$.objects[0]: expected the key \"name\", found an object without it"},
        BadCase{"bad_dangling_id.json",
                "$.objects[0].components[0].fields.other: expected the id of an object of this scene, found \"ghost\""},
        BadCase{"bad_duplicate_id.json",
                "$.objects[1].id: expected an id not used before in this scene, found \"a\", already the id of "
                "$.objects[0]"},
        BadCase{"bad_unknown_op.json",
                "$.objects[0].components[0].fields.onPoke[0].op: expected an operation of Probe (Add, Say, Point, "
                "Pair, Reset, Speed), found \"Ad\""},
        BadCase{"bad_wrong_arg.json",
                "$.objects[0].components[0].fields.onPoke[0].arg: expected an int, found \"five\""},
        BadCase{"bad_parent_cycle.json",
                "$.objects[0].parent: expected a parent chain that ends at a root object, found the cycle a -> b -> a"},
        BadCase{"bad_template_cycle.json",
                "$.templates.T.children[0].template: expected a template that does not use itself, found the cycle "
                "T -> T"},
        BadCase{"bad_wrong_component.json",
                "$.objects[1].components[0].fields.peer: expected an object with a component Probe, found \"m\" with "
                "components Marker"},
        BadCase{"bad_syntax.json",
                "$: expected valid JSON, found parse error at line 1, column 27: syntax error while parsing object key "
                "- unexpected '}'; expected string literal"},
        BadCase{"bad_number_overflow.json", "$: expected valid JSON, found number overflow parsing '1e400'"},
        BadCase{"bad_duplicate_instance_id.json",
                "$.objects[1].id: expected an id not used before in this scene, found \"a\", already the id of "
                "$.objects[0]"},
        BadCase{"bad_unknown_override.json",
                "$.objects[0].overrides.wheeel: expected the id of an object inside the instance, found \"wheeel\""},
        BadCase{"bad_nested_and_parent.json",
                "$.objects[0].children[0].parent: expected either nesting under a parent or a \"parent\" id, not both, "
                "found \"a\""},
        BadCase{"bad_keep_on_child.json",
                "$.objects[0].children[0].keepAcrossLoads: expected keepAcrossLoads on a root object only, found it on "
                "an object with a parent"},
        BadCase{"bad_unknown_asset.json",
                "$.objects[0].components[0].fields.sprite: expected the name of a sprite in the asset table, or null, "
                "found \"Nothing\""},
        BadCase{"bad_arg_for_none.json",
                "$.objects[0].components[0].fields.onPoke[0].arg: expected no argument for Probe.Reset, found 1"},
        BadCase{"bad_binding_missing_op.json",
                "$.objects[0].components[0].fields.onPoke[0]: expected the key \"op\", found a binding without it"}),
    [](const auto& info) {
        std::string name = info.param.file;
        // Drops "bad_" (4 characters) and ".json" (5), 9 in all: "bad_unknown_type.json" has 21
        // characters, so 12 are kept, "unknown_type". A file without that prefix would lose the
        // start of its real name.
        name = name.substr(4, name.size() - 9);
        // Gives "unknowntype". The results must still differ from case to case, as GoogleTest
        // refuses duplicate test names.
        std::erase(name, '_');
        return name;
    });

TEST_F(SceneLoaderTest, AMissingIncludeIsReportedWhereItIsNamed) {
    const std::string path = fixture("bad_missing_include.json");
    // The message gives the full path that was tried, in the fixtures folder. The text in brackets
    // is the system's wording for a file that does not exist, so it depends on the platform.
    EXPECT_EQ(engine::checkSceneFile(path, world.assets()),
              (std::vector<std::string>{path + ": $.include[0]: expected a readable template file, found \"" +
                                        fixture("nowhere.json") + "\" (No such file or directory)"}));
}

TEST_F(SceneLoaderTest, AllProblemsOfAFileComeTogetherAndNothingIsBuilt) {
    // A good scene is put in place first, so that there is something the failed load below could
    // damage.
    load("other.json");
    const std::string path = fixture("bad_many.json");
    const std::vector<std::string> lines = engine::checkSceneFile(path, world.assets());
    // Problems do not come in file order: the unknown key and the unknown template, at objects 0
    // and 2, precede the bad field values of object 1. The comparison depends on that order.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         path + ": $.objects[0].possition: expected a key of an object (id, name, tag, layer, active, "
                                "keepAcrossLoads, position, rotation, scale, parent, components, children), found "
                                "\"possition\"",
                         path + ": $.objects[2].template: expected the name of a template (none), found \"Lamp\"",
                         path + ": $.objects[1].components[0].fields.speed: expected a float, found \"fast\"",
                         path + ": $.objects[1].components[0].fields.mood: expected one of Mood Calm, Angry, found "
                                "\"Sleepy\""}));

    const std::size_t objectsBefore = world.roots().size();
    // Cleared so that the count below covers the failed load alone.
    log->clear();
    load("bad_many.json");
    EXPECT_EQ(world.activeSceneName(), "other.json");
    EXPECT_EQ(world.roots().size(), objectsBefore);
    // An object of the earlier scene is still there and none of the bad file's has appeared; the
    // equal root count alone could hide a swap.
    EXPECT_NE(world.find("Elsewhere"), nullptr);
    EXPECT_EQ(world.find("A"), nullptr);
    // The failed load makes a single log entry, which is searched for one of the four problems
    // found above.
    ASSERT_EQ(log->lines().size(), 1u);
    EXPECT_NE(log->lines()[0].text.find("expected a float, found \"fast\""), std::string::npos);
}

TEST(SceneListTest, ReadsEntriesAndReportsDuplicatesAndMissingKeys) {
    engine::testing::TempDir dir;
    const auto list = dir.path() / "scenes.json";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the list is read.
    std::ofstream(list) << R"({"scenes": [
        {"name": "FirstLoading", "file": "first.json", "buildIndex": 0},
        {"name": "MainMenu", "file": "menu.json", "buildIndex": 1},
        {"name": "MainMenu", "file": "again.json", "buildIndex": 2},
        {"name": "Gameplay", "file": "play.json", "buildIndex": 1},
        {"name": "Lost", "buildIndex": 3}
    ]})";
    try {
        engine::readSceneList(list);
        // Reached only when readSceneList does not throw; without it, a list accepted by mistake
        // would pass unnoticed.
        FAIL() << "the list has problems";
    } catch (const engine::SceneFileError& e) {
        const std::string f = list.string() + ": ";
        // A duplicate is reported at the later entry and points back to the first. Reading goes on
        // after each problem: entry 2 repeats the name of entry 1, entry 3 repeats its build
        // index, and entry 4 has no file.
        EXPECT_EQ(
            e.problems(),
            (std::vector<std::string>{
                f + "$.scenes[2].name: expected a scene name not used before, found \"MainMenu\", already at "
                    "$.scenes[1]",
                f + "$.scenes[3].buildIndex: expected a build index not used before, found 1, already at $.scenes[1]",
                f + "$.scenes[4]: expected the key \"file\", found a scene without it"}));
    }

    // Opening the file again truncates it, so the bad list is fully replaced.
    std::ofstream(list) << R"({"scenes": [{"name": "A", "file": "sub/a.json", "buildIndex": 0}]})";
    const auto entries = engine::readSceneList(list).scenes;
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "A");
    // A relative file name is resolved against the folder of the list, not the working directory.
    EXPECT_EQ(entries[0].file, dir.path() / "sub/a.json");
}

}  // namespace
