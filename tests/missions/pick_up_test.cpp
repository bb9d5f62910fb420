// The pick-up zone and its passengers: who gets which seat, the walk to the car's door on the
// navigation mesh, the seating sequence with its sounds and music, and the student's version.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "tests/missions/passenger_world.hpp"

namespace {

using engine::Vec3;
using missionstest::kPickUp;
using missionstest::PassengerWorld;

// The tolerance itself still counts as near. The default suits positions set directly; the
// passenger checks pass 0.01 instead.
bool near(const Vec3& a, const Vec3& b, float tolerance = 1e-3f) { return engine::distance(a, b) <= tolerance; }

// Counts exact matches of the whole name, so tests can tell a sound or trigger fired once from one
// fired twice.
int count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

// Each test starts with its own world in which the zone has not fired, so changes to seats, lists
// or the rig do not carry over to the next test.
class PickUpTest : public ::testing::Test {
protected:
    Passenger& first() { return *h.passengers[0]; }
    Passenger& second() { return *h.passengers[1]; }
    // The point the passengers walk to, and also their parent object once they have boarded.
    engine::SceneObject& door() { return h.objectWithId("passengerDoor"); }

    // The passenger stands still exactly 0.5 in front of the car's door (on the line along the car),
    // so the frame of its arrival is known: the next one.
    void standAtReach(Passenger& p) {
        // The agent is stopped and the body made kinematic before the move; otherwise navigation
        // or physics could shift the passenger off the exact distance before the next frame.
        p.agent->isStopped = true;
        p.rigidbody->isKinematic = true;
        p.transform().setPosition(h.position(door()) + Vec3{0, 0, 0.5f});
    }
    // Arrival, the controls' 0.5 s, and the first passenger held just out of reach of the door; then
    // the frame in which it reaches it. Returns the time the seating sequence began.
    double seatFirst() {
        // Leaves one passenger in the list, so the timeline belongs to that passenger alone. It
        // has to come before the drive, because arrival uses the list.
        h.pickUp->_Passenger.resize(1);
        h.driveTo(kPickUp);
        h.seconds(0.5);
        standAtReach(first());
        h.frames(1);
        // The flag is true during the walk and drops when the door is in reach, so false here
        // marks the start of sitting down.
        EXPECT_FALSE(first().CarSittingSystem);
        return h.world.time().time;
    }
    // The slack of 1e-6 absorbs rounding in the summed 0.01 s steps: a clock at 1.4999999 counts
    // as having reached 1.5 instead of taking one step too many. A time already passed runs no
    // steps.
    void runTo(double t) {
        while (h.world.time().time < t - 1e-6) h.world.step();
    }

    PassengerWorld h;
};

TEST_F(PickUpTest, PassengersWaitAtTheirSpotsUntilTheCarComes) {
    for (int i = 0; i < 2; ++i) {
        Passenger& p = *h.passengers[i];
        const engine::SceneObject& spot = h.objectWithId("spot" + std::to_string(i));
        EXPECT_TRUE(p.object().activeSelf());
        // Spots go by index: passenger 0 stands at spot0, passenger 1 at spot1.
        EXPECT_EQ(p.IdelPoint.get(), &spot);
        EXPECT_TRUE(near(h.position(p.object()), h.position(spot), 0.01f));
        EXPECT_EQ(p.animator->currentState(), "Idle");
        EXPECT_EQ(p.AnimStatus, 0);
        // While waiting, the agent is off and the collider on; setting off switches the agent on,
        // and reaching the door switches both off.
        EXPECT_FALSE(p.agent->enabled());
        EXPECT_TRUE(p.PassengerCollider->enabled());
    }
    EXPECT_TRUE(h.errors().empty());
}

TEST_F(PickUpTest, ArrivalStopsTheCarHidesTheControlsAndSendsThePassengersHalfASecondLater) {
    // Starts from a value other than 0, so the check below shows that arrival resets the count.
    h.level->NumerOfPerson = 3;
    h.driveTo(kPickUp);
    EXPECT_TRUE(h.pickUp->check);
    EXPECT_EQ(h.level->NumerOfPerson, 0);
    EXPECT_TRUE(h.objectWithId("pickUpPavement").activeSelf());
    EXPECT_FALSE(h.objectWithId("pickUpMarker").activeSelf());
    EXPECT_FALSE(h.car->canControl);
    EXPECT_TRUE(h.car->rigidBody().isKinematic);
    EXPECT_TRUE(h.logged("UIP_Hide"));
    EXPECT_EQ(h.pickUp->playerManager.get(), h.rig);
    ASSERT_EQ(h.rig->PassengerList.size(), 2u);
    EXPECT_EQ(h.rig->PassengerList[0].get(), &first());

    // 0.48 s and then 0.03 s more put the two sets of checks on either side of the half-second
    // delay.
    h.seconds(0.48);
    EXPECT_FALSE(first().CarSittingSystem);
    EXPECT_EQ(first().animator->currentState(), "Idle");
    h.seconds(0.03);
    for (Passenger* p : h.passengers) {
        EXPECT_TRUE(p->CarSittingSystem);
        // The passenger is given three places for the stages of boarding: the door to walk to, the
        // seat to move to and the pose it finally rests in.
        EXPECT_EQ(p->TargetPoint.get(), &door());
        EXPECT_EQ(p->SittingPoint.get(), &h.objectWithId("passengerSeat"));
        EXPECT_EQ(p->LastPos.get(), &h.objectWithId("passengerPose"));
        EXPECT_EQ(p->animator->currentState(), "Walk");
        EXPECT_EQ(p->AnimStatus, 1);
        EXPECT_TRUE(p->agent->enabled());
        EXPECT_TRUE(p->agent->hasPath());
        EXPECT_FALSE(p->rigidbody->isKinematic);
    }
    // They walk over to the door on the pavement that came on with the car.
    const float before = engine::distance(h.position(first().object()), h.position(door()));
    h.seconds(0.5);
    EXPECT_LT(engine::distance(h.position(first().object()), h.position(door())), before - 0.5f);
    EXPECT_TRUE(h.errors().empty());
}

// Seats are handed out in order to the waiting passengers; a taken seat is skipped.
TEST_F(PickUpTest, FreeSeatsGoToTheWaitingPassengersInOrder) {
    // The first two fields set up the world, the last two are the expected result. In the seat
    // lists true means free; `boards` has an entry for both passengers, including one left out of
    // the zone's list.
    struct Case {
        std::deque<bool> seats;
        std::size_t passengers;
        std::vector<bool> boards;
        std::deque<bool> seatsAfter;
    };
    // In the second case seat 0 is taken, so the first passenger gets seat 1 and the second gets
    // none, leaving {false, false}. In the first case the single passenger takes seat 0 and seat 1
    // stays free.
    const std::vector<Case> cases = {
        {{true, true}, 1, {true, false}, {false, true}},
        {{false, true}, 2, {true, false}, {false, false}},
        {{true, true}, 2, {true, true}, {false, false}},
        {{false, false}, 2, {false, false}, {false, false}},
    };
    for (const Case& c : cases) {
        // A new world for each case, since the zone fires only once and boarding uses up the
        // seats.
        PassengerWorld w;
        w.rig->AvailableSite = c.seats;
        w.pickUp->_Passenger.resize(c.passengers);
        w.driveTo(kPickUp);
        // Long enough for the whole trip: 0.5 s before setting off, the walk, 2.9 s of sitting
        // down and 1 s for the controls to return.
        w.seconds(8);
        for (std::size_t i = 0; i < 2; ++i) {
            const Passenger& p = *w.passengers[i];
            // Despite its name this is the door object. Passengers who board all end up under it
            // and in the same pose, whichever seat entry they used.
            const engine::SceneObject* seat = &w.objectWithId("passengerDoor");
            EXPECT_EQ(p.object().parent() == seat, c.boards[i]) << "passenger " << i;
            if (c.boards[i]) {
                EXPECT_TRUE(near(w.position(p.object()), w.position("passengerPose"), 0.01f)) << "passenger " << i;
            } else {
                EXPECT_FALSE(p.CarSittingSystem) << "passenger " << i;
                EXPECT_EQ(p.animator->currentState(), "Idle") << "passenger " << i;
                EXPECT_TRUE(near(w.position(p.object()), w.position("spot" + std::to_string(i)), 0.01f));
            }
        }
        EXPECT_EQ(w.rig->AvailableSite, c.seatsAfter);
        // Nobody boarding leaves the car stopped with its controls hidden.
        EXPECT_EQ(w.car->canControl, c.boards[0]);
        EXPECT_TRUE(w.errors().empty());
    }
}

TEST_F(PickUpTest, APassengerExactlyHalfAMetreFromTheDoorStartsToSitThatFrame) {
    h.driveTo(kPickUp);
    h.seconds(0.5);
    standAtReach(first());
    // Moved back out by a millimetre before any frame has run, so the passenger is never seen
    // within reach. Three frames at 0.501 change nothing; one frame at exactly 0.5 is enough.
    first().transform().setPosition(h.position(door()) + Vec3{0, 0, 0.501f});
    h.frames(3);
    EXPECT_TRUE(first().CarSittingSystem);  // still out of reach

    first().transform().setPosition(h.position(door()) + Vec3{0, 0, 0.5f});
    h.frames(1);
    EXPECT_FALSE(first().CarSittingSystem);
    EXPECT_EQ(first().animator->currentState(), "Idle");
    EXPECT_EQ(first().AnimStatus, 0);
    // With the agent and collider off and the body kinematic without gravity, navigation and
    // physics no longer move the passenger, so it can follow the door it is now attached to.
    EXPECT_FALSE(first().agent->enabled());
    EXPECT_FALSE(first().PassengerCollider->enabled());
    EXPECT_TRUE(first().rigidbody->isKinematic);
    EXPECT_FALSE(first().rigidbody->useGravity);
    EXPECT_EQ(first().object().parent(), &door());
}

// From reaching the door: onto the door point and CarEnter at 0.7 s, the opening sound at 0.8, off
// to the seat at 1.4, the closing sound at 2.4, UIP_Show at 2.9 and the car answering again at
// about 3.9, once the panel has grown back.
TEST_F(PickUpTest, SittingDownTakesTwoPointNineSecondsThenTheControlsComeBack) {
    const double t0 = seatFirst();
    const engine::Animator& doorModel = *h.objectWithId("doorAnimator").getComponent<engine::Animator>();
    EXPECT_EQ(first().object().parent(), &door());
    EXPECT_FALSE(h.ui->StopMusic);

    runTo(t0 + 0.69);
    EXPECT_FALSE(first().animator->isTriggerSet("CarEnter"));
    EXPECT_TRUE(near(h.position(first().object()), h.position(door()), 0.01f));
    runTo(t0 + 0.71);
    EXPECT_TRUE(first().animator->isTriggerSet("CarEnter"));
    EXPECT_EQ(count(doorModel.triggersSet(), "DoorClose"), 1);
    EXPECT_TRUE(h.ui->StopMusic);
    EXPECT_EQ(count(hudtest::oneShotNames(*h.ui->SoundSource), "CarDoorOpenSound"), 0);
    runTo(t0 + 0.81);  // 0.1 s after the move onto the door point
    EXPECT_EQ(count(hudtest::oneShotNames(*h.ui->SoundSource), "CarDoorOpenSound"), 1);

    runTo(t0 + 2.39);
    EXPECT_EQ(count(hudtest::oneShotNames(*h.ui->SoundSource), "CarDoorCloseSound"), 0);
    runTo(t0 + 2.41);  // 1 s after setting off for the seat
    EXPECT_EQ(count(hudtest::oneShotNames(*h.ui->SoundSource), "CarDoorCloseSound"), 1);
    runTo(t0 + 2.89);
    EXPECT_FALSE(h.logged("UIP_Show"));
    runTo(t0 + 2.91);
    EXPECT_TRUE(h.logged("UIP_Show"));
    // Sampled just after the controls are called back, as the base for the check a second later
    // that the music has grown louder.
    const float music = h.ui->MusicSource->volume();
    // The panel grows back over 1 s, then the car is the player's again; the music ramps up.
    runTo(t0 + 3.87);
    EXPECT_FALSE(h.car->canControl);
    runTo(t0 + 3.91);
    EXPECT_TRUE(h.controlsBack());
    EXPECT_FALSE(h.car->rigidBody().isKinematic);
    EXPECT_GT(h.ui->MusicSource->volume(), music);
    runTo(t0 + 4.3);
    EXPECT_TRUE(near(h.position(first().object()), h.position("passengerPose"), 0.01f));
    EXPECT_TRUE(h.errors().empty());
}

// The student's chain after sitting down runs in steps of 1.5 s: the greeting at 2.9 s, the button
// at 4.4 and the seat-belt line at 5.9. These are the second and third clips of the VoiceOver list
// the world fills in; the first is not played here.
TEST_F(PickUpTest, AStudentSpeaksAtTwoPointNineShowsItsButtonAndSpeaksAgainButLeavesTheControlsHidden) {
    // Set before boarding, because the sitting sequence takes the student's course where another
    // passenger's would bring the controls back.
    first().isStudent = true;
    first().ActiveActrolbtn = &h.objectWithId("studentButton");
    const double t0 = seatFirst();
    // Reads the source's record afresh on each call and turns play times into seconds since
    // boarding began, so they can be compared with the timeline directly.
    const auto lines = [&] {
        std::vector<std::pair<std::string, double>> out;
        for (const engine::PlayedSound& sound : first().VoiceOverSource->played())
            out.emplace_back(sound.clip->name, sound.time - t0);
        return out;
    };
    runTo(t0 + 2.89);
    EXPECT_TRUE(lines().empty());
    runTo(t0 + 2.91);
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0].first, "StudentHello");
    // The tolerance is one 0.01 s step plus a little for rounding.
    EXPECT_NEAR(lines()[0].second, 2.9, 0.011);
    EXPECT_FALSE(h.logged("UIP_Show"));

    runTo(t0 + 4.39);
    EXPECT_FALSE(h.objectWithId("studentButton").activeSelf());
    runTo(t0 + 4.41);
    EXPECT_TRUE(h.objectWithId("studentButton").activeSelf());

    runTo(t0 + 5.89);
    EXPECT_EQ(lines().size(), 1u);
    const float music = h.ui->MusicSource->volume();
    runTo(t0 + 5.91);
    ASSERT_EQ(lines().size(), 2u);
    EXPECT_EQ(lines()[1].first, "StudentSeatBelt");
    EXPECT_NEAR(lines()[1].second, 5.9, 0.011);
    runTo(t0 + 7);
    // The music comes back although the controls do not, so for a student the two are separate.
    EXPECT_GT(h.ui->MusicSource->volume(), music);
    EXPECT_FALSE(h.logged("UIP_Show"));
    EXPECT_FALSE(h.car->canControl);
    EXPECT_TRUE(h.errors().empty());
}

TEST_F(PickUpTest, TheZoneFiresOncePerScene) {
    h.driveTo(kPickUp);
    h.seconds(8);
    // The first trip must be complete; otherwise controls found up at the end would not show that
    // the second arrival was ignored.
    ASSERT_TRUE(h.controlsBack());
    h.driveTo({0, 0, 0});
    h.seconds(0.5);
    h.driveTo(kPickUp);
    // A zone that fired again would hide the controls on arrival, and a second is also enough for
    // its half-second delay to pass.
    h.seconds(1);
    EXPECT_TRUE(h.controlsBack());
    EXPECT_EQ(h.rig->AvailableSite, (std::deque<bool>{false, false}));
    EXPECT_TRUE(h.errors().empty());
}

// Called directly with no car in the zone, so the delay comes from the argument and not from
// arrival's half second.
TEST_F(PickUpTest, StartWalkingFunSetsOffAfterItsDelay) {
    const double t0 = h.world.time().time;
    first().StartWalkingFun(1.5f);
    runTo(t0 + 1.49);
    EXPECT_FALSE(first().CarSittingSystem);
    runTo(t0 + 1.51);
    EXPECT_TRUE(first().CarSittingSystem);
}

// Short lists of the scene are scene-data errors: logged once, and nobody is half sent.
TEST_F(PickUpTest, ShortSeatOrSpotListsAreSceneDataErrors) {
    // One entry for two passengers. The shortage is found before any seat is given out: the free
    // seat stays free and even the first passenger, who could have had it, does not set off.
    h.rig->AvailableSite = {true};
    h.driveTo(kPickUp);
    h.seconds(1);
    ASSERT_EQ(h.errors().size(), 1u);
    EXPECT_NE(h.errors()[0].find("AvailableSite of PlayerCar has fewer entries (1) than passengers (2)"),
              std::string::npos)
        << h.errors()[0];
    EXPECT_FALSE(first().CarSittingSystem);
    EXPECT_FALSE(second().CarSittingSystem);
    EXPECT_EQ(h.rig->AvailableSite, (std::deque<bool>{true}));

    PassengerWorld w;
    w.pickUp->StartingPoints.resize(1);
    // Spots are handed out when the zone is switched on, which the world has already done. The
    // zone is therefore switched off, the list shortened, the first passenger's spot cleared, and
    // the zone switched on again.
    w.pickUp->object().setActive(false);
    w.passengers[0]->IdelPoint = {};
    w.pickUp->object().setActive(true);
    ASSERT_EQ(w.errors().size(), 1u);
    EXPECT_NE(w.errors()[0].find("PickUp [PickUpManager]"), std::string::npos) << w.errors()[0];
    EXPECT_NE(w.errors()[0].find("StartingPoints has fewer entries (1) than passengers (2)"), std::string::npos)
        << w.errors()[0];
    // Still empty although one spot was left, so a short list hands out no spots at all.
    EXPECT_FALSE(w.passengers[0]->IdelPoint);

    // More spots than passengers is fine: the spare spots stay empty.
    PassengerWorld fewer;
    fewer.pickUp->_Passenger.resize(1);
    fewer.pickUp->object().setActive(false);
    fewer.pickUp->object().setActive(true);
    EXPECT_TRUE(fewer.errors().empty());
}

TEST_F(PickUpTest, ACarWithoutARigIsASceneDataError) {
    h.carObject->getComponent<PlayerManager>()->setEnabled(false);
    // Only the rig goes; the car object stays, so it can still drive into the zone. `h.rig` must
    // not be used after this.
    h.world.destroy(*h.rig);
    h.driveTo(kPickUp);
    h.seconds(1);
    ASSERT_EQ(h.errors().size(), 1u);
    EXPECT_NE(h.errors()[0].find("playerManager"), std::string::npos) << h.errors()[0];
    EXPECT_FALSE(first().CarSittingSystem);
}

}  // namespace
