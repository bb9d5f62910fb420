// Event order of components: creation, activation, scene loads, first frame, destruction.
#include <gtest/gtest.h>

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"

namespace {

using engine::Component;
using engine::SceneObject;
using engine::World;

// Shared by every Recorder and by all tests in this process, so it has to be emptied before each
// test.
std::vector<std::string> journal;

// Writes each event as "tag:event" in the order received; distinct tags let a test tell several
// components apart in the one journal.
class Recorder : public Component {
public:
    explicit Recorder(std::string tag = "r") : tag_(std::move(tag)) {}
    void onCreated() override { note("created"); }
    void onEnabled() override { note("enabled"); }
    void onDisabled() override { note("disabled"); }
    void onFirstFrame() override { note("first"); }
    void onUpdate() override { note("update"); }
    void onLateUpdate() override { note("late"); }
    void onDestroyed() override { note("destroyed"); }

private:
    void note(const char* what) { journal.push_back(tag_ + ":" + what); }
    std::string tag_;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    World world;
};

// Created and enabled run inside addComponent, before any frame. The first-frame event waits for
// the next step, comes ahead of that frame's update and does not return in the second frame.
TEST_F(LifecycleTest, AddingToActiveObjectRunsCreatedAndEnabledAtOnceFirstFrameNextFrame) {
    SceneObject& o = world.createObject("o");
    o.addComponent<Recorder>();
    EXPECT_EQ(journal, (std::vector<std::string>{"r:created", "r:enabled"}));
    world.step();
    world.step();
    EXPECT_EQ(journal, (std::vector<std::string>{"r:created", "r:enabled", "r:first", "r:update", "r:late", "r:update",
                                                 "r:late"}));
}

TEST_F(LifecycleTest, InactiveParentDefersCreatedUntilActivationAndReportsHierarchyChanges) {
    SceneObject& parent = world.createObject("parent");
    // Switched off before the child exists, so the child is inactive through its parent even
    // though its own flag was never touched.
    parent.setActive(false);
    SceneObject& child = world.createObject("child", &parent);
    child.addComponent<Recorder>("c");
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child.activeInHierarchy());
    parent.setActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:created", "c:enabled"}));
    parent.setActive(false);
    EXPECT_EQ(journal.back(), "c:disabled");
    child.setActive(false);  // already inactive in hierarchy: no event
    // The child's own flag is now off, so activating the parent no longer reaches it and the last
    // entry stays "c:disabled".
    parent.setActive(true);
    EXPECT_EQ(journal.back(), "c:disabled");
}

TEST_F(LifecycleTest, DisabledComponentIsCreatedButNotEnabledNorUpdated) {
    SceneObject& o = world.createObject("o");
    // On an active object addComponent would send created and enabled at once; the inactive object
    // leaves time to disable the component first.
    o.setActive(false);
    auto& r = o.addComponent<Recorder>();
    r.setEnabled(false);
    o.setActive(true);
    world.step();
    EXPECT_EQ(journal, (std::vector<std::string>{"r:created"}));
    // Creation is not repeated. Enabling is reported now, and the first-frame event, held back
    // while the component was disabled, comes with the next frame.
    r.setEnabled(true);
    world.step();
    EXPECT_EQ(journal, (std::vector<std::string>{"r:created", "r:enabled", "r:first", "r:update", "r:late"}));
}

// The recorder sits on a child, so destroying the parent must also reach the objects below it.
// Both events arrive inside destroy(), disabled before destroyed, and the handles read empty
// before another frame runs.
TEST_F(LifecycleTest, DestroyDisablesAtOnceEmptiesHandlesAndFreesAtFrameEnd) {
    SceneObject& o = world.createObject("o");
    SceneObject& child = world.createObject("child", &o);
    auto& r = child.addComponent<Recorder>();
    engine::ObjectRef objRef = o.ref();
    engine::Handle<Recorder> compRef(&r);
    world.step();
    journal.clear();
    world.destroy(o);
    EXPECT_EQ(journal, (std::vector<std::string>{"r:disabled", "r:destroyed"}));
    EXPECT_FALSE(objRef);
    EXPECT_FALSE(compRef);
    EXPECT_EQ(world.find("o"), nullptr);
    world.step();
    EXPECT_EQ(journal.size(), 2u);  // no update after destruction
}

class Singleton : public Component {
public:
    static engine::Handle<Singleton> instance;
    void onCreated() override { instance = this; }
};
engine::Handle<Singleton> Singleton::instance;

// Nothing resets the static handle here; it has to turn empty by itself when the object it leads
// to is destroyed.
TEST_F(LifecycleTest, ClassWideSingletonReadsEmptyOnceItsObjectIsDestroyed) {
    SceneObject& o = world.createObject("manager");
    o.addComponent<Singleton>();
    ASSERT_TRUE(Singleton::instance);
    world.destroy(o);
    EXPECT_FALSE(Singleton::instance);
}

TEST_F(LifecycleTest, SceneLoadDestroysOldObjectsBuildsNewOnesInOrderAndKeepsSurvivors) {
    // A scene is registered as a function that prepares and returns a second function, which
    // builds the objects in the world.
    world.scenes().add({"A", 0, [] {
                            return [](World& w) {
                                SceneObject& first = w.createObject("first");
                                first.addComponent<Recorder>("a1");
                                SceneObject& off = w.createObject("off");
                                off.setActive(false);
                                off.addComponent<Recorder>("off");
                                w.createObject("second").addComponent<Recorder>("a2");
                            };
                        }});
    world.scenes().add({"B", 1, [] { return [](World& w) { w.createObject("b").addComponent<Recorder>("b"); }; }});
    SceneObject& keeper = world.createObject("keeper");
    keeper.addComponent<Recorder>("keep");
    // Without this the first load would destroy the keeper together with the other old objects.
    world.keepAcrossLoads(keeper);

    world.loadScene("A");
    EXPECT_EQ(world.activeSceneName(), "");  // applied at the start of the next frame
    // Drops the keeper's own created and enabled entries, so the journal begins with what the load
    // produces.
    journal.clear();
    world.step();
    EXPECT_EQ(world.activeSceneName(), "A");
    EXPECT_EQ(world.activeSceneBuildIndex(), 0);
    // Created/enabled in build order before any first-frame call of the new scene.
    ASSERT_GE(journal.size(), 4u);
    // Objects are built in the order a1, off, a2, but the inactive one adds no entries, so the
    // first four belong to a1 and a2.
    std::vector<std::string> head(journal.begin(), journal.begin() + 4);
    EXPECT_EQ(head, (std::vector<std::string>{"a1:created", "a1:enabled", "a2:created", "a2:enabled"}));
    // The load is applied at the start of the frame; first-frame calls follow before any per-frame call.
    const auto first = std::find(journal.begin(), journal.end(), "a1:first");
    const auto update = std::find(journal.begin(), journal.end(), "a1:update");
    // Position 4 or later means that both components were fully created before either of them got
    // its first frame.
    EXPECT_TRUE(first < update && first - journal.begin() >= 4);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "off:created"), 0);
    world.step();
    // Not cleared again below, so the search for "b:destroyed" covers both of the following loads.
    journal.clear();
    world.loadScene("B");
    world.step();
    world.loadScene("A");
    world.step();
    EXPECT_NE(world.find("keeper"), nullptr);  // outlived two loads
    EXPECT_EQ(world.find("b"), nullptr);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "b:destroyed"), journal.end());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "keep:destroyed"), 0);
}

TEST_F(LifecycleTest, SceneWhosePrepareFailsKeepsTheCurrentScene) {
    // The failure comes from the preparing step, before there is anything to build. The return
    // type is spelled out because a lambda that only throws would otherwise be deduced as
    // returning void.
    world.scenes().add({"Broken", 3, []() -> engine::SceneBuilder { throw engine::SceneDataError("bad file"); }});
    world.createObject("stays");
    world.loadScene("Broken");
    world.step();
    // The object survives, which shows that the old scene is not torn down until the new one has
    // been prepared.
    EXPECT_NE(world.find("stays"), nullptr);
}

class Thrower : public Component {
public:
    // Left empty by the test, so following it in the update raises the scene-data error.
    engine::ObjectRef target;
    void onUpdate() override { target->setActive(false); }
};

TEST_F(LifecycleTest, ErrorInOneComponentIsLoggedNamingFieldAndOthersStillRun) {
    // Registering the class and the field gives the log line its "[Thrower]" and "target".
    engine::registerComponent<Thrower>("Thrower").field("target", &Thrower::target);
    auto capture = std::make_shared<engine::CaptureSink>();
    world.log().addSink(capture);
    SceneObject& bad = world.createObject("bad");
    bad.addComponent<Thrower>();
    world.createObject("good").addComponent<Recorder>("g");
    world.step();
    world.step();
    // One line for each of the two frames: the failing component is called again in the second
    // one.
    ASSERT_EQ(capture->lines().size(), 2u);
    EXPECT_EQ(capture->lines()[0].text, "bad [Thrower] per frame: target is an empty reference to scene object");
    // Two updates prove that the other object ran in both frames, although the bad one was created
    // before it.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "g:update"), 2);
}

}  // namespace
