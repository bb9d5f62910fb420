// Per-frame and late per-frame calls when components come and go during the frame's own loops: one
// that stops before its turn is skipped, one that starts later in creation order than the caller is
// called in the same loop, one that starts earlier (or the caller itself, again) waits for the next
// frame.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/world.hpp"

namespace {

using engine::Component;
using engine::World;

std::vector<std::string> journal;

// Notes its calls; its per-frame event runs `act` on the frame `actOn` (once).
class Actor : public Component {
public:
    explicit Actor(std::string name) : name_(std::move(name)) {}
    void onUpdate() override {
        journal.push_back(name_);
        if (act && world().time().frameCount == actOn) std::exchange(act, nullptr)();
    }
    void onLateUpdate() override { journal.push_back(name_ + ".late"); }
    std::function<void()> act;
    std::uint64_t actOn = 0;

private:
    std::string name_;
};

// Three started actors a, b, c made in that order; `arrange` runs before frame 2 and sets the
// actors' steps; frame 2's journal is checked, then frame 3's.
struct OrderCase {
    const char* name;
    std::function<void(World&, Actor& a, Actor& b, Actor& c)> arrange;
    std::vector<std::string> frame2;
    std::vector<std::string> frame3;
    friend void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.name; }
};

class PerFrameOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(PerFrameOrderTest, FollowsChangesMadeDuringTheLoops) {
    const OrderCase& c = GetParam();
    World world;
    Actor& a = world.createObject("a").addComponent<Actor>("a");
    Actor& b = world.createObject("b").addComponent<Actor>("b");
    Actor& c3 = world.createObject("c").addComponent<Actor>("c");
    for (Actor* actor : {&a, &b, &c3}) actor->actOn = 2;
    world.step();
    c.arrange(world, a, b, c3);
    journal.clear();
    world.step();
    EXPECT_EQ(journal, c.frame2);
    journal.clear();
    world.step();
    EXPECT_EQ(journal, c.frame3);
}

const std::vector<std::string> kAll{"a", "b", "c", "a.late", "b.late", "c.late"};

INSTANTIATE_TEST_SUITE_P(
    Cases, PerFrameOrderTest,
    ::testing::Values(
        OrderCase{"NothingChanges", [](World&, Actor&, Actor&, Actor&) {}, kAll, kAll},
        OrderCase{"AnEarlierOneDisablesALaterOne",
                  [](World&, Actor& a, Actor&, Actor& c) { a.act = [&c] { c.setEnabled(false); }; },
                  {"a", "b", "a.late", "b.late"},
                  {"a", "b", "a.late", "b.late"}},
        OrderCase{"AnEarlierOneEnablesALaterOne",
                  [](World&, Actor& a, Actor&, Actor& c) {
                      c.setEnabled(false);
                      a.act = [&c] { c.setEnabled(true); };
                  },
                  kAll, kAll},
        OrderCase{"ALaterOneEnablesAnEarlierOne",
                  [](World&, Actor& a, Actor&, Actor& c) {
                      a.setEnabled(false);
                      c.act = [&a] { a.setEnabled(true); };
                  },
                  {"b", "c", "a.late", "b.late", "c.late"},
                  kAll},
        OrderCase{"OneDisablesAndEnablesItself",
                  [](World&, Actor&, Actor& b, Actor&) {
                      b.act = [&b] {
                          b.setEnabled(false);
                          b.setEnabled(true);
                      };
                  },
                  kAll, kAll},
        OrderCase{"ALaterOneTurnsAnEarlierOneOffAndOnAgain",
                  [](World&, Actor& a, Actor&, Actor& c) {
                      c.act = [&a] {
                          a.object().setActive(false);
                          a.object().setActive(true);
                      };
                  },
                  kAll, kAll},
        OrderCase{"AnEarlierOneDestroysTheNextOnesObject",
                  [](World& w, Actor& a, Actor& b, Actor&) { a.act = [&w, &b] { w.destroy(b.object()); }; },
                  {"a", "c", "a.late", "c.late"},
                  {"a", "c", "a.late", "c.late"}},
        OrderCase{"AnEarlierOneActivatesALaterOnesObject",
                  [](World&, Actor& a, Actor& b, Actor&) {
                      b.object().setActive(false);
                      a.act = [&b] { b.object().setActive(true); };
                  },
                  kAll, kAll},
        OrderCase{"ANewComponentWaitsForItsFirstFrame",
                  [](World&, Actor& a, Actor&, Actor&) { a.act = [&a] { a.object().addComponent<Actor>("new"); }; },
                  kAll,
                  {"a", "b", "c", "new", "a.late", "b.late", "c.late", "new.late"}},
        OrderCase{"DisabledBetweenTheLoopsMissesOnlyTheLateCall",
                  [](World& w, Actor& a, Actor&, Actor&) {
                      w.tweens().value(a.object().ref(), 0, 1, 1.0f, [&a](float) { a.setEnabled(false); });
                  },
                  {"a", "b", "c", "b.late", "c.late"},
                  {"b", "c", "b.late", "c.late"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
