// Colliders, rigid bodies and trigger events; static push-out for the self-moving kits; gravity,
// collisions, queries and the same result on every run.
#include "engine/physics/physics.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"

namespace {

using engine::BoxCollider;
using engine::Collider;
using engine::Component;
using engine::Quat;
using engine::RigidBody;
using engine::SceneObject;
using engine::SphereCollider;
using engine::Vec3;
using engine::World;

// Writes "receiver:enter:other" / "receiver:exit:other" (object names) to a shared journal.
class Recorder : public Component {
public:
    explicit Recorder(std::vector<std::string>& journal) : journal_(journal) {}
    void onTriggerEnter(Collider& other) override { note("enter", other); }
    void onTriggerExit(Collider& other) override { note("exit", other); }
    std::function<void(Collider&)> onEnter;  // optional extra step after noting an enter

private:
    void note(const char* what, Collider& other) {
        journal_.push_back(object().name() + ":" + what + ":" + other.object().name());
        if (onEnter && std::string(what) == "enter") onEnter(other);
    }
    std::vector<std::string>& journal_;
};

class PhysicsTest : public ::testing::Test {
protected:
    using Journal = std::vector<std::string>;

    SceneObject& object(const std::string& name, Vec3 position, SceneObject* parent = nullptr) {
        SceneObject& o = world.createObject(name, parent);
        o.transform().setPosition(position);
        o.addComponent<Recorder>(journal);
        return o;
    }
    // A 2 x 2 trigger zone without a rigid body.
    BoxCollider& zone(const std::string& name, Vec3 position) {
        auto& box = object(name, position).addComponent<BoxCollider>();
        box.size = {2, 1, 2};
        box.isTrigger = true;
        return box;
    }
    // A car-like body: a ball of radius 0.5 with a kinematic rigid body on the same object.
    SphereCollider& body(const std::string& name, Vec3 position) {
        SceneObject& o = object(name, position);
        o.addComponent<RigidBody>().isKinematic = true;
        return o.addComponent<SphereCollider>();
    }
    Journal take() {
        Journal out;
        out.swap(journal);
        return out;
    }

    Journal journal;  // outlives the world, whose teardown still reports exits
    World world;
};

TEST_F(PhysicsTest, KinematicBodyMovedByTransformEntersAndLeavesOnceEachOnBothSides) {
    zone("zone", {0, 0, 0});
    SphereCollider& car = body("car", {5, 0, 0});
    world.advanceFrames(2);
    EXPECT_TRUE(take().empty());

    car.transform().setPosition({0.8f, 3, 0.2f});  // above the 1 m high zone: no contact
    world.advanceFrames(2);
    EXPECT_TRUE(take().empty());

    car.transform().setPosition({0.8f, 0.6f, 0.2f});  // down into its top
    world.advanceFrames(3);
    EXPECT_EQ(take(), (Journal{"zone:enter:car", "car:enter:zone"}));

    car.transform().setPosition({1.4f, 0, 0});  // still touching the zone's edge region
    world.step();
    EXPECT_TRUE(take().empty());

    car.transform().setPosition({-6, 0, 0});  // jumps over the zone in one frame: an exit, nothing else
    world.advanceFrames(3);
    EXPECT_EQ(take(), (Journal{"zone:exit:car", "car:exit:zone"}));
}

TEST_F(PhysicsTest, VelocityMovesNonKinematicBodiesThroughTriggersOverGameTime) {
    zone("zone", {0, 0, 0});
    SphereCollider& car = body("car", {-3, 0, 0});
    RigidBody& rb = *car.object().getComponent<RigidBody>();
    rb.velocity = {6, 0, 0};
    world.advanceFrames(30);  // kinematic: stays put
    EXPECT_FLOAT_EQ(car.transform().position().x, -3);
    EXPECT_TRUE(take().empty());

    rb.isKinematic = false;
    rb.useGravity = false;  // the zone is 1 m high: the car must not fall out of it
    rb.angularDrag = 0;
    rb.angularVelocity = {0, 90, 0};
    world.setTimeScale(0);
    world.advanceFrames(10);  // no game time: no motion, no events
    EXPECT_FLOAT_EQ(car.transform().position().x, -3);
    world.setTimeScale(1);
    world.advanceSeconds(0.5);  // -3 + 6 * 0.5 = 0: inside
    EXPECT_NEAR(car.transform().position().x, 0, 1e-3);
    EXPECT_NEAR(car.transform().eulerAngles().y, 45, 1e-2);
    EXPECT_EQ(take(), (Journal{"zone:enter:car", "car:enter:zone"}));
    world.advanceSeconds(0.5);
    EXPECT_EQ(take(), (Journal{"zone:exit:car", "car:exit:zone"}));
}

TEST_F(PhysicsTest, EventsNeedATriggerOnOneSideAndARigidBodyOnOneSide) {
    struct Case {
        const char* name;
        bool aTrigger, aBody, bTrigger, bBody;
        bool events;
    };
    const Case cases[] = {
        {"trigger vs plain collider, no body", true, false, false, false, false},
        {"two triggers, no body", true, false, true, false, false},
        {"trigger vs kinematic body", true, false, false, true, true},
        {"trigger with body vs plain collider", true, true, false, false, true},
        {"two triggers with bodies", true, true, true, true, true},
        {"two non-triggers with bodies", false, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal log;  // outlives the world, whose teardown still reports exits
        World w;
        auto make = [&](const char* name, bool trigger, bool withBody) {
            SceneObject& o = w.createObject(name);
            o.addComponent<Recorder>(log);
            if (withBody) o.addComponent<RigidBody>().isKinematic = true;
            o.addComponent<SphereCollider>().isTrigger = trigger;
            return &o;
        };
        make("a", c.aTrigger, c.aBody);
        SceneObject* b = make("b", c.bTrigger, c.bBody);
        w.step();
        b->transform().setPosition({5, 0, 0});
        w.step();
        EXPECT_EQ(log, c.events ? (Journal{"a:enter:b", "b:enter:a", "a:exit:b", "b:exit:a"}) : Journal{});
    }
}

TEST_F(PhysicsTest, CollidersOfOneRigidBodyDoNotTriggerEachOther) {
    SceneObject& car = object("car", {0, 0, 0});
    car.addComponent<RigidBody>().isKinematic = true;
    car.addComponent<BoxCollider>();
    object("sensor", {0, 0, 0}, &car).addComponent<SphereCollider>().isTrigger = true;
    world.advanceFrames(2);
    EXPECT_TRUE(take().empty());
}

TEST_F(PhysicsTest, RigidBodyOnAParentHearsTheEventsOfItsChildCollider) {
    zone("zone", {0, 0, 0});
    SceneObject& car = object("car", {5, 0, 0});
    car.addComponent<RigidBody>().isKinematic = true;
    SceneObject& bumper = object("bumper", {5, 0, 1}, &car);
    bumper.addComponent<SphereCollider>();
    world.step();
    car.transform().setPosition({0, 0, -1});
    world.step();
    EXPECT_EQ(take(), (Journal{"zone:enter:bumper", "bumper:enter:zone", "car:enter:zone"}));
    car.transform().setPosition({0, 0, 9});
    world.step();
    EXPECT_EQ(take(), (Journal{"zone:exit:bumper", "bumper:exit:zone", "car:exit:zone"}));
}

// A body of several colliders is one compound shape to the physics library: the contact is told
// per collider, so only the part inside the zone enters it.
TEST_F(PhysicsTest, OnlyThePartOfABodyInsideATriggerEntersIt) {
    zone("zone", {0, 0, 0});
    SceneObject& car = object("car", {9, 0, 0});
    car.addComponent<RigidBody>().isKinematic = true;
    object("bumper", {9, 0, 1.5f}, &car).addComponent<SphereCollider>();
    auto& tail = object("tail", {9, 0, -1.5f}, &car).addComponent<engine::CapsuleCollider>();
    tail.radius = 0.3f;
    tail.height = 1;
    world.step();
    car.transform().setPosition({0, 0, -1.5f});  // the bumper in the middle of the zone, the tail 2 m out
    world.step();
    EXPECT_EQ(take(), (Journal{"zone:enter:bumper", "bumper:enter:zone", "car:enter:zone"}));
    car.transform().setPosition({0, 0, 1.5f});  // the other way round
    world.step();
    EXPECT_EQ(take(), (Journal{"zone:exit:bumper", "bumper:exit:zone", "car:exit:zone", "zone:enter:tail",
                               "tail:enter:zone", "car:enter:zone"}));
}

TEST_F(PhysicsTest, SideThatGoesAwayLeavesTheOtherSideExactlyOneExitAtOnce) {
    struct Case {
        const char* name;
        std::function<void(World&, Collider&zone, Collider&car)> goAway, comeBack;
        const char* stays;
        const char* leaves;
    };
    const Case cases[] = {
        {"car collider disabled", [](World&, Collider&, Collider& car) { car.setEnabled(false); },
         [](World&, Collider&, Collider& car) { car.setEnabled(true); }, "zone", "car"},
        {"car deactivated", [](World&, Collider&, Collider& car) { car.object().setActive(false); },
         [](World&, Collider&, Collider& car) { car.object().setActive(true); }, "zone", "car"},
        {"car's parent deactivated", [](World&, Collider&, Collider& car) { car.object().parent()->setActive(false); },
         [](World&, Collider&, Collider& car) { car.object().parent()->setActive(true); }, "zone", "car"},
        {"car destroyed", [](World& w, Collider&, Collider& car) { w.destroy(car.object()); }, nullptr, "zone", "car"},
        {"zone destroyed", [](World& w, Collider& zone, Collider&) { w.destroy(zone.object()); }, nullptr, "car",
         "zone"},
        {"zone collider disabled", [](World&, Collider& zone, Collider&) { zone.setEnabled(false); },
         [](World&, Collider& zone, Collider&) { zone.setEnabled(true); }, "car", "zone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journal log;  // outlives the world, whose teardown still reports exits
        World w;
        SceneObject& z = w.createObject("zone");
        z.addComponent<Recorder>(log);
        auto& zoneBox = z.addComponent<BoxCollider>();
        zoneBox.isTrigger = true;
        SceneObject& garage = w.createObject("garage");
        SceneObject& car = w.createObject("car", &garage);
        car.addComponent<Recorder>(log);
        car.addComponent<RigidBody>().isKinematic = true;
        auto& carCircle = car.addComponent<SphereCollider>();
        w.step();
        ASSERT_EQ(log.size(), 2u);
        log.clear();

        c.goAway(w, zoneBox, carCircle);
        const std::string exit = std::string(c.stays) + ":exit:" + c.leaves;
        EXPECT_EQ(log, Journal{exit});  // delivered inside the call, naming the collider that left
        w.advanceFrames(2);
        EXPECT_EQ(log, Journal{exit});
        if (c.comeBack) {
            c.comeBack(w, zoneBox, carCircle);
            w.step();
            // The side enabled first hears the new contact first.
            const bool zoneBack = std::string(c.leaves) == "zone";
            EXPECT_EQ(log, zoneBack ? (Journal{exit, "car:enter:zone", "zone:enter:car"})
                                    : (Journal{exit, "zone:enter:car", "car:enter:zone"}));
        }
    }
}

TEST_F(PhysicsTest, EnterHandlerThatDestroysTheOtherSideEndsTheContactCleanly) {
    auto& z = zone("zone", {0, 0, 0});
    z.object().getComponent<Recorder>()->onEnter = [this](Collider& other) { world.destroy(other.object()); };
    body("car", {0, 0, 0});
    world.advanceFrames(2);
    // The zone was enabled first, so it hears the enter first; the car is gone before its turn.
    EXPECT_EQ(take(), (Journal{"zone:enter:car", "zone:exit:car"}));
}

TEST_F(PhysicsTest, FailingTriggerHandlerIsLoggedAndTheOtherSideStillHears) {
    struct Failing : Component {
        void onTriggerEnter(Collider&) override { throw engine::SceneDataError("no target"); }
    };
    auto& z = zone("zone", {0, 0, 0});
    z.object().addComponent<Failing>();
    body("car", {0, 0, 0});
    auto capture = std::make_shared<engine::CaptureSink>();
    world.log().addSink(capture);
    world.step();
    EXPECT_EQ(take(), (Journal{"zone:enter:car", "car:enter:zone"}));
    ASSERT_EQ(capture->lines().size(), 1u);
    EXPECT_EQ(capture->lines()[0].level, engine::LogLevel::Error);
    EXPECT_TRUE(capture->contains("trigger entered: no target")) << capture->lines()[0].text;
}

TEST_F(PhysicsTest, BoxFootprintFollowsTheObjectsWorldYawAndScale) {
    SceneObject& wallObject = world.createObject("wall");
    auto& wall = wallObject.addComponent<BoxCollider>();
    wall.size = {4, 1, 1};  // 4 m along its own x axis
    SceneObject& probeObject = world.createObject("probe");
    auto& probe = probeObject.addComponent<SphereCollider>();
    probe.radius = 0.1f;

    struct Case {
        float yaw;
        float scaleX;
        Vec3 probeAt;
        bool overlap;
    };
    const Case cases[] = {
        {0, 1, {1.8f, 0, 0}, true},   {0, 1, {0, 0, 1.8f}, false},     {90, 1, {0, 0, 1.8f}, true},
        {90, 1, {1.8f, 0, 0}, false}, {45, 1, {1.2f, 0, -1.2f}, true}, {45, 1, {1.2f, 0, 1.2f}, false},
        {0, 2, {3.5f, 0, 0}, true},   {0, 2, {4.3f, 0, 0}, false},     {-90, 1, {0, 0, -1.8f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("yaw " + std::to_string(c.yaw) + " scale " + std::to_string(c.scaleX));
        wallObject.transform().setEulerAngles({0, c.yaw, 0});
        wallObject.transform().setLocalScale({c.scaleX, 1, 1});
        probeObject.transform().setPosition(c.probeAt);
        EXPECT_EQ(engine::Physics::overlaps(wall, probe), c.overlap);
    }
}

TEST_F(PhysicsTest, RotatedBoxesOverlapOnlyWhereTheirSidesDo) {
    SceneObject& a = world.createObject("a");
    a.addComponent<BoxCollider>().size = {2, 1, 2};
    SceneObject& b = world.createObject("b");
    auto& diamond = b.addComponent<BoxCollider>();
    diamond.size = {2, 1, 2};
    b.transform().setEulerAngles({0, 45, 0});
    // Their bounds overlap in both cases; only the first reaches across a's corner.
    b.transform().setPosition({1.6f, 0, 1.6f});
    EXPECT_TRUE(engine::Physics::overlaps(*a.getComponent<BoxCollider>(), diamond));
    b.transform().setPosition({1.8f, 0, 1.8f});
    EXPECT_FALSE(engine::Physics::overlaps(*a.getComponent<BoxCollider>(), diamond));
    // The centre offset is in local space, so it turns with the object.
    diamond.center = {0, 0, -1.2f};  // local -z points to world (-0.85, -0.85) at 45 degrees
    EXPECT_TRUE(engine::Physics::overlaps(*a.getComponent<BoxCollider>(), diamond));
}

TEST_F(PhysicsTest, TriggerContactsMatchBruteForceOnARandomTableOfShapes) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-30, 30), size(0.3f, 6), yaw(0, 360), unit(0, 1);
    std::vector<Collider*> colliders;
    std::set<std::pair<std::string, std::string>> heard;
    struct Listener : Component {
        explicit Listener(std::set<std::pair<std::string, std::string>>& heard) : heard(heard) {}
        void onTriggerEnter(Collider& other) override { heard.emplace(object().name(), other.object().name()); }
        std::set<std::pair<std::string, std::string>>& heard;
    };
    for (int i = 0; i < 150; ++i) {
        SceneObject& o = world.createObject("s" + std::to_string(i));
        o.transform().setPosition({pos(rng), 0, pos(rng)});
        o.transform().setEulerAngles({0, yaw(rng), 0});
        o.addComponent<Listener>(heard);
        o.addComponent<RigidBody>().isKinematic = true;
        Collider* c;
        if (unit(rng) < 0.5f) {
            auto& box = o.addComponent<BoxCollider>();
            box.size = {i % 25 == 0 ? 40.0f : size(rng), 1, size(rng)};
            c = &box;
        } else {
            auto& circle = o.addComponent<SphereCollider>();
            circle.radius = size(rng) / 2;
            c = &circle;
        }
        c->isTrigger = true;
        colliders.push_back(c);
    }
    world.step();

    std::set<std::pair<std::string, std::string>> expected;
    for (std::size_t i = 0; i < colliders.size(); ++i)
        for (std::size_t j = 0; j < colliders.size(); ++j)
            if (i != j && engine::Physics::overlaps(*colliders[i], *colliders[j]))
                expected.emplace(colliders[i]->object().name(), colliders[j]->object().name());
    ASSERT_GT(expected.size(), 100u);
    EXPECT_EQ(heard, expected);
    for (Collider* c : {colliders[0], colliders[1], colliders[2]}) {
        std::set<std::string> names;
        for (Collider* o : world.system<engine::Physics>().overlapping(*c)) names.insert(o->object().name());
        std::set<std::string> want;
        for (const auto& [self, other] : expected)
            if (self == c->object().name()) want.insert(other);
        EXPECT_EQ(names, want);
    }
}

TEST_F(PhysicsTest, PushOutMovesTheBodyOutOfStaticBoxesOnly) {
    // A static 2 x 2 box, 1 m high, at the origin, a trigger and a box on a rigid body next to it.
    world.createObject("wall").addComponent<BoxCollider>().size = {2, 1, 2};
    SceneObject& gate = world.createObject("gate");
    gate.transform().setPosition({0, 0, 5});
    auto& gateBox = gate.addComponent<BoxCollider>();
    gateBox.size = {2, 1, 2};
    gateBox.isTrigger = true;
    SceneObject& crate = world.createObject("crate");
    crate.transform().setPosition({0, 0, -5});
    crate.addComponent<RigidBody>();
    crate.addComponent<BoxCollider>().size = {2, 1, 2};

    // The car's collider sits on a child, 1 m ahead of the body.
    SceneObject& car = world.createObject("car");
    car.addComponent<RigidBody>();
    SceneObject& nose = world.createObject("nose", &car);
    nose.transform().setLocalPosition({0, 0, 1});
    auto& noseCircle = nose.addComponent<SphereCollider>();
    noseCircle.radius = 0.5f;
    car.transform().setPosition({10, 0, 0});

    struct Case {
        Vec3 body;
        bool pushed;
        Vec3 expected;
    };
    const Case cases[] = {
        {{1.2f, 0.2f, -1}, true, {1.5f, 0.2f, -1}},  // nose at (1.2, 0): out through the +x side
        {{0.3f, 0, -2.3f}, true, {0.3f, 0, -2.5f}},  // nose at (0.3, -1.3): out through -z
        {{0, 0, 0}, true, {0, 0, 0.5f}},             // nose at (0, 1): the nearest side is +z
        {{3, 0, 0}, false, {}},                      // clear of the wall
        {{0, 0, 4}, false, {}},                      // in the trigger gate: not an obstacle
        {{0, 0, -6}, false, {}},                     // on the crate with its rigid body: not static
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.body.x) + "," + std::to_string(c.body.z));
        const auto out = world.system<engine::Physics>().pushOut(noseCircle, c.body);
        ASSERT_EQ(out.has_value(), c.pushed);
        if (!out) continue;
        EXPECT_NEAR(out->x, c.expected.x, 1e-3);
        EXPECT_EQ(out->y, c.expected.y);
        EXPECT_NEAR(out->z, c.expected.z, 1e-3);
        // Put there, the nose touches nothing static any more.
        car.transform().setPosition(*out);
        EXPECT_FALSE(world.system<engine::Physics>().pushOut(noseCircle, *out).has_value());
    }
}

TEST_F(PhysicsTest, PushOutResolvesARotatedBoxAgainstAWallCorner) {
    // Two walls, taller than the car, meeting in an L; a rotated box pushed into the corner ends
    // clear of both.
    auto& south = world.createObject("south").addComponent<BoxCollider>();
    south.size = {10, 4, 1};
    auto& west = world.createObject("west").addComponent<BoxCollider>();
    west.size = {1, 4, 10};
    west.transform().setPosition({-4.5f, 0, 4.5f});
    SceneObject& car = world.createObject("car");
    car.transform().setEulerAngles({0, 30, 0});
    auto& carBox = car.addComponent<BoxCollider>();
    carBox.size = {1.8f, 1, 4};
    const auto out = world.system<engine::Physics>().pushOut(carBox, {-3.5f, 0, 1.5f});
    ASSERT_TRUE(out.has_value());
    car.transform().setPosition(*out);
    EXPECT_FALSE(engine::Physics::overlaps(carBox, south));
    EXPECT_FALSE(engine::Physics::overlaps(carBox, west));
    EXPECT_GT(out->x, -3.5f);
    EXPECT_GT(out->z, 1.5f);
}

TEST(PhysicsTypes, RegisteredFieldsIncludeTheSharedColliderFields) {
    engine::registerPhysicsTypes();
    const auto& registry = engine::TypeRegistry::global();
    const engine::TypeInfo* box = registry.find("BoxCollider");
    ASSERT_NE(box, nullptr);
    for (const char* f : {"isTrigger", "center", "size"}) EXPECT_NE(box->findField(f), nullptr) << f;
    const engine::TypeInfo* circle = registry.find("SphereCollider");
    ASSERT_NE(circle, nullptr);
    EXPECT_NE(circle->findField("radius"), nullptr);
    EXPECT_NE(circle->findField("isTrigger"), nullptr);
    const engine::TypeInfo* capsule = registry.find("CapsuleCollider");
    ASSERT_NE(capsule, nullptr);
    for (const char* f : {"isTrigger", "center", "radius", "height"}) EXPECT_NE(capsule->findField(f), nullptr) << f;
    const engine::TypeInfo* rb = registry.find("RigidBody");
    ASSERT_NE(rb, nullptr);
    for (const char* f : {"isKinematic", "useGravity", "velocity", "angularVelocity"})
        EXPECT_NE(rb->findField(f), nullptr) << f;

    // A base field written through the registry lands in the component.
    auto made = box->create();
    auto* boxCollider = dynamic_cast<BoxCollider*>(made.get());
    ASSERT_NE(boxCollider, nullptr);
    *static_cast<bool*>(box->findField("isTrigger")->address(box->self(made.get()))) = true;
    EXPECT_TRUE(boxCollider->isTrigger);
}

}  // namespace
