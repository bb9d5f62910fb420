// The petrol station: the bay switches its worker on; the first car in runs the station sequence
// (parking at 2 s, the worker's walk from 3 s, and with a 4 s walk filling at 7.1 s, the indicator at
// 10.1 s, done at 14.1 s, back on its way at 16.1 s, the controls back at 18 s); a worker too slow for
// the bay's 18 s; a second entry, an entry without a rig and an untagged collider.
#include <gtest/gtest.h>

#include "missions/oil_filling_check_point.hpp"
#include "missions/oil_filling_worker.hpp"
#include "tests/missions/places_world.hpp"

namespace {

// Each test gets a fresh world loaded from the petrol station scene, with the bay, its worker and
// the objects they switch looked up once in the constructor. Tests start the sequence with
// `arrive` and then check the state at chosen times.
class PetrolStationTest : public ::testing::Test {
protected:
    PetrolStationTest()
        : bay(h.part<OilFillingCheckPoint>("bay")),
          worker(h.part<OilFillingWorker>("worker")),
          animator(h.part<engine::Animator>("worker")),
          fillingPoint(h.place("fillingPoint")),
          post(h.place("workerPost")),
          indicator(h.place("petrolFilling")) {}

    // Used with two tolerances: 1e-4 where the worker must be placed exactly on its post, and 0.5
    // where it has walked up and stopped within reach.
    float distanceTo(const engine::SceneObject& point) const {
        return engine::distance(worker.transform().position(), point.transform().position());
    }
    float workerYaw() const { return worker.transform().eulerAngles().y; }

    // Must stay declared before the references below: members are initialised in declaration
    // order, and each reference is looked up in this world.
    placestest::PlacesWorld h{"missions/petrol_station.json"};
    OilFillingCheckPoint& bay;
    OilFillingWorker& worker;
    engine::Animator& animator;
    engine::SceneObject& fillingPoint;
    engine::SceneObject& post;
    engine::SceneObject& indicator;  // the HUD's petrol-filling group
};

// No car has arrived yet, so whatever is set here comes from the set-up alone. In these tests
// AnimStatus 0 goes with the Idle state, 1 with Walk and 2 with filling.
TEST_F(PetrolStationTest, TheBaySwitchesItsWorkerOnAtItsPost) {
    EXPECT_TRUE(worker.object().activeSelf());
    EXPECT_EQ(worker.agent.get(), &h.part<engine::NavAgent>("worker"));
    EXPECT_EQ(worker.rigidbody.get(), &h.part<engine::RigidBody>("worker"));
    EXPECT_NEAR(distanceTo(post), 0, 1e-4);
    EXPECT_NEAR(workerYaw(), 180, 1e-3);
    EXPECT_EQ(worker.AnimStatus, 0);
    EXPECT_EQ(animator.currentState(), "Idle");
}

// Two clocks run side by side. The worker's is a chain: it sets off at 3 s, walks 4 s to 7, fills
// 0.1 s later at 7.1, shows the indicator 3 s after that at 10.1, finishes 4 s later at 14.1 and
// leaves 2 s later at 16.1. The bay's end at 18 s does not wait for the worker.
TEST_F(PetrolStationTest, AFourSecondWalkFillsFromSevenPointOneAndHandsBackAtEighteen) {
    h.arrive(bay);
    EXPECT_TRUE(bay.CarEnterTriger);
    EXPECT_EQ(h.count("UIP_Hide"), 1);
    EXPECT_FALSE(h.car->canControl);
    EXPECT_TRUE(h.car->rigidBody().isKinematic);
    EXPECT_FALSE(h.place("bayMarker").activeSelf());
    EXPECT_EQ(worker.DestinationPoint.get(), &fillingPoint);

    // Checks come in pairs, 0.01 s before a mark and on it, so a step that comes early fails as
    // well as one that comes late.
    h.at(1.99);
    EXPECT_GT(engine::distance(h.carObject->transform().position(), {20, 0, 0}), 0.01f);
    h.at(2);
    EXPECT_NEAR(engine::distance(h.carObject->transform().position(), {20, 0, 0}), 0, 1e-4);  // parked
    h.at(2.99);
    EXPECT_EQ(worker.AnimStatus, 0);
    h.at(3);
    EXPECT_EQ(worker.AnimStatus, 1);
    EXPECT_EQ(animator.currentState(), "Walk");
    EXPECT_TRUE(worker.GoToFillingPoint);

    h.at(6.99);
    EXPECT_EQ(worker.AnimStatus, 1);
    h.at(7);  // within 0.5 of the filling point: it stops, turning to the point's facing
    EXPECT_EQ(worker.AnimStatus, 0);
    EXPECT_LT(distanceTo(fillingPoint), 0.5f);
    EXPECT_FALSE(worker.GoToFillingPoint);
    h.at(7.09);
    EXPECT_FALSE(animator.isTriggerSet("filling"));
    h.at(7.1);
    EXPECT_EQ(worker.AnimStatus, 2);
    EXPECT_TRUE(animator.isTriggerSet("filling"));
    // The turn is checked a second after the stop at 7 s because the worker turns gradually to the
    // point's facing.
    h.at(8);
    EXPECT_NEAR(workerYaw(), 90, 1e-3);

    h.at(10.09);
    EXPECT_FALSE(indicator.activeSelf());
    h.at(10.1);
    EXPECT_TRUE(indicator.activeSelf());

    h.at(14.09);
    EXPECT_EQ(worker.AnimStatus, 2);
    h.at(14.1);
    EXPECT_EQ(worker.AnimStatus, 0);
    EXPECT_FALSE(animator.isTriggerSet("filling"));
    // The `fule` flag is up only between the end of filling at 14.1 s and the walk back at 16.1 s.
    // The string has to match the animator's parameter name, spelling included.
    EXPECT_TRUE(animator.getBool("fule"));

    h.at(16.09);
    EXPECT_FALSE(worker.GoToStartPoint);
    h.at(16.1);
    EXPECT_EQ(worker.AnimStatus, 1);
    EXPECT_EQ(animator.currentState(), "Walk");
    EXPECT_TRUE(worker.GoToStartPoint);
    EXPECT_FALSE(animator.getBool("fule"));

    h.at(17.99);
    EXPECT_EQ(h.count("UIP_Show"), 0);
    // The worker left at 16.1 s, yet the indicator is still on: in this run it is the bay's end at
    // 18 s that hides it.
    EXPECT_TRUE(indicator.activeSelf());
    h.at(18);
    EXPECT_EQ(h.count("UIP_Show"), 1);
    EXPECT_EQ(h.count("done"), 1);
    EXPECT_FALSE(indicator.activeSelf());
    EXPECT_FALSE(h.place("fuelGaugeGroup").activeSelf());
    EXPECT_TRUE(h.carSound->activeSelf());
    EXPECT_EQ(h.level->currentLevelData().NextDetinationIndex, 1);
    EXPECT_TRUE(h.place("target0").activeSelf());
    h.at(19);
    EXPECT_TRUE(h.car->canControl);  // the car panel has grown back
    EXPECT_FALSE(h.car->rigidBody().isKinematic);

    // Back at its post the worker keeps the facing it walked in with (north), not the post's.
    h.at(21);
    EXPECT_EQ(worker.AnimStatus, 0);
    EXPECT_FALSE(worker.GoToStartPoint);
    EXPECT_EQ(animator.currentState(), "Idle");
    EXPECT_LT(distanceTo(post), 0.5f);
    EXPECT_NEAR(workerYaw(), 0, 1e-3);
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

// The walk starts at 3 s and takes 16 s, so the worker arrives at about 19 s, fills at 19.1 and
// shows the indicator at 22.1, just before the check at 22.2. The bay has already finished at 18 s
// and hidden an indicator that was not on yet.
TEST_F(PetrolStationTest, ASlowWorkerShowsTheIndicatorAfterTheBayHidItUntilStopFillingPetrol) {
    h.part<engine::NavAgent>("worker").speed = 0.5f;  // 16 s to the car
    h.arrive(bay);
    h.at(18);
    EXPECT_EQ(h.count("done"), 1);
    EXPECT_FALSE(indicator.activeSelf());
    EXPECT_EQ(worker.AnimStatus, 1);
    h.at(22.2);
    EXPECT_EQ(worker.AnimStatus, 2);
    EXPECT_TRUE(indicator.activeSelf());
    // The direct call both hides the indicator and puts the worker back to idle, in the middle of
    // filling.
    worker.StopFillingPetrol();
    EXPECT_FALSE(indicator.activeSelf());
    EXPECT_EQ(worker.AnimStatus, 0);
    EXPECT_EQ(animator.currentState(), "Idle");
}

TEST_F(PetrolStationTest, ASecondEntryDoesNothing) {
    h.arrive(bay);
    h.at(5);
    h.leave(*h.carObject);
    h.arrive(bay);
    EXPECT_EQ(h.count("UIP_Hide"), 1);
    // Late enough for a second 18 s sequence, had the entry at about 5 s started one, to have
    // finished and raised the counts to 2.
    h.at(25);
    EXPECT_EQ(h.count("done"), 1);
    EXPECT_EQ(h.count("UIP_Show"), 1);
    EXPECT_EQ(h.level->currentLevelData().NextDetinationIndex, 1);
}

// The entry is handled in two parts: the flag, the hidden controls, the stopped car and the marker
// need only the Player tag, while the sequence also needs the rig. Without it nothing hands the
// controls back, even after the usual 18 s.
TEST_F(PetrolStationTest, APlayerWithoutARigStopsTheCarButRunsNoSequence) {
    engine::SceneObject& walker = h.world.createObject("Walker");
    walker.setTag("Player");
    walker.addComponent<engine::RigidBody>().isKinematic = true;
    walker.addComponent<engine::SphereCollider>().radius = 0.3f;
    h.arrive(walker, bay);
    EXPECT_TRUE(bay.CarEnterTriger);
    EXPECT_EQ(h.count("UIP_Hide"), 1);
    EXPECT_FALSE(h.car->canControl);
    EXPECT_FALSE(h.place("bayMarker").activeSelf());
    h.at(20);
    EXPECT_EQ(h.count("done"), 0);
    EXPECT_EQ(h.count("UIP_Show"), 0);
    EXPECT_EQ(worker.AnimStatus, 0);
    EXPECT_NEAR(distanceTo(post), 0, 1e-4);
    EXPECT_TRUE(h.errors().empty());
}

TEST_F(PetrolStationTest, AnUntaggedColliderLeavesTheBayWaiting) {
    // Only the tag changes; the same car with its rig then drives in, so the tag alone decides
    // whether the bay reacts.
    h.carObject->setTag("Untagged");
    h.arrive(bay);
    h.at(1);
    EXPECT_FALSE(bay.CarEnterTriger);
    EXPECT_EQ(h.count("UIP_Hide"), 0);
    EXPECT_TRUE(h.place("bayMarker").activeSelf());
}

}  // namespace
