// The dispatch boundary: a scene-data error is logged and the frame goes on; any other exception is
// an engine fault, logged as an internal error and, in every world but the shipped game's, rethrown
// out of the frame. Empty references name what was missing.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"

namespace {

using engine::Component;
using engine::Handle;
using engine::World;
using engine::WorldOptions;

// Runs `fault` in its per-frame event.
class Faulty : public Component {
public:
    // Must be set before the first frame, since calling an empty std::function throws an exception
    // of its own.
    std::function<void(Component&)> fault;
    void onUpdate() override { fault(*this); }
};

// Sits on a second object, so its count shows whether the frame went on after the faulty component
// failed.
class Ticker : public Component {
public:
    int ticks = 0;
    void onUpdate() override { ++ticks; }
};

struct BoundaryCase {
    const char* name;
    bool shippedGame;  // the world's options as the shipped game sets them
    std::function<void(Component&)> fault;
    // True only for engine faults in a test world; a scene-data error stays inside the frame in
    // both kinds of world.
    bool throwsOutOfTheFrame;
    const char* line;
    // GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes
    // of the struct.
    friend void PrintTo(const BoundaryCase& c, std::ostream* out) { *out << c.name; }
};

class DispatchBoundaryTest : public ::testing::TestWithParam<BoundaryCase> {};

TEST_P(DispatchBoundaryTest, LogsTheLineAndRethrowsOnlyEngineFaultsOfTestWorlds) {
    const BoundaryCase& c = GetParam();
    WorldOptions options;
    // Left alone, the option keeps its default, which the test-world rows need to be "rethrow".
    if (c.shippedGame) options.rethrowInternalErrors = false;
    World world(options);
    auto capture = std::make_shared<engine::CaptureSink>();
    // Attached before any frame runs, so the line counts below include everything the frames log.
    world.log().addSink(capture);
    world.createObject("wheel").addComponent<Faulty>().fault = c.fault;
    Ticker& ticker = world.createObject("ticker").addComponent<Ticker>();

    if (c.throwsOutOfTheFrame) {
        // The fault throws std::logic_error but InternalError comes out, so the boundary changes
        // the type on the way. The single line also holds for the nested case, where the exception
        // crosses two boundaries and must not be logged twice.
        EXPECT_THROW(world.step(), engine::InternalError);
        ASSERT_EQ(capture->lines().size(), 1u);
    } else {
        // Two frames give two ticks and two lines: the fault neither stops the other object nor
        // disables its own component, and a repeated message is logged again.
        world.step();
        world.step();
        EXPECT_EQ(ticker.ticks, 2);
        ASSERT_EQ(capture->lines().size(), 2u);
    }
    EXPECT_EQ(capture->lines()[0].text, c.line);
}

// Two entries, so index 5 is out of range and the message ends in "(size 2)".
const std::vector<int> kTwoWheels{1, 2};

void sceneDataFault(Component&) { engine::at(kTwoWheels, 5, "wheels"); }
// Takes no argument because the nested case hands it straight to guard; engineFault wraps it for
// use as a per-frame fault.
void throwEngineFault() { throw std::logic_error("the wheel count went negative"); }
void engineFault(Component&) { throwEngineFault(); }
// Met inside a boundary nested in another (as a binding raised from an event is): logged once, where
// it happened, and passed through the outer boundary untouched.
void nestedEngineFault(Component& self) { self.world().guard(&self, "binding", throwEngineFault); }

// The scene-data rows expect the same outcome in both worlds, while the engine-fault rows differ
// only in whether the exception leaves the frame. The nested rows read "binding" instead of "per
// frame", because the inner boundary is the one that writes the line.
INSTANTIATE_TEST_SUITE_P(
    Cases, DispatchBoundaryTest,
    ::testing::Values(BoundaryCase{"SceneDataInATestWorld", false, sceneDataFault, false,
                                   "wheel [Faulty] per frame: index 5 is outside wheels (size 2)"},
                      BoundaryCase{"SceneDataInTheShippedGame", true, sceneDataFault, false,
                                   "wheel [Faulty] per frame: index 5 is outside wheels (size 2)"},
                      BoundaryCase{"EngineFaultInATestWorld", false, engineFault, true,
                                   "internal error in wheel [Faulty] per frame: the wheel count went negative"},
                      BoundaryCase{"EngineFaultInTheShippedGame", true, engineFault, false,
                                   "internal error in wheel [Faulty] per frame: the wheel count went negative"},
                      BoundaryCase{"NestedEngineFaultInATestWorld", false, nestedEngineFault, true,
                                   "internal error in wheel [Faulty] binding: the wheel count went negative"},
                      BoundaryCase{"NestedEngineFaultInTheShippedGame", true, nestedEngineFault, false,
                                   "internal error in wheel [Faulty] binding: the wheel count went negative"}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty handle names what it was meant to reach: the field that holds it, or the target type of
// a class-wide instance.
class Garage : public Component {
public:
    // Nothing here assigns it, so it is still empty when the class-wide case reaches through it.
    static Handle<Garage> instance;
    int slots = 4;
};
Handle<Garage> Garage::instance;

class Showroom : public Component {};  // never registered: its C++ name stands in

class Mechanic : public Component {
public:
    // Both references stay unset on purpose; the names they are registered under are what the
    // messages should show.
    Handle<Garage> garage;
    engine::ObjectRef bay;
    // Lets each case supply its own faulty access, which then runs inside the per-frame boundary.
    std::function<void(Mechanic&)> use;
    void onUpdate() override { use(*this); }
};

struct EmptyReferenceCase {
    const char* name;
    std::function<void(Mechanic&)> use;
    const char* line;
    friend void PrintTo(const EmptyReferenceCase& c, std::ostream* out) { *out << c.name; }
};

class EmptyReferenceTest : public ::testing::TestWithParam<EmptyReferenceCase> {};

TEST_P(EmptyReferenceTest, NamesWhatWasMissing) {
    // The messages take their names from these registrations. Garage's static handle is not
    // registered as a field, so for it the message can name only the target type.
    engine::registerComponent<Garage>("Garage");
    engine::registerComponent<Mechanic>("Mechanic").field("garage", &Mechanic::garage).field("bay", &Mechanic::bay);
    World world;
    auto capture = std::make_shared<engine::CaptureSink>();
    world.log().addSink(capture);
    world.createObject("mechanic").addComponent<Mechanic>().use = GetParam().use;
    world.step();
    // One frame with one bad access must give exactly one line, and the index below needs that
    // line to exist.
    ASSERT_EQ(capture->lines().size(), 1u);
    EXPECT_EQ(capture->lines()[0].text, GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EmptyReferenceTest,
    ::testing::Values(EmptyReferenceCase{"ClassWideInstance", [](Mechanic&) { ++Garage::instance->slots; },
                                         "mechanic [Mechanic] per frame: empty reference to Garage"},
                      EmptyReferenceCase{"UnregisteredType",
                                         [](Mechanic&) {
                                             // A local handle is no component's field, so the
                                             // message has no field name to give and falls back on
                                             // the type.
                                             const Handle<Showroom> showroom;
                                             showroom.required();
                                         },
                                         "mechanic [Mechanic] per frame: empty reference to Showroom"},
                      EmptyReferenceCase{"ComponentField", [](Mechanic& m) { ++m.garage->slots; },
                                         "mechanic [Mechanic] per frame: garage is an empty reference to Garage"},
                      EmptyReferenceCase{"ObjectField", [](Mechanic& m) { m.bay->setActive(false); },
                                         "mechanic [Mechanic] per frame: bay is an empty reference to scene object"}),
    [](const auto& info) { return std::string(info.param.name); });

// The check covers both cases of letter: "Image" takes "an" just as "audio clip" does.
TEST(MessageTextTest, NounsTakeTheArticleTheirFirstLetterCallsFor) {
    for (const auto& [noun, phrase] : std::vector<std::pair<const char*, const char*>>{{"audio clip", "an audio clip"},
                                                                                       {"sprite", "a sprite"},
                                                                                       {"Image", "an Image"},
                                                                                       {"material", "a material"}})
        EXPECT_EQ(engine::withArticle(noun), phrase);
}

}  // namespace
