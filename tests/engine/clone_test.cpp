// Copying object subtrees: structure, field values, redirected references, shared assets, events.
#include "engine/scene/clone.hpp"

#include <gtest/gtest.h>

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"
#include "engine/scene/binding.hpp"

namespace {

using namespace engine;

// Builds small object trees in a World, copies them with cloneObject and compares the copy with
// its source. Probe supplies fields of several kinds, and the fixture registers it and Plate by
// name before each test body, because a component with no registered type is left out of a copy.
// Later tests cover when the creation hook runs, what is dropped with a warning, and a copy placed
// inside its own source.
struct Plate {
    std::string text;
    std::vector<int> digits;
};

// countSeenAtCreation is left out of the registration in SetUp, so in a copy it holds either its
// default or what the copy's own hook wrote.
class Probe : public Component {
public:
    int count = 0;
    std::vector<float> weights;
    Plate plate;
    // In the tests inside refers to an object within the copied tree and outside to one beyond it:
    // the first must be redirected, the second kept.
    ObjectRef inside, outside;
    Handle<Probe> partner;
    std::shared_ptr<Sprite> icon;
    SceneEvent onHit;
    // Stays -1 until onCreated runs; the tests use no negative count, so -1 means the hook has not
    // run.
    int countSeenAtCreation = -1;
    // Records count as it stands when the hook runs, which shows whether the field values were in
    // place by then.
    void onCreated() override { countSeenAtCreation = count; }
};

// Must stay unregistered: it is the case of a component the copy cannot describe.
class Unregistered : public Component {};

class CloneTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerRecord<Plate>("CloneTestPlate").field("text", &Plate::text).field("digits", &Plate::digits);
        registerComponent<Probe>("CloneTestProbe")
            .field("count", &Probe::count)
            .field("weights", &Probe::weights)
            .field("plate", &Probe::plate)
            .field("inside", &Probe::inside)
            .field("outside", &Probe::outside)
            .field("partner", &Probe::partner)
            .field("icon", &Probe::icon)
            .field("onHit", &Probe::onHit);
        world.log().addSink(capture);
    }
    World world;
    std::shared_ptr<CaptureSink> capture = std::make_shared<CaptureSink>();
};

TEST_F(CloneTest, CopiesStructureValuesAndRedirectsInnerReferences) {
    SceneObject& elsewhere = world.createObject("elsewhere");
    SceneObject& car = world.createObject("car");
    car.setTag("Traffic");
    car.setLayer(3);
    SceneObject& wheel = world.createObject("wheel", &car);
    wheel.transform().setLocalPosition({1, 0, 2});
    SceneObject& light = world.createObject("light", &car);
    light.setActive(false);
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "car-icon";
    // The icon is carried over only if the world's asset table knows the sprite; without this line
    // the copy's icon would be null.
    world.assets().add(sprite);

    auto& body = car.addComponent<Probe>();
    body.count = 7;
    body.weights = {0.5f, 1.5f};
    body.plate = {"CD 42", {4, 2}};
    body.inside = wheel.ref();
    body.outside = elsewhere.ref();
    body.icon = sprite;
    auto& wheelProbe = wheel.addComponent<Probe>();
    // The enabled flag is not among the registered fields, yet the copy must carry it.
    wheelProbe.setEnabled(false);
    body.partner = &wheelProbe;
    // One binding targets a child's component and one the owner itself, so redirection is checked
    // both down the tree and back to the root.
    body.onHit.bindings.push_back({Handle<Component>(&wheelProbe), nullptr, {}, "wheel"});
    body.onHit.bindings.push_back({Handle<Component>(&body), nullptr, {}, "body"});

    SceneObject& copy = cloneObject(car);

    EXPECT_EQ(copy.name(), "car");
    EXPECT_EQ(copy.tag(), "Traffic");
    EXPECT_EQ(copy.layer(), 3);
    ASSERT_EQ(copy.children().size(), 2u);
    SceneObject& wheelCopy = *copy.findChild("wheel");
    EXPECT_EQ(wheelCopy.transform().localPosition(), (Vec3{1, 0, 2}));
    EXPECT_FALSE(copy.findChild("light")->activeSelf());

    auto* bodyCopy = copy.getComponent<Probe>();
    ASSERT_NE(bodyCopy, nullptr);
    // If the copy were the source itself, the comparisons below would pass without proving
    // anything.
    ASSERT_NE(bodyCopy, &body);
    EXPECT_EQ(bodyCopy->count, 7);
    EXPECT_EQ(bodyCopy->weights, (std::vector<float>{0.5f, 1.5f}));
    EXPECT_EQ(bodyCopy->plate.text, "CD 42");
    EXPECT_EQ(bodyCopy->plate.digits, (std::vector<int>{4, 2}));
    EXPECT_EQ(bodyCopy->inside.get(), &wheelCopy);
    EXPECT_EQ(bodyCopy->outside.get(), &elsewhere);
    EXPECT_EQ(bodyCopy->partner.get(), wheelCopy.getComponent<Probe>());
    EXPECT_FALSE(wheelCopy.getComponent<Probe>()->enabled());
    EXPECT_EQ(bodyCopy->icon, sprite);  // shared, not duplicated
    ASSERT_EQ(bodyCopy->onHit.bindings.size(), 2u);
    EXPECT_EQ(bodyCopy->onHit.bindings[0].target.get(), wheelCopy.getComponent<Probe>());
    EXPECT_EQ(bodyCopy->onHit.bindings[1].target.get(), bodyCopy);
    // Redirecting the copy's binding must leave the source's own binding alone.
    EXPECT_EQ(body.onHit.bindings[1].target.get(), &body);
}

TEST_F(CloneTest, CreatedEventSeesCopiedValuesAndStartInactiveDefersIt) {
    SceneObject& source = world.createObject("source");
    source.addComponent<Probe>().count = 5;

    SceneObject& live = cloneObject(source);
    EXPECT_TRUE(live.activeSelf());
    EXPECT_EQ(live.getComponent<Probe>()->countSeenAtCreation, 5);

    // The second argument is the parent and the third holds the copy inactive, so its creation
    // hook waits.
    SceneObject& held = cloneObject(source, &live, true);
    EXPECT_EQ(held.parent(), &live);
    EXPECT_FALSE(held.activeSelf());
    EXPECT_EQ(held.getComponent<Probe>()->countSeenAtCreation, -1);
    // Changed while the copy is held: seeing 9 rather than the copied 5 proves that the hook runs
    // on activation.
    held.getComponent<Probe>()->count = 9;
    held.setActive(true);
    EXPECT_EQ(held.getComponent<Probe>()->countSeenAtCreation, 9);
}

TEST_F(CloneTest, InactiveTemplateGivesInactiveCopy) {
    SceneObject& source = world.createObject("template");
    source.setActive(false);
    source.addComponent<Probe>();
    // No start-inactive argument here: the copy is inactive because its source is.
    SceneObject& copy = cloneObject(source);
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_FALSE(copy.getComponent<Probe>()->isActiveAndEnabled());
}

TEST_F(CloneTest, UnregisteredComponentsAndUnknownAssetsAreLeftOutWithWarnings) {
    SceneObject& source = world.createObject("source");
    source.addComponent<Unregistered>();
    // Never added to world.assets(), so the copy cannot find it and gets a null icon, while the
    // rest of the copy goes on.
    auto loose = std::make_shared<Sprite>();
    loose->name = "not-in-table";
    source.addComponent<Probe>().icon = loose;

    SceneObject& copy = cloneObject(source);
    EXPECT_EQ(copy.getComponent<Unregistered>(), nullptr);
    EXPECT_EQ(copy.getComponent<Probe>()->icon, nullptr);
    EXPECT_TRUE(capture->contains("Unregistered has no registered type"));
    EXPECT_TRUE(capture->contains("\"not-in-table\""));
}

// The source starts with one child. The copy gets that one child and not itself, and the source
// ends with two: the child and the copy.
TEST_F(CloneTest, CopyUnderItsOwnSourceIsNotCopiedAgain) {
    SceneObject& source = world.createObject("source");
    world.createObject("child", &source);
    SceneObject& copy = cloneObject(source, &source);
    EXPECT_EQ(copy.parent(), &source);
    EXPECT_EQ(copy.children().size(), 1u);
    EXPECT_EQ(source.children().size(), 2u);
}

}  // namespace
