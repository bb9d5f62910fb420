// Road traffic: lanes, cars that keep their distance and stop for the player, and the system that
// keeps cars around the followed transform.
#include "engine/kits/traffic/traffic.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include "engine/physics/physics.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"

namespace {

using namespace engine;

// Distance in the x-z plane; height is ignored.
float flatDistance(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Points are in the lane object's local space. The world owns the lane, so the returned reference
// is good only while that world and object exist.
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
    // The 5 m shift along z appears in each expected position below, because the points are mapped
    // through the object's transform.
    lane.object().transform().setPosition({0, 0, 5});
    EXPECT_FLOAT_EQ(lane.length(), 20);
    // 15 m is the whole 10 m first leg plus 5 m of the second: local (10, 0, 5), world (10, 0,
    // 10).
    EXPECT_EQ(lane.positionAt(15), (Vec3{10, 0, 10}));
    EXPECT_EQ(lane.positionAt(99), (Vec3{10, 0, 15}));  // clamped to the end
    EXPECT_EQ(lane.directionAt(12), (Vec3{0, 0, 1}));

    // Driving order is reversed, so distance 0 is the last point. At 12 m the car has done the 10
    // m leg back and is 2 m into the first leg, heading towards -x.
    lane.direction = -1;
    EXPECT_EQ(lane.positionAt(0), (Vec3{10, 0, 15}));
    EXPECT_EQ(lane.directionAt(12), (Vec3{-1, 0, 0}));

    lane.direction = 1;
    lane.loop = true;
    // A loop adds the edge from the last point back to the first, sqrt(10 * 10 + 10 * 10), about
    // 14.14 m.
    EXPECT_NEAR(lane.length(), 20 + std::sqrt(200.0f), 1e-4);
    EXPECT_NEAR(lane.wrap(lane.length() + 3), 3, 1e-4);
    // One full round is taken off, leaving 5 m along the first leg: x = 5, with z = 5 from the
    // object's position.
    const Vec3 wrapped = lane.positionAt(lane.length() + 5);
    EXPECT_NEAR(wrapped.x, 5, 1e-4);
    EXPECT_NEAR(wrapped.z, 5, 1e-4);
}

// The lane keeps its world shape between calls; every edit of what the shape is made from must show
// at the next call, as a fresh mapping of the points through the transform would.
TEST(RoadLaneTest, TheShapeFollowsEditsOfThePointsAndMovesOfTheObjectAndItsParent) {
    struct Case {
        const char* edit;
        std::function<void(RoadLane&, SceneObject& parent)> apply;
    };
    const Case cases[] = {
        {"point moved",
         [](RoadLane& l, SceneObject&) {
             l.points[1] = {20, 0, 0};
         }},
        {"point added",
         [](RoadLane& l, SceneObject&) {
             l.points.push_back({10, 0, 10});
         }},
        {"direction flipped", [](RoadLane& l, SceneObject&) { l.direction = -1; }},
        {"made a loop",
         [](RoadLane& l, SceneObject&) {
             // The third point gives the loop a real closing edge: 10 + 10 + 14.14 m.
             l.points.push_back({10, 0, 10}), l.loop = true;
         }},
        {"object moved",
         [](RoadLane& l, SceneObject&) {
             l.transform().setLocalPosition({0, 0, 5});
         }},
        {"object turned",
         [](RoadLane& l, SceneObject&) {
             l.transform().setLocalEulerAngles({0, 90, 0});
         }},
        {"object scaled",
         [](RoadLane& l, SceneObject&) {
             l.transform().setLocalScale({2, 1, 2});
         }},
        {"parent moved",
         [](RoadLane&, SceneObject& p) {
             // Here and in the next two cases the lane's own transform is untouched, so the change
             // has to be noticed through its parent.
             p.transform().setPosition({3, 0, -4});
         }},
        {"parent turned",
         [](RoadLane&, SceneObject& p) {
             p.transform().setLocalEulerAngles({0, 45, 0});
         }},
        {"parent scaled",
         [](RoadLane&, SceneObject& p) {
             p.transform().setLocalScale({3, 3, 3});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        World world;
        SceneObject& roads = world.createObject("Roads");
        auto& lane = world.createObject("lane", &roads).addComponent<RoadLane>();
        lane.points = {{0, 0, 0}, {10, 0, 0}};
        // This call makes the lane work out its shape before the edit; without it a stale shape
        // could not show up. The vector is a copy, so it keeps the old points for the comparison
        // below.
        const std::vector<Vec3> before = lane.drivingPoints();
        EXPECT_FLOAT_EQ(lane.length(), 10);
        c.apply(lane, roads);

        // The expected shape is built from scratch: points through the current transform, reversed
        // for a negative direction, and the closing edge added to the length for a loop.
        std::vector<Vec3> expected;
        for (const Vec3& p : lane.points) expected.push_back(lane.transform().transformPoint(p));
        if (lane.direction < 0) std::reverse(expected.begin(), expected.end());
        float expectedLength = 0;
        for (std::size_t i = 0; i + 1 < expected.size(); ++i) expectedLength += distance(expected[i], expected[i + 1]);
        if (lane.loop) expectedLength += distance(expected.back(), expected.front());

        // Makes sure the edit changed the shape at all; otherwise the next check would pass on
        // stale points too.
        EXPECT_NE(lane.drivingPoints(), before);
        EXPECT_EQ(lane.drivingPoints(), expected);
        EXPECT_NEAR(lane.length(), expectedLength, 1e-4);
        EXPECT_EQ(lane.positionAt(0), expected.front());
    }
}

// ---- cars

class TrafficCarTest : public ::testing::Test {
protected:
    // distance is the car's centre measured along the lane. The tests run a frame before they ask
    // the lane about cars made here, so that the cars have joined its order.
    TrafficCar& carAt(RoadLane& lane, float distance, float speed = 0) {
        auto& car = world.createObject("car").addComponent<TrafficCar>();
        car.lane = &lane;
        car.distance = distance;
        car.speed = speed;
        return car;
    }
    World world;
};

std::vector<float> distancesOf(const std::vector<TrafficCar*>& cars) {
    std::vector<float> out;
    for (const TrafficCar* c : cars) out.push_back(c->distance);
    return out;
}

// Follows five cars through the lane's sorted list. Indices in cars stay fixed while the order on
// the lane changes, so the expectations name cars by index and places by distance.
TEST_F(TrafficCarTest, ALaneKeepsItsCarsInOrderAsTheyComeGoAndAreMoved) {
    RoadLane& lane = makeLane(world, {{0, 0, 0}, {1000, 0, 0}}, 10);
    RoadLane& other = makeLane(world, {{0, 0, 50}, {1000, 0, 50}}, 10);
    std::vector<TrafficCar*> cars;
    // Added out of order: index 0 is at 300, 1 at 100, 2 at 500, 3 at 200 and 4 at 400.
    for (const float d : {300.0f, 100.0f, 500.0f, 200.0f, 400.0f}) {
        cars.push_back(&carAt(lane, d));
        cars.back()->acceleration = 0;  // they stay where they are put
    }
    world.step();
    EXPECT_EQ(distancesOf(lane.cars()), (std::vector<float>{100, 200, 300, 400, 500}));
    EXPECT_EQ(lane.carAhead(*cars[1]), cars[3]);  // 100 -> 200
    EXPECT_EQ(lane.carAhead(*cars[2]), nullptr);  // the front car of an open lane

    // The car jumps from last to second from the front, past three others, so one frame must be
    // able to move it more than one place.
    cars[1]->distance = 450;  // put ahead from outside
    world.step();
    EXPECT_EQ(distancesOf(lane.cars()), (std::vector<float>{200, 300, 400, 450, 500}));
    EXPECT_EQ(lane.carAhead(*cars[4]), cars[1]);  // 400 -> 450

    cars[0]->lane = &other;  // changes lanes
    // The car at 500 goes as well as the one at 300, which leaves 200, 400 and 450; cars[1] at 450
    // is now in front and has nothing ahead.
    world.destroy(cars[2]->object());
    world.step();
    EXPECT_EQ(distancesOf(lane.cars()), (std::vector<float>{200, 400, 450}));
    EXPECT_EQ(other.cars(), std::vector<TrafficCar*>{cars[0]});
    EXPECT_EQ(lane.carAhead(*cars[1]), nullptr);

    // No frame is run before the checks, so switching a car off must take it out of the order at
    // once.
    cars[4]->setEnabled(false);  // a switched-off car is off the road
    EXPECT_EQ(distancesOf(lane.cars()), (std::vector<float>{200, 450}));
    EXPECT_EQ(lane.carAhead(*cars[3]), cars[1]);
}

TEST_F(TrafficCarTest, OnALoopTheCarAheadIsFoundAcrossTheStartAndStaysSoAsCarsWrap) {
    // The fourth side, from (0, 0, 20) to the origin, is the loop's closing edge and counts
    // towards the 80 m.
    RoadLane& ring = makeLane(world, {{0, 0, 0}, {20, 0, 0}, {20, 0, 20}, {0, 0, 20}}, 10, true);  // 80 m
    TrafficCar& back = carAt(ring, 60);
    TrafficCar& front = carAt(ring, 75);
    TrafficCar& level = carAt(ring, 75);  // side by side with `front`: neither is ahead of the other
    for (TrafficCar* parked : {&back, &front, &level}) parked->acceleration = 0;
    world.step();
    EXPECT_EQ(ring.carAhead(front), &back);  // round the start
    // From 75 the search passes the start and reaches 60 after 65 m; the car beside it at distance
    // 0 is skipped.
    EXPECT_EQ(ring.carAhead(level), &back);
    // Two cars share the distance 75 and their order is not fixed, so either one is a right
    // answer.
    const TrafficCar* aheadOfBack = ring.carAhead(back);
    EXPECT_TRUE(aheadOfBack == &front || aheadOfBack == &level);

    world.destroy(level.object());
    // Acceleration is still 0, so both keep the 10 m/s they are given, which is also the lane's
    // limit.
    for (TrafficCar* driving : {&back, &front}) driving->speed = 10;
    // In 4 s each car drives 40 m. The front one goes from 75 past 80 to 35 in the first second,
    // and the back one from 60 to 20, crossing the start at about 2 s.
    for (int second = 0; second < 4; ++second) {  // each car passes the start
        world.advanceSeconds(1);
        SCOPED_TRACE(second);
        EXPECT_EQ(ring.carAhead(front), &back);
        EXPECT_EQ(ring.carAhead(back), &front);
        const std::vector<float> order = distancesOf(ring.cars());
        EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
        // wrap handles the moments when just one of them has crossed: after 1 s they are at 5 and
        // 70, and wrap(-65) is 15.
        EXPECT_NEAR(ring.wrap(front.distance - back.distance), 15, 0.01);  // free road: neither brakes
    }
    EXPECT_LT(back.distance, 60);  // it wrapped
}

TEST_F(TrafficCarTest, AcceleratesToLaneSpeedAndFacesTheLane) {
    RoadLane& lane = makeLane(world, {{0, 0, 0}, {0, 0, 1000}}, 12);
    TrafficCar& car = carAt(lane, 0);
    world.advanceSeconds(10);
    EXPECT_FLOAT_EQ(car.speed, 12);
    // 4 s reaching 12 m/s (24 m), then 6 s at speed (72 m); allow a frame of rounding.
    EXPECT_NEAR(car.distance, 96, 0.5);
    // The lane starts at the origin and runs along z, so the z position equals the distance
    // driven.
    EXPECT_NEAR(car.transform().position().z, car.distance, 1e-3);
    EXPECT_NEAR(car.transform().forward().z, 1, 1e-4);
}

TEST_F(TrafficCarTest, IsAKinematicBodyThatStopsADynamicBodyDrivenIntoIt) {
    // A car standing on its lane across the way of a 1.2 t box sliding at 15 m/s, no gravity.
    RoadLane& lane = makeLane(world, {{-50, 0, 0}, {50, 0, 0}});
    // 50 m along a lane that starts at x = -50 puts the car at the origin, in the box's way.
    TrafficCar& car = carAt(lane, 50);
    car.acceleration = 0;
    car.object().addComponent<RigidBody>();
    // The car faces along x, so its 2 m width lies along world z and its length along x.
    car.object().addComponent<BoxCollider>().size = {2, 1.5f, car.length};  // across z: faces at z = +-1
    SceneObject& rammer = world.createObject("rammer");
    // The box is 4 m long, so its nose starts at z = -8, 7 m from the car's side; at 15 m/s it
    // arrives in under half a second, well within the 2 s simulated.
    rammer.transform().setPosition({0, 0, -10});
    auto& body = rammer.addComponent<RigidBody>();
    body.mass = 1200;
    body.useGravity = false;
    body.velocity = {0, 0, 15};
    rammer.addComponent<BoxCollider>().size = {1.8f, 1.4f, 4};
    world.advanceSeconds(2);
    EXPECT_LT(rammer.transform().position().z, -1 - 2 + 0.1f);  // its nose no further than the car's side
    EXPECT_LT(body.velocity.z, 1);
    EXPECT_NEAR(car.transform().position().z, 0, 1e-4);  // the car is not pushed
    EXPECT_NEAR(car.transform().position().x, 0, 1e-4);
}

TEST_F(TrafficCarTest, KeepsItsGapBehindAStoppedCar) {
    RoadLane& lane = makeLane(world, {{0, 0, 0}, {1000, 0, 0}}, 15);
    TrafficCar& blocker = carAt(lane, 60);
    lane.speedLimit = 15;
    blocker.acceleration = 0;  // stays put
    // The follower already drives at the limit, so it has to brake for the blocker rather than
    // just not speed up.
    TrafficCar& follower = carAt(lane, 0, 15);
    world.advanceSeconds(20);
    // Distances are between centres; half of each length comes off to get the gap from bumper to
    // bumper.
    const float gap = blocker.distance - follower.distance - (blocker.length + follower.length) / 2;
    EXPECT_GE(gap, follower.minGap - 1e-3);
    // The lower bound shows that it keeps the minimum gap, this one that it doesn't stop far short
    // of the blocker.
    EXPECT_LT(gap, follower.minGap + 0.5f);
    EXPECT_NEAR(follower.speed, 0, 1e-3);
    EXPECT_FLOAT_EQ(blocker.distance, 60);
}

TEST_F(TrafficCarTest, StopsForThePlayerInFrontOnlyInsideItsCorridor) {
    RoadLane& lane = makeLane(world, {{0, 0, 0}, {1000, 0, 0}}, 10);
    auto& system = world.createObject("traffic").addComponent<TrafficSystem>();
    // Keeps the system from adding cars of its own; it is here to tell the car where the player
    // is.
    system.maxCars = 0;
    SceneObject& player = world.createObject("player");
    player.transform().setPosition({40, 0, 0});
    system.setPlayer(player.ref());
    TrafficCar& car = carAt(lane, 0, 10);
    // A car made by hand has to be linked to the system, through which it knows the player.
    car.system = &system;
    world.advanceSeconds(15);
    EXPECT_NEAR(car.speed, 0, 1e-3);
    const float front = car.distance + car.length / 2;
    EXPECT_GE(40 - front, car.playerGap - 1e-3);
    EXPECT_LT(40 - front, car.playerGap + 0.5f);

    // Moves the player 5 m sideways from a lane along x, out of the corridor; the x position stays
    // at 40, so passing 45 proves that the car drove by.
    player.transform().setPosition({40, 0, 5});  // stepped onto the pavement
    world.advanceSeconds(3);
    EXPECT_GT(car.distance, 45);
}

TEST_F(TrafficCarTest, LeavesAtTheEndOfAnOpenLaneAndCirclesALoop) {
    RoadLane& open = makeLane(world, {{0, 0, 0}, {20, 0, 0}}, 10);
    TrafficCar& leaving = carAt(open, 15, 10);
    // The car is destroyed during the run, so a handle, which turns false, is tested instead of
    // the reference.
    Handle<TrafficCar> leavingRef(&leaving);
    RoadLane& ring = makeLane(world, {{0, 0, 0}, {20, 0, 0}, {20, 0, 20}, {0, 0, 20}}, 10, true);
    TrafficCar& circling = carAt(ring, 75, 10);
    // At 10 m/s the first car would reach 25 m on a 20 m lane and is removed, while the second
    // goes from 75 to 85, which wraps to 5 on the 80 m ring.
    world.advanceSeconds(1);
    EXPECT_FALSE(leavingRef);
    EXPECT_TRUE(open.cars().empty());
    EXPECT_NEAR(circling.distance, 5, 0.2);
    EXPECT_NEAR(circling.transform().position().x, 5, 0.2);
}

// ---- the system

class TrafficSystemTest : public ::testing::Test {
protected:
    // Two 800 m lanes cross at the player. Cars spawn 30 to 100 m away and are removed beyond 150
    // m, so a new car is well clear of the removal limit.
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
    // world must stay the first member: the initialisers below create their objects in it, and it
    // is destroyed after them.
    World world;
    SceneObject& player = world.createObject("player");
    SceneObject& holder = world.createObject("TrafficHolder");
    TrafficSystem& system = world.createObject("TrafficSystem").addComponent<TrafficSystem>();
};

TEST_F(TrafficSystemTest, SpawnsOneCarPerFrameInTheRingAroundThePlayerUpToTheMaximum) {
    for (int frame = 1; frame <= 6; ++frame) {
        // The count has to equal the frame number, which rules out both a burst of cars and a
        // skipped frame.
        world.step();
        ASSERT_EQ(system.carCount(), frame);
        // New cars are appended, so the back of the list is the one from this frame, checked
        // before it can drive far.
        const Vec3 newest = system.cars().back()->transform().position();
        EXPECT_GE(flatDistance(newest, {}), 30);
        EXPECT_LE(flatDistance(newest, {}), 100);
    }
    world.advanceFrames(30);
    EXPECT_EQ(system.carCount(), 6);
    for (TrafficCar* c : system.cars()) {
        EXPECT_EQ(c->object().parent(), &holder);
        EXPECT_NE(c->object().getComponent<BoxCollider>(), nullptr);
        ASSERT_NE(c->object().getComponent<RigidBody>(), nullptr);
        EXPECT_TRUE(c->object().getComponent<RigidBody>()->isKinematic);
        EXPECT_EQ(c->system.get(), &system);
    }
    // The cars have been driving since they were placed, so each pair is held to the spawn
    // clearance less 1 m.
    const auto positions = carPositions();
    for (std::size_t i = 0; i < positions.size(); ++i)
        for (std::size_t j = i + 1; j < positions.size(); ++j)
            EXPECT_GE(flatDistance(positions[i], positions[j]), system.spawnClearance - 1);
}

TEST_F(TrafficSystemTest, RemovesCarsFarFromThePlayerAndRefillsAroundTheNewOne) {
    world.advanceFrames(6);
    std::vector<Handle<TrafficCar>> first;
    // Handles, because the cars themselves are destroyed below.
    for (TrafficCar* c : system.cars()) first.emplace_back(c);

    SceneObject& car = world.createObject("car");
    // The old cars were placed within 100 m of the origin, so they are roughly 280 m or more from
    // here, beyond the 150 m limit, and one frame must remove them all.
    car.transform().setPosition({0, 0, 380});
    system.setPlayer(car.ref());
    world.step();
    for (const auto& c : first) EXPECT_FALSE(c) << "a car far from the new player is still on the road";
    // At one car a frame, six frames are enough to fill up again. The lane ends at z = 400 and the
    // other lane is too far away, so the new cars come on the stretch before the player.
    world.advanceFrames(6);
    EXPECT_EQ(system.carCount(), 6);
    for (const Vec3& p : carPositions()) EXPECT_LE(flatDistance(p, {0, 0, 380}), 150);
}

TEST_F(TrafficSystemTest, NothingIsGeneratedWhileItsObjectIsInactiveOrWithoutAPlayer) {
    system.object().setActive(false);
    world.advanceFrames(10);
    EXPECT_EQ(system.carCount(), 0);
    EXPECT_TRUE(holder.children().empty());

    // An empty reference stands for no player: the system runs but has nothing to place cars
    // around.
    system.object().setActive(true);
    system.setPlayer(ObjectRef());
    world.advanceFrames(10);
    EXPECT_TRUE(holder.children().empty());

    system.setPlayer(player.ref());
    // Generation picks up again at one car a frame, so the 20 idle frames are not made up for.
    world.advanceFrames(3);
    EXPECT_EQ(system.carCount(), 3);
}

TEST_F(TrafficSystemTest, CopiesTheCarTemplateUnderTheHolder) {
    SceneObject& tmpl = world.createObject("Taxi");
    // The template stays switched off and out of traffic, while the copies must come out active.
    tmpl.setActive(false);
    world.createObject("Roof", &tmpl);
    // A length set on the template shows that the copies take over component fields as well as
    // name and children.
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
    // The lookup by name depends on SetUp having registered the traffic types.
    const TypeInfo* type = TypeRegistry::global().find("TrafficSystem");
    ASSERT_NE(type, nullptr);
    // Calls the operation as a scene binding would, by name and with the argument wrapped in a
    // Value.
    type->findOperation("setPlayer")->call(system, Value(car.ref()));
    EXPECT_EQ(system.player.get(), &car);

    auto made = TypeRegistry::global().find("TrafficCar")->create();
    EXPECT_NE(dynamic_cast<TrafficCar*>(made.get()), nullptr);
}

TEST_F(TrafficSystemTest, ACarSpawnedCloseBehindAnotherStartsSlowEnoughToStop) {
    RoadLane& lane = *system.lanes.front();  // along x; spawn spots every 10 m from x = -400
    system.lanes = {&lane};
    system.minSpawnDistance = 0;
    // The spot at x = -10 is 20 m from the player, while its neighbours at -20 and 0 are sqrt(10 *
    // 10 + 20 * 20), about 22.4 m, away and fall outside.
    system.spawnRadius = 21;  // from (-10, 0, 20) only the spot at x = -10 is this close
    player.transform().setPosition({-10, 0, 20});
    auto& blocker = world.createObject("stopped car").addComponent<TrafficCar>();
    blocker.lane = &lane;
    blocker.distance = 399;  // x = -1, 9 m ahead of the spot
    blocker.acceleration = 0;
    // Holds spawning back for one frame; with a car allowed at once, the new one could be placed
    // before the lane knows about the blocker.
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

// The spawn test's grid must answer exactly as comparing the spot with every car would: near cell
// edges, across the origin (negative cells) and for spots far from every car.
TEST(GroundGridTest, AnswersAsAComparisonWithEveryPointDoes) {
    // A fixed seed gives the same points on each run, so a failure can be repeated.
    std::mt19937 random(3);
    std::uniform_real_distribution<float> coordinate(-300, 300), jitter(-10, 10);
    // The clearance is also passed to build, so the same cars are tested with a fine, a middling
    // and a coarse setting.
    for (const float clearance : {0.5f, 8.0f, 40.0f}) {
        SCOPED_TRACE(clearance);
        std::vector<Vec3> cars;
        // Heights are random too, while the spots are at height 0.
        for (int i = 0; i < 400; ++i) cars.push_back({coordinate(random), coordinate(random), coordinate(random)});
        GroundGrid grid;
        grid.build(cars, clearance);
        int near = 0;
        for (int i = 0; i < 4000; ++i) {
            const Vec3& car = cars[static_cast<std::size_t>(i) % cars.size()];
            // Odd rounds pick a spot within 10 m of a car on each axis, where the answer is often
            // close; even rounds pick one anywhere in the area.
            const Vec3 spot = i % 2 ? Vec3{car.x + jitter(random), 0, car.z + jitter(random)}
                                    : Vec3{coordinate(random), 0, coordinate(random)};
            const bool expected = std::any_of(cars.begin(), cars.end(),
                                              [&](const Vec3& c) { return groundDistance(c, spot) < clearance; });
            ASSERT_EQ(grid.anyCloserThan(spot, clearance), expected) << spot.x << ", " << spot.z;
            near += expected;
        }
        // Both answers must have come up, or the comparison would also pass for a grid that gives
        // the same reply each time.
        EXPECT_GT(near, 0);
        EXPECT_LT(near, 4000);
    }
}

// Builds a whole new world for each call, so the seed is the one thing that differs between runs.
// Positions are copied out because the cars go away with the local world.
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
    // Eight frames give eight cars; this also keeps the comparisons below from passing on empty
    // lists.
    EXPECT_EQ(a.size(), 8u);
    EXPECT_EQ(a, spawnedWith(7));
    EXPECT_NE(a, spawnedWith(8));
}

}  // namespace
