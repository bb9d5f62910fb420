// The drop-off zone: the first passenger on board gets out, thanks the driver and walks to its
// destination, on the zone's timeline from the car's arrival to the controls' return.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/missions/passenger_world.hpp"

namespace {

using engine::Vec3;
using missionstest::kDropOff;
using missionstest::kPickUp;
using missionstest::PassengerWorld;

bool near(const Vec3& a, const Vec3& b, float tolerance) { return engine::distance(a, b) <= tolerance; }

int countLogged(const PassengerWorld& h, const std::string& text) {
    int n = 0;
    for (const auto& line : h.log->lines()) n += line.text == text;
    return n;
}

class DropOffTest : public ::testing::Test {
protected:
    // Both passengers board at the pick-up zone and the car has its controls back.
    void boardBoth() {
        h.driveTo(kPickUp);
        h.seconds(8);
        ASSERT_TRUE(h.controlsBack());
        ASSERT_EQ(first().object().parent(), &h.objectWithId("passengerDoor"));
        ASSERT_EQ(second().object().parent(), &h.objectWithId("passengerDoor"));
    }
    // Drives into the drop-off zone and returns the time of arrival.
    double arrive() {
        h.driveTo(kDropOff);
        return h.world.time().time;
    }
    void runTo(double t) {
        while (h.world.time().time < t - 1e-6) h.world.step();
    }
    Passenger& first() { return *h.passengers[0]; }
    Passenger& second() { return *h.passengers[1]; }
    int doorCloses() const {
        const auto& triggers = h.objectWithId("doorAnimator").getComponent<engine::Animator>()->triggersSet();
        return static_cast<int>(std::count(triggers.begin(), triggers.end(), "DoorClose"));
    }

    PassengerWorld h;
};

TEST_F(DropOffTest, OnlyTheFirstPassengerGetsOutOnTheZonesTimeline) {
    boardBoth();
    const int doorsBefore = doorCloses();
    const int hidesBefore = countLogged(h, "UIP_Hide");
    const int showsBefore = countLogged(h, "UIP_Show");
    h.level->NumerOfPerson = 2;
    const double t0 = arrive();
    EXPECT_TRUE(h.dropOff->check);
    EXPECT_EQ(h.level->NumerOfPerson, 0);
    EXPECT_FALSE(h.objectWithId("dropOffMarker").activeSelf());
    EXPECT_TRUE(h.objectWithId("dropOffPavement").activeSelf());
    EXPECT_TRUE(h.car->canControl);  // the zone does not stop the car
    EXPECT_EQ(h.dropOff->CarExit_CloseDoor_PassengerPos.get(), &h.objectWithId("passengerDoor"));
    EXPECT_EQ(h.dropOff->StartForExitPos.get(), &h.objectWithId("passengerExit"));

    runTo(t0 + 0.49);
    EXPECT_EQ(countLogged(h, "UIP_Hide"), hidesBefore);
    runTo(t0 + 0.51);
    EXPECT_EQ(countLogged(h, "UIP_Hide"), hidesBefore + 1);

    runTo(t0 + 0.99);
    EXPECT_EQ(doorCloses(), doorsBefore);
    runTo(t0 + 1.01);
    EXPECT_EQ(doorCloses(), doorsBefore + 1);

    runTo(t0 + 1.29);
    EXPECT_NE(first().object().parent(), nullptr);
    runTo(t0 + 1.31);
    EXPECT_EQ(first().object().parent(), nullptr);
    EXPECT_TRUE(first().animator->isTriggerSet("CarExit"));
    EXPECT_EQ(hudtest::oneShotNames(*first().VoiceOverSource), std::vector<std::string>{"ThankYou"});
    EXPECT_EQ(first().TargetPoint.get(), &h.objectWithId("home"));
    EXPECT_FALSE(first().CarExitSystem);

    // Out by the door and over to the leaving point, then off on foot 2.5 s after leaving the seat.
    runTo(t0 + 3.79);
    EXPECT_TRUE(near(h.position(first().object()), h.position("passengerExit"), 0.1f));
    EXPECT_FALSE(first().CarExitSystem);
    runTo(t0 + 3.81);
    EXPECT_TRUE(first().CarExitSystem);
    EXPECT_TRUE(first().agent->enabled());
    EXPECT_EQ(first().animator->currentState(), "Walk");

    // The controls grow back 4 s after the passenger left its seat, and the car is the player's 1 s later.
    runTo(t0 + 5.29);
    EXPECT_EQ(countLogged(h, "UIP_Show"), showsBefore);
    runTo(t0 + 5.31);
    EXPECT_EQ(countLogged(h, "UIP_Show"), showsBefore + 1);
    runTo(t0 + 6.3);
    EXPECT_TRUE(h.controlsBack());

    // The second passenger rides on; the seats stay taken.
    EXPECT_EQ(second().object().parent(), &h.objectWithId("passengerDoor"));
    EXPECT_FALSE(second().CarExitSystem);
    EXPECT_TRUE(hudtest::oneShotNames(*second().VoiceOverSource).empty());
    EXPECT_EQ(h.rig->AvailableSite, (std::deque<bool>{false, false}));
    EXPECT_TRUE(h.errors().empty());
}

TEST_F(DropOffTest, ThePassengerStopsAtItsDestinationAndTurnsToIt) {
    boardBoth();
    const double t0 = arrive();
    runTo(t0 + 3.81);
    ASSERT_TRUE(first().CarExitSystem);
    const engine::SceneObject& home = h.objectWithId("home");
    while (first().CarExitSystem && h.world.time().time < t0 + 10) h.world.step();
    ASSERT_FALSE(first().CarExitSystem);
    EXPECT_LE(engine::distance(h.position(first().object()), h.position(home)), 0.5f);
    EXPECT_EQ(first().animator->currentState(), "Idle");
    EXPECT_EQ(first().AnimStatus, 0);
    h.seconds(1.1);
    EXPECT_NEAR(first().transform().eulerAngles().y, home.transform().eulerAngles().y, 0.5f);
    EXPECT_LE(engine::distance(h.position(first().object()), h.position(home)), 0.5f);  // it stays there
    EXPECT_TRUE(h.errors().empty());
}

TEST_F(DropOffTest, WithNobodyOnBoardTheControlsStayHidden) {
    const double t0 = arrive();
    runTo(t0 + 7);
    EXPECT_TRUE(h.logged("UIP_Hide"));
    EXPECT_FALSE(h.logged("UIP_Show"));
    EXPECT_EQ(doorCloses(), 0);
    EXPECT_FLOAT_EQ(h.scaleOf(h.vehPanel), 0);
    EXPECT_TRUE(h.errors().empty());
}

TEST_F(DropOffTest, TheZoneFiresOncePerScene) {
    boardBoth();
    const double t0 = arrive();
    runTo(t0 + 6.5);
    h.driveTo({0, 0, 40});
    h.seconds(0.5);
    arrive();
    h.seconds(7);
    EXPECT_EQ(countLogged(h, "UIP_Hide"), 2);  // the pick-up's and the first drop-off's
    EXPECT_EQ(second().object().parent(), &h.objectWithId("passengerDoor"));
}

}  // namespace
