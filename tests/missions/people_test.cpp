// Pedestrians: the waypoint loop, the fall as a rag doll when the player's car hits them and the way
// back 35 s later, the spawner that shows a group only while the player is near, and the scene
// faults of their lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/missions/passenger_world.hpp"

namespace {

using engine::Vec3;
using missionstest::PassengerWorld;

class PeopleTest : public ::testing::Test {
protected:
    People& walker() { return *h.walker; }
    engine::RagDoll& doll() { return *walker().object().getComponent<engine::RagDoll>(); }
    Vec3 waypoint(int i) { return h.position("waypoint" + std::to_string(i)); }
    // Switched off and on again at waypoint `index`: the set-up places it there.
    void restartAt(int index) {
        walker().object().setActive(false);
        walker().indexValue = index;
        walker().object().setActive(true);
    }
    void runTo(double t) {
        while (h.world.time().time < t - 1e-6) h.world.step();
    }
    // The car, going 30 km/h, comes up to the walker: its trigger, reaching a little past its body,
    // meets the walker's collider.
    double hitWithCar() {
        h.car->speed = 30;
        h.driveTo(h.position(walker().object()) + Vec3{0, 0, -2.7f});
        return h.world.time().time;
    }

    PassengerWorld h;
};

TEST_F(PeopleTest, SetUpPutsItOnItsWaypointWalkingWithItsRagDollOff) {
    EXPECT_EQ(walker().RegdollColliders.size(), 1u);
    EXPECT_EQ(walker().RegdollRigit.size(), 1u);
    EXPECT_EQ(walker().MainColider.get(), walker().object().getComponent<engine::CapsuleCollider>());
    EXPECT_TRUE(walker().MainColider->enabled());
    EXPECT_FALSE(walker().Rig->isKinematic);
    EXPECT_TRUE(walker().Agent->enabled());
    EXPECT_TRUE(walker().animator->enabled());
    EXPECT_EQ(walker().animator->currentState(), "Walk");
    EXPECT_FALSE(doll().fallen());
    // Standing in waypoint 0's trigger it moved on to waypoint 1 at once.
    EXPECT_EQ(walker().indexValue, 1);
    EXPECT_EQ(walker().Agent->destination(), waypoint(1));
}

// Reaching a waypoint's trigger moves it on to the next one, the last wrapping to 0.
TEST_F(PeopleTest, ReachingAWaypointMovesOnToTheNextAndTheLastWrapsToTheFirst) {
    for (const auto& [start, next] : std::vector<std::pair<int, int>>{{2, 0}, {0, 1}, {1, 2}}) {
        restartAt(start);
        EXPECT_TRUE(engine::distance(walker().transform().position(), waypoint(start)) < 1e-3f) << start;
        h.frames(2);
        EXPECT_EQ(walker().indexValue, next) << start;
        EXPECT_EQ(walker().Agent->destination(), waypoint(next)) << start;
    }
    // And it walks the loop: from waypoint 2 to 0, then on towards 1.
    restartAt(2);
    h.seconds(8);
    EXPECT_EQ(walker().indexValue, 1);
    EXPECT_TRUE(h.errors().empty());
}

TEST_F(PeopleTest, HitByTheCarItFallsHidesAfterFiveSecondsAndWalksAgainAfterThirtyFive) {
    h.seconds(1);  // on its way to waypoint 1, facing +x
    const double t0 = hitWithCar();
    EXPECT_TRUE(h.rig->OnHitTrigger);
    EXPECT_TRUE(doll().fallen());
    EXPECT_FALSE(walker().animator->enabled());
    EXPECT_FALSE(walker().MainColider->enabled());
    EXPECT_TRUE(walker().Rig->isKinematic);
    ASSERT_EQ(walker().Deathsound->played().size(), 1u);
    EXPECT_EQ(walker().Deathsound->played()[0].clip->name, "Ouch");
    // The rag doll's pelvis is pushed along the walker's forward axis at 5 m/s.
    const Vec3 push = doll().pelvis()->velocity;
    EXPECT_GT(engine::dot(push, walker().transform().forward()), 3.0f);

    runTo(t0 + 2);
    EXPECT_LT(doll().pelvis()->transform().position().y, 0.5f);  // down on the road
    runTo(t0 + 4.99);
    EXPECT_TRUE(walker().object().activeSelf());
    runTo(t0 + 5.01);
    EXPECT_FALSE(walker().object().activeSelf());
    EXPECT_FALSE(doll().bodies()->activeSelf());
    EXPECT_EQ(walker().indexValue, 1);

    runTo(t0 + 34.99);
    EXPECT_FALSE(walker().object().activeSelf());
    runTo(t0 + 35.01);
    EXPECT_TRUE(walker().object().activeSelf());
    EXPECT_LT(engine::distance(walker().transform().position(), waypoint(1)), 0.05f);  // back at its waypoint ...
    EXPECT_TRUE(walker().animator->enabled());                                         // ... walking on to the next
    EXPECT_EQ(walker().animator->currentState(), "Walk");
    EXPECT_TRUE(walker().MainColider->enabled());
    EXPECT_FALSE(walker().Rig->isKinematic);
    EXPECT_FALSE(doll().fallen());
    h.frames(2);
    EXPECT_EQ(walker().indexValue, 2);
    EXPECT_TRUE(walker().Agent->hasPath());
    EXPECT_TRUE(h.errors().empty());
}

TEST_F(PeopleTest, AnEmptyWaypointSlotEndsTheLoopThere) {
    walker().Waypoints[2] = {};
    restartAt(1);
    h.frames(2);
    EXPECT_EQ(walker().indexValue, 2);
    EXPECT_FALSE(walker().Agent->hasPath());
    h.seconds(2);
    EXPECT_LT(engine::distance(walker().transform().position(), waypoint(1)), 0.01f);  // it stays there
    EXPECT_TRUE(walker().object().activeSelf());
    // Shown again at the empty slot (after a fall, say) it is not placed anywhere: it stays put.
    walker().object().setActive(false);
    walker().object().setActive(true);
    EXPECT_LT(engine::distance(walker().transform().position(), waypoint(1)), 0.01f);
    EXPECT_TRUE(walker().animator->enabled());
    EXPECT_TRUE(h.errors().empty());
}

TEST_F(PeopleTest, OffTheNavigationMeshAtAWaypointItIsSwitchedOffForGood) {
    h.objectWithId("waypoint1").transform().setPosition({90, 0, 90});  // beyond the square's pavement
    walker().Waypoints[0] = &h.objectWithId("waypoint1");
    restartAt(0);
    h.frames(2);
    EXPECT_FALSE(walker().object().activeSelf());
    h.seconds(40);
    EXPECT_FALSE(walker().object().activeSelf());
}

TEST_F(PeopleTest, AnEmptyWaypointListIsASceneDataError) {
    walker().Waypoints.clear();
    restartAt(0);
    ASSERT_EQ(h.errors().size(), 1u);
    EXPECT_NE(h.errors()[0].find("Walker [People]"), std::string::npos) << h.errors()[0];
    EXPECT_NE(h.errors()[0].find("Waypoints"), std::string::npos) << h.errors()[0];
    // Entering a waypoint with no list to move along is the same error, not a division by zero.
    walker().transform().setPosition(waypoint(0));
    h.frames(2);
    ASSERT_EQ(h.errors().size(), 2u);
    EXPECT_NE(h.errors()[1].find("Waypoints is empty"), std::string::npos) << h.errors()[1];
}

TEST_F(PeopleTest, TheSpawnerShowsItsGroupOnlyWhileThePlayerIsInside) {
    engine::SceneObject& stroller = h.objectWithId("stroller");
    EXPECT_FALSE(stroller.activeSelf());
    for (int round = 0; round < 2; ++round) {
        h.driveTo(h.position("crowdZone"));
        EXPECT_TRUE(stroller.activeSelf()) << round;
        h.driveTo({-50, 0, -40});
        EXPECT_FALSE(stroller.activeSelf()) << round;
    }
    // Something on another layer does not count.
    h.carObject->setLayer(0);
    h.driveTo(h.position("crowdZone"));
    EXPECT_FALSE(stroller.activeSelf());
    EXPECT_TRUE(h.errors().empty());
}

}  // namespace
