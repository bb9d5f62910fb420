// Road traffic: lanes, cars that keep their distance and stop for the player, and the system that
// keeps cars around the followed transform.
#include "engine/kits/traffic/traffic.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/physics.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"

namespace {

using namespace engine;

float flatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

RoadLane& makeLane(World& world, std::vector<Vec3> points, float speedLimit = 10, bool loop = false) {
    auto& lane = world.createObject("lane").addComponent<RoadLane>();
    lane.points = std::move(points);
    lane.speedLimit = speedLimit;
    lane.loop = loop;
    return lane;
}

// ---- lanes

TEST(RoadLaneTest, PositionsFollowDrivingOrderAndLoopsWrap) {
    World world;
    RoadLane& lane = makeLane(world, {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
    lane.object().transform().setPosition({0, 0, 5});
    EXPECT_FLOAT_EQ(lane.length(), 20);
    EXPECT_EQ(lane.positionAt(15), (Vec3{10, 0, 10}));
    EXPECT_EQ(lane.positionAt(99), (Vec3{10, 0, 15}));  // clamped to the end
    EXPECT_EQ(lane.directionAt(12), (Vec3{0, 0, 1}));

    lane.direction = -1;
    EXPECT_EQ(lane.positionAt(0), (Vec3{10, 0, 15}));
    EXPECT_EQ(lane.directionAt(12), (Vec3{-1, 0, 0}));

    lane.direction = 1;
    lane.loop = true;
    EXPECT_NEAR(lane.length(), 20 + std::sqrt(200.0f), 1e-4);
    EXPECT_NEAR(lane.wrap(lane.length() + 3), 3, 1e-4);
    const Vec3 wrapped = lane.positionAt(lane.length() + 5);
    EXPECT_NEAR(wrapped.x, 5, 1e-4);
    EXPECT_NEAR(wrapped.z, 5, 1e-4);
}

// ---- cars

class TrafficCarTest : public ::testing::Test {
protected:
    TrafficCar& carAt(RoadLane& lane, float distance, float speed = 0) {
        auto& car = world.createObject("car").addComponent<TrafficCar>();
        car.lane = &lane;
        car.distance = distance;
        car.speed = speed;
        return car;
    }
    World world;
};

TEST_F(TrafficCarTest, AcceleratesToLaneSpeedAndFacesTheLane) {
    RoadLane& lane = makeLane(world, {{0, 0, 0}, {0, 0, 1000}}, 12);
    TrafficCar& car = carAt(lane, 0);
    world.advanceSeconds(10);
    EXPECT_FLOAT_EQ(car.speed, 12);
    // 4 s reaching 12 m/s (24 m), then 6 s at speed (72 m); allow a frame of rounding.
    EXPECT_NEAR(car.distance, 96, 0.5);
    EXPECT_NEAR(car.transform().position().z, car.distance, 1e-3);
    EXPECT_NEAR(car.transform().forward().z, 1, 1e-4);
}

TEST_F(TrafficCarTest, KeepsItsGapBehindAStoppedCar) {
    RoadLane& lane = makeLane(world, {{0, 0, 0}, {1000, 0, 0}}, 15);
    TrafficCar& blocker = carAt(lane, 60);
    lane.speedLimit = 15;
    blocker.acceleration = 0;  // stays put
    TrafficCar& follower = carAt(lane, 0, 15);
    world.advanceSeconds(20);
    const float gap = blocker.distance - follower.distance - (blocker.length + follower.length) / 2;
    EXPECT_GE(gap, follower.minGap - 1e-3);
    EXPECT_LT(gap, follower.minGap + 0.5f);
    EXPECT_NEAR(follower.speed, 0, 1e-3);
    EXPECT_FLOAT_EQ(blocker.distance, 60);
}

TEST_F(TrafficCarTest, StopsForThePlayerInFrontOnlyInsideItsCorridor) {
    RoadLane& lane = makeLane(world, {{0, 0, 0}, {1000, 0, 0}}, 10);
    auto& system = world.createObject("traffic").addComponent<TrafficSystem>();
    system.maxCars = 0;
    SceneObject& player = world.createObject("player");
    player.transform().setPosition({40, 0, 0});
    system.setPlayer(player.ref());
    TrafficCar& car = carAt(lane, 0, 10);
    car.system = &system;
    world.advanceSeconds(15);
    EXPECT_NEAR(car.speed, 0, 1e-3);
    const float front = car.distance + car.length / 2;
    EXPECT_GE(40 - front, car.playerGap - 1e-3);
    EXPECT_LT(40 - front, car.playerGap + 0.5f);

    player.transform().setPosition({40, 0, 5});  // stepped onto the pavement
    world.advanceSeconds(3);
    EXPECT_GT(car.distance, 45);
}

TEST_F(TrafficCarTest, LeavesAtTheEndOfAnOpenLaneAndCirclesALoop) {
    RoadLane& open = makeLane(world, {{0, 0, 0}, {20, 0, 0}}, 10);
    TrafficCar& leaving = carAt(open, 15, 10);
    Handle<TrafficCar> leavingRef(&leaving);
    RoadLane& ring = makeLane(world, {{0, 0, 0}, {20, 0, 0}, {20, 0, 20}, {0, 0, 20}}, 10, true);
    TrafficCar& circling = carAt(ring, 75, 10);
    world.advanceSeconds(1);
    EXPECT_FALSE(leavingRef);
    EXPECT_TRUE(open.cars().empty());
    EXPECT_NEAR(circling.distance, 5, 0.2);
    EXPECT_NEAR(circling.transform().position().x, 5, 0.2);
}

// ---- the system

class TrafficSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerPhysicsTypes();
        registerTrafficTypes();
        player.transform().setPosition({0, 0, 0});
        system.holder = holder.ref();
        system.setPlayer(player.ref());
        system.maxCars = 6;
        system.spawnRadius = 100;
        system.minSpawnDistance = 30;
        system.despawnRadius = 150;
        system.lanes = {&makeLane(world, {{-400, 0, 0}, {400, 0, 0}}), &makeLane(world, {{0, 0, -400}, {0, 0, 400}})};
    }
    std::vector<Vec3> carPositions() const {
        std::vector<Vec3> out;
        for (TrafficCar* c : system.cars()) out.push_back(c->transform().position());
        return out;
    }
    World world;
    SceneObject& player = world.createObject("player");
    SceneObject& holder = world.createObject("TrafficHolder");
    TrafficSystem& system = world.createObject("TrafficSystem").addComponent<TrafficSystem>();
};

TEST_F(TrafficSystemTest, SpawnsOneCarPerFrameInTheRingAroundThePlayerUpToTheMaximum) {
    for (int frame = 1; frame <= 6; ++frame) {
        world.step();
        ASSERT_EQ(system.carCount(), frame);
        const Vec3 newest = system.cars().back()->transform().position();
        EXPECT_GE(flatDistance(newest, {}), 30);
        EXPECT_LE(flatDistance(newest, {}), 100);
    }
    world.advanceFrames(30);
    EXPECT_EQ(system.carCount(), 6);
    for (TrafficCar* c : system.cars()) {
        EXPECT_EQ(c->object().parent(), &holder);
        EXPECT_NE(c->object().getComponent<BoxCollider>(), nullptr);
        EXPECT_EQ(c->system.get(), &system);
    }
    const auto positions = carPositions();
    for (std::size_t i = 0; i < positions.size(); ++i)
        for (std::size_t j = i + 1; j < positions.size(); ++j)
            EXPECT_GE(flatDistance(positions[i], positions[j]), system.spawnClearance - 1);
}

TEST_F(TrafficSystemTest, RemovesCarsFarFromThePlayerAndRefillsAroundTheNewOne) {
    world.advanceFrames(6);
    std::vector<Handle<TrafficCar>> first;
    for (TrafficCar* c : system.cars()) first.emplace_back(c);

    SceneObject& car = world.createObject("car");
    car.transform().setPosition({0, 0, 380});
    system.setPlayer(car.ref());
    world.step();
    for (const auto& c : first) EXPECT_FALSE(c) << "a car far from the new player is still on the road";
    world.advanceFrames(6);
    EXPECT_EQ(system.carCount(), 6);
    for (const Vec3& p : carPositions()) EXPECT_LE(flatDistance(p, {0, 0, 380}), 150);
}

TEST_F(TrafficSystemTest, NothingIsGeneratedWhileItsObjectIsInactiveOrWithoutAPlayer) {
    system.object().setActive(false);
    world.advanceFrames(10);
    EXPECT_EQ(system.carCount(), 0);
    EXPECT_TRUE(holder.children().empty());

    system.object().setActive(true);
    system.setPlayer(ObjectRef());
    world.advanceFrames(10);
    EXPECT_TRUE(holder.children().empty());

    system.setPlayer(player.ref());
    world.advanceFrames(3);
    EXPECT_EQ(system.carCount(), 3);
}

TEST_F(TrafficSystemTest, CopiesTheCarTemplateUnderTheHolder) {
    SceneObject& tmpl = world.createObject("Taxi");
    tmpl.setActive(false);
    world.createObject("Roof", &tmpl);
    tmpl.addComponent<TrafficCar>().length = 6;
    system.carTemplates = {tmpl.ref()};
    world.advanceFrames(2);
    ASSERT_EQ(system.carCount(), 2);
    for (TrafficCar* c : system.cars()) {
        EXPECT_EQ(c->object().name(), "Taxi");
        EXPECT_TRUE(c->object().activeSelf());
        EXPECT_NE(c->object().findChild("Roof"), nullptr);
        EXPECT_FLOAT_EQ(c->length, 6);
        EXPECT_NE(&c->object(), &tmpl);
    }
    EXPECT_FALSE(tmpl.activeSelf());
}

TEST_F(TrafficSystemTest, ABoundFollowCallAndATypeMadeByNameWork) {
    SceneObject& car = world.createObject("car");
    const TypeInfo* type = TypeRegistry::global().find("TrafficSystem");
    ASSERT_NE(type, nullptr);
    type->findOperation("setPlayer")->call(system, Value(car.ref()));
    EXPECT_EQ(system.player.get(), &car);

    auto made = TypeRegistry::global().find("TrafficCar")->create();
    EXPECT_NE(dynamic_cast<TrafficCar*>(made.get()), nullptr);
}

TEST_F(TrafficSystemTest, ACarSpawnedCloseBehindAnotherStartsSlowEnoughToStop) {
    RoadLane& lane = *system.lanes.front();  // along x; spawn spots every 10 m from x = -400
    system.lanes = {&lane};
    system.minSpawnDistance = 0;
    system.spawnRadius = 21;  // from (-10, 0, 20) only the spot at x = -10 is this close
    player.transform().setPosition({-10, 0, 20});
    auto& blocker = world.createObject("stopped car").addComponent<TrafficCar>();
    blocker.lane = &lane;
    blocker.distance = 399;  // x = -1, 9 m ahead of the spot
    blocker.acceleration = 0;
    system.maxCars = 0;
    world.step();  // the stopped car takes its place on the lane
    system.maxCars = 1;
    world.step();
    ASSERT_EQ(system.carCount(), 1);
    TrafficCar& spawned = *system.cars().front();
    EXPECT_FLOAT_EQ(spawned.transform().position().x, -10);
    // 9 m between centres less a car length leaves 2 m before the gap to keep: sqrt(2 * 8 * 2).
    EXPECT_NEAR(spawned.speed, std::sqrt(32.0f), 0.3f);
}

std::vector<Vec3> spawnedWith(int seed) {
    World world;
    registerTrafficTypes();
    SceneObject& player = world.createObject("player");
    auto& system = world.createObject("TrafficSystem").addComponent<TrafficSystem>();
    system.seed = seed;
    system.setPlayer(player.ref());
    system.lanes = {&makeLane(world, {{-200, 0, 3}, {200, 0, 3}})};
    world.advanceFrames(8);
    std::vector<Vec3> out;
    for (TrafficCar* c : system.cars()) out.push_back(c->transform().position());
    return out;
}

TEST(TrafficSeedTest, TheSameSeedSpawnsTheSameCarsAndAnotherSeedOthers) {
    const auto a = spawnedWith(7);
    EXPECT_EQ(a.size(), 8u);
    EXPECT_EQ(a, spawnedWith(7));
    EXPECT_NE(a, spawnedWith(8));
}

}  // namespace
