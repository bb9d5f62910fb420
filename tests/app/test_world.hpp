#pragma once
// A small world for the app tests: the UI types, a Counter component and the fixture scenes of
// tests/fixtures/scenarios (the scene "Menu": buttons bound to the counter, a text, an image, a slider).
#include <cctype>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime/component.hpp"
#include "engine/runtime/world.hpp"
#include "engine/scene/binding.hpp"

namespace apptest {

struct CounterStop {
    std::string name;
    float wait = 0;
};

class Counter : public engine::Component {
public:
    int count = 0;
    std::string label;
    CounterStop stop;
    std::vector<CounterStop> stops;
    std::vector<std::string> tags;
    engine::SceneEvent onReset;

    void Add(int n) { count += n; }
    void Reset() { count = 0; }
    void Report(std::string event) { world().analytics().logEvent(std::move(event)); }
    void Complain() { world().log().error("counter complains"); }
    int Total() { return count; }
    void AddLabelled(std::string text, int n) {
        label = std::move(text);
        count += n;
    }
    // Two log lines in one frame.
    void Chatter() {
        world().log().info("first line");
        world().log().info("second line");
    }
    // An engine fault in a timed call one frame later (a bug, not scene data).
    void FaultLater() { invoke("Fault", 0); }
    void Fault() { throw std::logic_error("counter fault"); }
};

// Registers Counter, CounterStop and the UI types.
void registerTestTypes();

std::filesystem::path fixtures();

// A world with the test types and the fixture scene list registered, and `log` (when given) attached.
std::unique_ptr<engine::World> makeTestWorld(std::shared_ptr<engine::LogSink> log = nullptr);
// The same world with the shipped game's option: an engine fault is logged and the game goes on.
std::unique_ptr<engine::World> makeLenientTestWorld(std::shared_ptr<engine::LogSink> log);

}  // namespace apptest

namespace apptest {

// A test-name suffix from a case's text: its letters and digits, after the case's index.
inline std::string caseName(std::size_t index, const std::string& text) {
    std::string out = std::to_string(index) + "_";
    for (const char c : text)
        if (std::isalnum(static_cast<unsigned char>(c)) && out.size() < 40) out += c;
    return out;
}

}  // namespace apptest
