// The door entry point: the timing of getting in (slide to the door, door opens, onto the seat, the
// static door shown, the animated door hidden), getting out, and the turn-and-move helper.
#include <gtest/gtest.h>

#include "tests/gameplay/guide_fixture.hpp"

namespace {

using engine::Vec3;

// Follows the character through the door entry by checking its position, its parent and the state
// of the doors at exact times. Tests start at time 0 with DoorOpen or DoMoveOnPoint and then use
// runTo, which takes a time since the start of the world and not a length. Positions are compared
// with a tolerance of one millimetre, since the moves end on rounded values.
bool near(const Vec3& a, const Vec3& b) { return engine::distance(a, b) < 1e-3f; }

class DoorEntryTest : public ::testing::Test {
protected:
    // Read from the scene on each call, so the result follows the car when it has been moved or
    // turned.
    Vec3 besideSeat() const { return h.besideSeat->transform().position(); }
    Vec3 seat() const { return h.seat->transform().position(); }
    Vec3 player() const { return h.player->transform().position(); }
    // Steps the world until its clock reaches t, and does nothing if that time has passed. The
    // small margin keeps rounding in the summed frame times from adding an extra frame.
    void runTo(double t) {
        while (h.world.time().time < t - 1e-6) h.world.step();
    }

    guidetest::GuideWorld h;
};

// Four stages of one second each: slide to the door until 1 s, door opening until 2 s, move onto
// the seat until 3 s, then the animated door hidden at 4 s. The checks at 1.99 and 2.5 s show that
// the character waits for the door before it moves on.
TEST_F(DoorEntryTest, GettingInTakesFourSecondsStepByStep) {
    h.door->DoorOpen(h.player->ref());
    EXPECT_TRUE(h.door->isPlayerEnterTheCar);

    runTo(0.9);
    EXPECT_FALSE(near(player(), besideSeat()));
    EXPECT_TRUE(h.doorAnimator->triggersSet().empty());
    runTo(1.0);
    EXPECT_TRUE(near(player(), besideSeat()));
    EXPECT_TRUE(h.doorAnimator->isTriggerSet("DoorOpen"));
    EXPECT_EQ(h.player->parent(), h.besideSeat);

    runTo(1.99);
    EXPECT_TRUE(near(player(), besideSeat()));
    runTo(2.5);
    EXPECT_FALSE(near(player(), besideSeat()));
    EXPECT_FALSE(near(player(), seat()));
    runTo(2.99);
    EXPECT_FALSE(h.leftDoor->activeSelf());
    runTo(3.0);
    EXPECT_TRUE(near(player(), seat()));
    EXPECT_TRUE(h.leftDoor->activeSelf());
    runTo(3.99);
    EXPECT_TRUE(h.doorAnimator->object().activeSelf());
    runTo(4.0);
    EXPECT_FALSE(h.doorAnimator->object().activeSelf());
    EXPECT_TRUE(h.errors().empty());
}

TEST_F(DoorEntryTest, OpeningResetsAPendingClose) {
    // Left over as if from an earlier exit. If it stayed set, the animator would hold both
    // triggers at once.
    h.doorAnimator->setTrigger("DoorClose");
    h.door->DoorOpen(h.player->ref());
    runTo(1.0);
    EXPECT_FALSE(h.doorAnimator->isTriggerSet("DoorClose"));
    EXPECT_TRUE(h.doorAnimator->isTriggerSet("DoorOpen"));
}

TEST_F(DoorEntryTest, SeatedCharacterRidesWithTheCar) {
    h.door->DoorOpen(h.player->ref());
    runTo(3.0);
    // No time is run after the move, so the character can follow only by being attached to the
    // car.
    h.carObject->transform().setPosition(h.carObject->transform().position() + Vec3{10, 0, 0});
    EXPECT_TRUE(near(player(), seat()));
}

// Seating does not depend on either reference. Without them the static door is not shown and the
// animated one is not hidden, so both keep their starting state, and no error is recorded.
TEST_F(DoorEntryTest, WithoutRigOrAnimatedDoorTheCharacterIsStillSeated) {
    h.door->Manager = {};
    h.door->DoorAnimation = {};
    h.door->DoorOpen(h.player->ref());
    runTo(4.1);
    EXPECT_TRUE(near(player(), seat()));
    EXPECT_FALSE(h.leftDoor->activeSelf());
    EXPECT_TRUE(h.doorAnimator->object().activeSelf());
    EXPECT_TRUE(h.errors().empty());
}

// The step out takes half a second, from 4 s to 4.5 s, and the character stays attached until it
// is finished. With the car turned by 90 degrees, a step along the world's x axis would end in a
// different place and fail the last check.
TEST_F(DoorEntryTest, GettingOutStepsHalfAMetreSidewaysInTheSeatsFrameThenLetsGo) {
    h.carObject->transform().setEulerAngles({0, 90, 0});  // turned: the seat's sideways axis is not the world's x
    h.door->DoorOpen(h.player->ref());
    runTo(4.0);
    const Vec3 seated = player();

    h.door->DoorClose();
    EXPECT_TRUE(h.doorAnimator->isTriggerSet("DoorClose"));
    EXPECT_FALSE(h.doorAnimator->isTriggerSet("DoorOpen"));
    runTo(4.4);
    EXPECT_EQ(h.player->parent(), h.besideSeat);
    runTo(4.5);
    EXPECT_EQ(h.player->parent(), nullptr);
    EXPECT_TRUE(near(player(), seated + h.besideSeat->transform().right() * 0.5f));
}

TEST_F(DoorEntryTest, MoveOnPointTurnsAndMovesInOneSecond) {
    engine::SceneObject& figure = h.world.createObject("Figure");
    h.door->DoMoveOnPoint(figure.ref());
    runTo(0.5);
    EXPECT_FALSE(near(figure.transform().position(), besideSeat()));
    runTo(1.0);
    EXPECT_TRUE(near(figure.transform().position(), besideSeat()));
    const Vec3 facing = figure.transform().forward();
    const Vec3 wanted = h.besideSeat->transform().forward();
    // Both directions have length one, so their dot product is 1 when they point the same way.
    EXPECT_NEAR(engine::dot(facing, wanted), 1, 1e-4f);
}

}  // namespace
