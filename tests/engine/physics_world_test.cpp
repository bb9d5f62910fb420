// The dynamics world: gravity and collisions with static meshes, freeze axes, layers, ray and sphere
// queries, the same result on every run, and bad physics values in scene files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/collision_layers.hpp"
#include "engine/physics/physics.hpp"
#include "engine/runtime/world.hpp"
#include "engine/scene/scene_loader.hpp"
#include "temp_dir.hpp"

namespace {

using engine::BoxCollider;
using engine::Collider;
using engine::MeshCollider;
using engine::Physics;
using engine::RigidBody;
using engine::SceneObject;
using engine::SphereCollider;
using engine::Vec3;
using engine::World;

// A flat 40 x 40 m square of two triangles at height 0: the road.
MeshCollider& ground(World& world, int layer = 0) {
    SceneObject& o = world.createObject("ground");
    o.setLayer(layer);
    auto& mesh = o.addComponent<MeshCollider>();
    mesh.vertices = {{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}};
    mesh.triangles = {0, 2, 1, 0, 3, 2};
    return mesh;
}

RigidBody& ball(World& world, const std::string& name, Vec3 at, int layer = 0) {
    SceneObject& o = world.createObject(name);
    o.setLayer(layer);
    o.transform().setPosition(at);
    o.addComponent<SphereCollider>().radius = 0.5f;
    return o.addComponent<RigidBody>();
}

RigidBody& crate(World& world, const std::string& name, Vec3 at, Vec3 eulerDegrees = {}) {
    SceneObject& o = world.createObject(name);
    o.transform().setPosition(at);
    o.transform().setEulerAngles(eulerDegrees);
    o.addComponent<BoxCollider>().size = {1, 1, 1};
    return o.addComponent<RigidBody>();
}

TEST(PhysicsWorldTest, DynamicBodiesFallAndComeToRestOnAStaticMesh) {
    World world;
    ground(world);
    RigidBody& b = ball(world, "ball", {0, 3, 0});
    RigidBody& c = crate(world, "crate", {3, 2, 0});
    world.advanceSeconds(0.3);
    // Free fall for the first 0.3 s: 3 - g t^2 / 2, to within a step's worth.
    EXPECT_NEAR(b.transform().position().y, 3 - 9.81 * 0.09 / 2, 0.05);
    EXPECT_LT(b.velocity.y, -2.5f);
    world.advanceSeconds(3);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f);  // its radius above the road
    EXPECT_NEAR(c.transform().position().y, 0.5f, 0.02f);  // half its height
    EXPECT_NEAR(b.velocity.length(), 0, 0.05f);
}

TEST(PhysicsWorldTest, TimeScaleZeroHoldsEveryBody) {
    World world;
    ground(world);
    RigidBody& b = ball(world, "ball", {0, 3, 0});
    world.advanceSeconds(0.2);
    const Vec3 held = b.transform().position();
    world.setTimeScale(0);
    world.advanceFrames(30);
    EXPECT_EQ(b.transform().position(), held);
    world.setTimeScale(1);
    world.step();
    EXPECT_LT(b.transform().position().y, held.y);
}

TEST(PhysicsWorldTest, FrozenAxesNeitherMoveNorTurn) {
    World world;
    RigidBody& b = crate(world, "crate", {0, 5, 0});
    b.freezePosition.y = true;
    b.freezeRotation = {true, false, true};
    b.velocity = {1, 0, 0};
    b.angularVelocity = {90, 90, 90};
    world.advanceSeconds(1);
    EXPECT_NEAR(b.transform().position().x, 1, 1e-3);
    EXPECT_FLOAT_EQ(b.transform().position().y, 5);  // no fall
    const Vec3 up = b.transform().up();
    EXPECT_NEAR(up.y, 1, 1e-4);                    // turned about y only
    EXPECT_GT(b.transform().eulerAngles().y, 40);  // but it did turn about y
}

TEST(PhysicsWorldTest, DragSlowsABodyDown) {
    World world;
    RigidBody& slow = ball(world, "slow", {0, 0, 0});
    RigidBody& free = ball(world, "free", {0, 0, 10});
    for (RigidBody* b : {&slow, &free}) {
        b->useGravity = false;
        b->velocity = {4, 0, 0};
    }
    slow.drag = 0.5f;  // loses half its speed per second
    world.advanceSeconds(1);
    EXPECT_NEAR(slow.velocity.x, 2, 0.05f);
    EXPECT_FLOAT_EQ(free.velocity.x, 4);
}

TEST(PhysicsWorldTest, LayersThatDoNotMeetPassThroughEachOther) {
    World world;
    ground(world, 2);
    RigidBody& onOne = ball(world, "one", {0, 2, 0}, 1);
    RigidBody& onZero = ball(world, "zero", {5, 2, 0}, 0);
    world.system<Physics>().setLayersCollide(1, 2, false);
    EXPECT_FALSE(world.system<Physics>().layersCollide(2, 1));
    world.advanceSeconds(2);
    EXPECT_LT(onOne.transform().position().y, -5);  // fell through the road
    EXPECT_NEAR(onZero.transform().position().y, 0.5f, 0.02f);
}

// A kinematic body moved by its transform pushes the dynamic bodies in its way and is not pushed back.
TEST(PhysicsWorldTest, AKinematicBodyMovedByItsTransformPushesADynamicOne) {
    World world;
    ground(world);
    SceneObject& pusher = world.createObject("pusher");
    pusher.transform().setPosition({-3, 0.75f, 0});
    pusher.addComponent<BoxCollider>().size = {1, 1.5f, 3};
    pusher.addComponent<RigidBody>().isKinematic = true;
    RigidBody& box = crate(world, "crate", {0, 0.5f, 0});
    box.mass = 50;
    world.advanceSeconds(0.5);   // the crate settles on the road
    constexpr float kSpeed = 3;  // metres per second
    for (int frame = 0; frame < 120; ++frame) {
        pusher.transform().translate({kSpeed / 60, 0, 0});
        world.step();
        // Never inside the pusher: the crate's near face stays at or ahead of the pusher's front.
        ASSERT_GT(box.transform().position().x - 0.5f, pusher.transform().position().x + 0.5f - 0.05f)
            << "frame " << frame;
    }
    EXPECT_NEAR(pusher.transform().position().x, -3 + 2 * kSpeed, 1e-3f);  // not held back
    EXPECT_GT(box.transform().position().x, 2.5f);                         // carried 2.5 m and more
    EXPECT_NEAR(box.transform().position().z, 0, 0.2f);
    EXPECT_GT(box.velocity.x, kSpeed * 0.8f);
}

// A mesh made by code with an index past its vertices is not built: enabling it is one logged
// scene-data error naming the object and the index, and the mesh stays out of the world.
TEST(PhysicsWorldTest, AMeshMadeByCodeWithABadIndexIsAnErrorNamingItsObject) {
    World world;
    auto capture = std::make_shared<engine::CaptureSink>();
    world.log().addSink(capture);
    SceneObject& o = world.createObject("kerb");
    auto& mesh = o.addComponent<MeshCollider>();
    mesh.setEnabled(false);
    mesh.vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}};
    mesh.triangles = {0, 2, 7};
    mesh.setEnabled(true);
    ASSERT_EQ(capture->lines().size(), 1u);
    EXPECT_EQ(capture->lines()[0].level, engine::LogLevel::Error);
    EXPECT_TRUE(
        capture->contains("the MeshCollider of kerb: triangles[2]: expected a vertex index from 0 to 2, found 7"))
        << capture->lines()[0].text;
    EXPECT_FALSE(world.system<Physics>().raycast({1, 1, -1}, {0, -1, 0}, 5).has_value());
}

TEST(PhysicsWorldTest, CollisionLayersSetTheMatrixWhileEnabled) {
    World world;
    ground(world, 2);
    RigidBody& car = ball(world, "car", {0, 2, 0}, 1);
    SceneObject& settings = world.createObject("settings");
    auto& layers = settings.addComponent<engine::CollisionLayers>();
    layers.setEnabled(false);
    layers.names = {"Default", "Car", "Road"};
    layers.ignore = {{"Car", "Road"}};
    layers.setEnabled(true);
    Physics& physics = world.system<Physics>();
    EXPECT_EQ(layers.layer("Road"), 2);
    EXPECT_EQ(layers.layer("Sky"), -1);
    EXPECT_FALSE(physics.layersCollide(1, 2));
    EXPECT_FALSE(physics.layersCollide(2, 1));
    EXPECT_TRUE(physics.layersCollide(0, 2));
    // The road is not there for the car's layer: not for a ray on it, and not for the fall.
    EXPECT_FALSE(physics.raycast({0, 1, 0}, {0, -1, 0}, 5, physics.layerMask(1)).has_value());
    world.advanceSeconds(1);
    EXPECT_LT(car.transform().position().y, -1);
    layers.setEnabled(false);
    EXPECT_TRUE(physics.layersCollide(1, 2));
    EXPECT_TRUE(physics.raycast({0, 1, 0}, {0, -1, 0}, 5, physics.layerMask(1)).has_value());
}

TEST(PhysicsWorldTest, RaysAndSweptSpheresFindTheNearestSolidColliderOnTheGivenLayers) {
    World world;
    ground(world);
    auto wall = [&](const char* name, float x, int layer, bool trigger) {
        SceneObject& o = world.createObject(name);
        o.setLayer(layer);
        o.transform().setPosition({x, 1, 0});
        auto& box = o.addComponent<BoxCollider>();
        box.size = {1, 2, 4};
        box.isTrigger = trigger;
    };
    wall("gate", 3, 0, true);  // a trigger: never hit
    wall("near", 6, 1, false);
    wall("far", 10, 0, false);
    Physics& physics = world.system<Physics>();

    struct Case {
        const char* name;
        bool sphere;
        Vec3 origin, direction;
        float maxDistance;
        engine::LayerMask layers;
        const char* hit;  // nullptr: nothing
        float distance;
    };
    const Case cases[] = {
        {"ray along +x", false, {0, 1, 0}, {1, 0, 0}, 50, engine::kAllLayers, "near", 5.5f},
        {"ray skipping layer 1", false, {0, 1, 0}, {1, 0, 0}, 50, ~(1u << 1), "far", 9.5f},
        {"ray too short", false, {0, 1, 0}, {1, 0, 0}, 5, engine::kAllLayers, nullptr, 0},
        {"ray down to the road", false, {1, 5, 1}, {0, -1, 0}, 50, engine::kAllLayers, "ground", 5},
        {"ball along +x", true, {0, 1, 0}, {1, 0, 0}, 50, engine::kAllLayers, "near", 5},
        {"ball passing over the walls", true, {0, 3, 0}, {1, 0, 0}, 50, engine::kAllLayers, nullptr, 0},
        {"ball grazing the top", true, {0, 2.4f, 0}, {1, 0, 0}, 50, engine::kAllLayers, "near", 5.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = c.sphere ? physics.sphereCast(c.origin, 0.5f, c.direction, c.maxDistance, c.layers)
                                  : physics.raycast(c.origin, c.direction, c.maxDistance, c.layers);
        ASSERT_EQ(hit.has_value(), c.hit != nullptr);
        if (!hit) continue;
        EXPECT_EQ(hit->collider->object().name(), c.hit);
        EXPECT_NEAR(hit->distance, c.distance, 0.1f);
    }
    const auto down = physics.raycast({1, 5, 1}, {0, -1, 0}, 50);
    ASSERT_TRUE(down.has_value());
    EXPECT_NEAR(down->normal.y, 1, 1e-4);
    EXPECT_NEAR(down->point.y, 0, 1e-4);
}

// The queries between two steps see every collider where the game has just put it, whatever kind
// of object it is and however often the world was asked since the last step.
TEST(PhysicsWorldTest, QueriesSeeTransformsMovedSinceTheLastQuery) {
    struct Case {
        const char* name;
        bool body, kinematic;
    };
    for (const Case c :
         {Case{"static box", false, false}, Case{"kinematic body", true, true}, Case{"dynamic body", true, false}}) {
        SCOPED_TRACE(c.name);
        World world;
        SceneObject& o = world.createObject("box");
        o.transform().setPosition({0, 0, 10});
        o.addComponent<BoxCollider>().size = {2, 2, 2};
        if (c.body) {
            auto& body = o.addComponent<RigidBody>();
            body.isKinematic = c.kinematic;
            body.useGravity = false;
        }
        world.step();
        Physics& physics = world.system<Physics>();
        for (int round = 0; round < 3; ++round) {
            const auto before = physics.raycast({0, 0, 0}, {0, 0, 1}, 50);
            ASSERT_TRUE(before.has_value());
            EXPECT_NEAR(before->distance, 9, 1e-3f);
            // Far off to the side and back in one frame, with no step between.
            o.transform().setPosition({100, 0, 10});
            EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}, 50).has_value());
            const auto there = physics.raycast({100, 0, 0}, {0, 0, 1}, 50);
            ASSERT_TRUE(there.has_value());
            EXPECT_NEAR(there->distance, 9, 1e-3f);
            o.transform().setPosition({0, 0, 20});
            const auto back = physics.sphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 50);
            ASSERT_TRUE(back.has_value());
            EXPECT_NEAR(back->distance, 18.5f, 1e-2f);
            o.transform().setPosition({0, 0, 10});
        }
        // A new size is a new shape, seen as soon as a move is.
        o.getComponent<BoxCollider>()->size = {2, 2, 6};
        const auto longer = physics.raycast({0, 0, 0}, {0, 0, 1}, 50);
        ASSERT_TRUE(longer.has_value());
        EXPECT_NEAR(longer->distance, 7, 1e-3f);
    }
}

// A query batch looks for what moved once, when it opens; queries after it see the moves again.
TEST(PhysicsWorldTest, AQueryBatchSeesTheWorldAsItWasWhenItOpened) {
    World world;
    SceneObject& o = world.createObject("box");
    o.transform().setPosition({0, 0, 10});
    o.addComponent<BoxCollider>().size = {2, 2, 2};
    world.step();
    Physics& physics = world.system<Physics>();
    {
        const Physics::QueryBatch batch(physics);
        o.transform().setPosition({0, 0, 20});
        const auto inside = physics.raycast({0, 0, 0}, {0, 0, 1}, 50);
        ASSERT_TRUE(inside.has_value());
        EXPECT_NEAR(inside->distance, 9, 1e-3f);
    }
    const auto after = physics.raycast({0, 0, 0}, {0, 0, 1}, 50);
    ASSERT_TRUE(after.has_value());
    EXPECT_NEAR(after->distance, 19, 1e-3f);
}

// A ray meets a box as large as a long road wherever it comes down on it, even far from the box's
// centre (the approximate ray test the physics library uses by default loses its way on such boxes).
TEST(PhysicsWorldTest, RaysFindLargeBoxesEverywhereOnThem) {
    World world;
    SceneObject& road = world.createObject("road");
    road.transform().setPosition({0, -0.5f, 0});
    road.addComponent<BoxCollider>().size = {400, 1, 4000};
    Physics& physics = world.system<Physics>();
    int missed = 0, wrong = 0;
    for (float x = -190; x <= 190; x += 38)
        for (float z = -1990; z <= 1990; z += 199) {
            const auto hit = physics.raycast({x, 2, z}, {0.3f, -1, 0.1f}, 10);
            if (!hit) {
                ++missed;
                continue;
            }
            if (std::abs(hit->point.y) > 1e-3f || hit->normal.y < 0.999f) ++wrong;
        }
    EXPECT_EQ(missed, 0);
    EXPECT_EQ(wrong, 0);
}

// A heap of crates and balls dropped, turned, onto the road and into each other.
std::uint64_t runPileUp() {
    World world;
    ground(world);
    std::vector<RigidBody*> bodies;
    for (int i = 0; i < 12; ++i) {
        const float x = static_cast<float>(i % 4) * 0.7f - 1, z = static_cast<float>(i / 4) * 0.6f - 0.6f;
        bodies.push_back(
            i % 2 ? &ball(world, "b" + std::to_string(i), {x, 1.0f + 0.9f * i, z})
                  : &crate(world, "c" + std::to_string(i), {x, 1.0f + 0.9f * i, z}, {10.0f * i, 7.0f * i, 0}));
    }
    bodies[0]->velocity = {3, 0, 1};
    world.advanceSeconds(4);
    // FNV-1a over the bits of every final position and rotation.
    std::uint64_t hash = 1469598103934665603ull;
    const auto mix = [&](float f) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        for (int i = 0; i < 4; ++i) hash = (hash ^ ((bits >> (8 * i)) & 0xff)) * 1099511628211ull;
    };
    for (RigidBody* b : bodies) {
        const Vec3 p = b->transform().position();
        const engine::Quat q = b->transform().rotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w}) mix(f);
        EXPECT_GT(p.y, 0.2f);  // on the road or on each other, not through it
        EXPECT_LT(p.y, 4.0f);  // and fallen
    }
    return hash;
}

TEST(PhysicsWorldTest, TheSamePileUpEndsTheSameInEveryWorld) {
    const std::uint64_t first = runPileUp();
    EXPECT_EQ(runPileUp(), first);
    EXPECT_EQ(runPileUp(), first);
}

TEST(PhysicsWorldTest, BadPhysicsValuesInASceneAreReportedWithTheirPlace) {
    engine::registerPhysicsTypes();
    struct Case {
        const char* component;
        const char* problem;
    };
    const Case cases[] = {
        {R"({"type": "RigidBody", "fields": {"mass": 0}})", "fields.mass: expected a float from 0.001 to 1e+06"},
        {R"({"type": "RigidBody", "fields": {"drag": 2}})", "fields.drag: expected a float from 0 to 1"},
        {R"({"type": "BoxCollider", "fields": {"size": [1, -2, 1]}})",
         "fields.size: expected a vector3 with parts from 0 to 10000"},
        {R"({"type": "SphereCollider", "fields": {"radius": 1e9}})", "fields.radius: expected a float from 0 to 10000"},
        {R"({"type": "CapsuleCollider", "fields": {"height": -1}})", "fields.height: expected a float from 0 to 10000"},
        {R"({"type": "MeshCollider", "fields": {"vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "triangles": [0, 2, 3]}})",
         "fields.triangles[2]: expected a vertex index from 0 to 2, found 3"},
        {R"({"type": "MeshCollider", "fields": {"vertices": [[0, 0, 0], [1, 0, 0], [0, 0, 1]], "triangles": [0, 2]}})",
         "fields.triangles: expected three vertex indices per triangle (a multiple of 3), found 2 indices"},
        {R"({"type": "CollisionLayers", "fields": {"names": ["Default", "Car"], "ignore": [{"a": "Car", "b": "Cars"}]}})",
         "fields.ignore[0].b: expected the name of a layer in names (Default, Car), found \"Cars\""},
        {R"({"type": "CollisionLayers", "fields": {"names": ["Default", "Car", "Car"]}})",
         "fields.names[2]: expected a layer name not used before, found \"Car\""},
    };
    engine::testing::TempDir dir;
    World world;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        const auto path = dir.path() / "scene.json";
        engine::testing::writeFile(path,
                                   std::string(R"({"objects": [{"name": "A", "components": [)") + c.component + "]}]}");
        const std::vector<std::string> lines = engine::checkSceneFile(path, world.assets());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(path.string() + ": $.objects[0].components[0]." + c.problem), std::string::npos)
            << lines[0];
    }
}

}  // namespace
