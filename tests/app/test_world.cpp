/*
 * Builds the worlds the app tests run in. Both public makers go through one private helper, which
 * registers the test types, creates the world, attaches the log and then registers the fixture
 * scene list. They differ only in whether an engine fault is rethrown.
 */
#include "tests/app/test_world.hpp"

#include "engine/media/ui.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/scene/scene_list.hpp"

namespace apptest {

void registerTestTypes() {
    engine::registerUiTypes();
    engine::registerRecord<CounterStop>("CounterStop")
        .field("name", &CounterStop::name)
        .field("wait", &CounterStop::wait);
    engine::registerComponent<Counter>("Counter")
        .field("count", &Counter::count)
        .field("label", &Counter::label)
        .field("stop", &Counter::stop)
        .field("stops", &Counter::stops)
        .field("tags", &Counter::tags)
        .field("onReset", &Counter::onReset)
        .op("Add", &Counter::Add)
        .op("Reset", &Counter::Reset)
        .op("Report", &Counter::Report)
        .op("Complain", &Counter::Complain)
        .op("Total", &Counter::Total)
        .op("AddLabelled", &Counter::AddLabelled)
        .op("Chatter", &Counter::Chatter)
        .op("FaultLater", &Counter::FaultLater)
        .op("Fault", &Counter::Fault);
}

// Found from this source file's own path: tests/app/test_world.cpp goes up two levels to tests,
// then down to tests/fixtures.
std::filesystem::path fixtures() { return std::filesystem::path(__FILE__).parent_path().parent_path() / "fixtures"; }

namespace {

std::unique_ptr<engine::World> makeWorld(std::shared_ptr<engine::LogSink> log, engine::WorldOptions options) {
    // Runs again for every world made, so registering the same types repeatedly has to stay
    // harmless.
    registerTestTypes();
    auto world = std::make_unique<engine::World>(options);
    // A null log is skipped and the world keeps the sinks it has.
    if (log) world->log().addSink(std::move(log));
    engine::registerSceneList(*world, engine::readSceneList(fixtures() / "scenarios" / "scenes.json"));
    return world;
}

}  // namespace

std::unique_ptr<engine::World> makeTestWorld(std::shared_ptr<engine::LogSink> log) {
    return makeWorld(std::move(log), {});
}

std::unique_ptr<engine::World> makeLenientTestWorld(std::shared_ptr<engine::LogSink> log) {
    engine::WorldOptions options;
    options.rethrowInternalErrors = false;
    return makeWorld(std::move(log), options);
}

}  // namespace apptest
