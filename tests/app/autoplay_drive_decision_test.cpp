// The bot's driving decision: which pedals and steering buttons it holds for a point of the route
// ahead of, beside or behind the car, at the speeds that matter.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "app/autoplay/drive_decision.hpp"

namespace {

using autoplay::PedalChoice;
using autoplay::Steer;

constexpr engine::Vec3 kNorth{0, 0, 1};

}  // namespace

namespace autoplay {

// What a failed expectation shows of a choice.
void PrintTo(const PedalChoice& c, std::ostream* out) {
    *out << (c.gas ? "gas" : "no gas") << ", " << (c.brake ? "brake" : "no brake") << ", "
         << (c.steer == Steer::Left    ? "left"
             : c.steer == Steer::Right ? "right"
                                       : "straight");
}

}  // namespace autoplay

namespace {

constexpr engine::Vec3 kEast{1, 0, 0};

TEST(DriveDecision, SteersTowardThePointAtASpeedForHowFarRoundItIs) {
    struct Case {
        const char* name;
        engine::Vec3 forward;
        float speedKmh;
        engine::Vec3 aim;  // the car stands at the origin
        PedalChoice expected;
    };
    const std::vector<Case> cases = {
        {"ahead from a standstill: gas", kNorth, 0, {0, 0, 20}, {true, false, Steer::Straight}},
        {"ahead at cruising speed: coast", kNorth, 55, {0, 0, 20}, {false, false, Steer::Straight}},
        {"ahead, much too fast: brake", kNorth, 70, {0, 0, 20}, {false, true, Steer::Straight}},
        {"a hair to the right: the wheel is left alone", kNorth, 20, {0.5f, 0, 20}, {true, false, Steer::Straight}},
        {"30 degrees right, slow: right and gas", kNorth, 10, {10, 0, 17.3f}, {true, false, Steer::Right}},
        {"30 degrees left, too fast for the corner: left and brake",
         kNorth,
         45,
         {-10, 0, 17.3f},
         {false, true, Steer::Left}},
        {"facing east, a point to the north is on the left", kEast, 5, {5, 0, 10}, {true, false, Steer::Left}},
        {"facing east, a point to the south is on the right", kEast, 5, {5, 0, -10}, {true, false, Steer::Right}},
        {"square to the right: tight, slow", kNorth, 20, {15, 0, 0}, {false, true, Steer::Right}},
        {"behind on the right, far: turn round forwards", kNorth, 0, {10, 0, -30}, {true, false, Steer::Right}},
        {"behind on the left, far: turn round forwards", kNorth, 0, {-10, 0, -30}, {true, false, Steer::Left}},
        {"behind on the right, near: back up to it, tail to the right",
         kNorth,
         0,
         {2, 0, -6},
         {false, true, Steer::Right}},
        {"behind on the left, near: back up to it, tail to the left",
         kNorth,
         0,
         {-2, 0, -6},
         {false, true, Steer::Left}},
        {"right behind, near: back up straight", kNorth, 0, {0, 0, -6}, {false, true, Steer::Straight}},
        {"rolling backwards, the point ahead: gas", kNorth, -8, {0, 0, 20}, {true, false, Steer::Straight}},
        {"nearly standing in a tight turn: no brake", kNorth, 2, {15, 0, 1}, {true, false, Steer::Right}},
    };
    for (const Case& c : cases) {
        const PedalChoice got = autoplay::decideDrive({{0, 0, 0}, c.forward, c.speedKmh}, c.aim, c.aim);
        EXPECT_EQ(got.gas, c.expected.gas) << c.name;
        EXPECT_EQ(got.brake, c.expected.brake) << c.name;
        EXPECT_EQ(got.steer, c.expected.steer) << c.name;
    }
}

TEST(DriveDecision, TheCarsPlaceCountsNotOnlyItsHeading) {
    // The same point is ahead of one car and behind another facing the same way.
    const engine::Vec3 aim{50, 0, 50};
    EXPECT_EQ(autoplay::decideDrive({{50, 0, 20}, kNorth, 0}, aim, aim), (PedalChoice{true, false, Steer::Straight}));
    EXPECT_EQ(autoplay::decideDrive({{50, 0, 55}, kNorth, 0}, aim, aim), (PedalChoice{false, true, Steer::Straight}));
}

TEST(DriveDecision, ABendFurtherDownTheRouteSlowsTheCarBeforeItSteers) {
    const autoplay::CarSight car{{0, 0, 0}, kNorth, 55};
    const engine::Vec3 aim{0, 0, 12};
    // The road runs straight on: hold the speed.
    EXPECT_EQ(autoplay::decideDrive(car, aim, {0, 0, 40}), (PedalChoice{false, false, Steer::Straight}));
    // It turns off to the right 30 m on: brake for the bend, still straight.
    EXPECT_EQ(autoplay::decideDrive(car, aim, {20, 0, 30}), (PedalChoice{false, true, Steer::Straight}));
    // Slowed to the bend's speed, the gas goes on again.
    EXPECT_EQ(autoplay::decideDrive({{0, 0, 0}, kNorth, 20}, aim, {20, 0, 30}),
              (PedalChoice{true, false, Steer::Straight}));
}

}  // namespace
