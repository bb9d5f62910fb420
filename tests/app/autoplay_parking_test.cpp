// Parking: the pedals the bot holds for a bay, driving in, lining up to reverse and backing in,
// and how it gets unstuck.
#include <gtest/gtest.h>

#include <vector>

#include "app/autoplay/parking.hpp"

namespace {

using autoplay::BaySight;
using autoplay::CarSight;
using autoplay::Parker;
using autoplay::PedalChoice;
using autoplay::Steer;

constexpr engine::Vec3 kNorth{0, 0, 1};
constexpr engine::Vec3 kSouth{0, 0, -1};
constexpr engine::Vec3 kEast{1, 0, 0};

// A bay 6 m long with its middle at z = 20, its mouth to the south: cars move into it northwards.
BaySight bayAhead(bool reverse) { return {{0, 0, 20}, kNorth, 6, reverse}; }

TEST(Parking, FirstChoiceForTheBay) {
    struct Case {
        const char* name;
        bool reverse;
        CarSight car;
        PedalChoice expected;
    };
    const std::vector<Case> cases = {
        {"on the axis, facing in: gas, straight", false, {{0, 0, 0}, kNorth, 0}, {true, false, Steer::Straight}},
        {"beside the axis to the left: steers right onto it",
         false,
         {{-3, 0, 5}, kNorth, 5},
         {true, false, Steer::Right}},
        {"too fast for manoeuvring: brake", false, {{0, 0, 5}, kNorth, 20}, {false, true, Steer::Straight}},
        {"reverse bay, lined up in front of it, nose out: backs in",
         true,
         {{0, 0, 5}, kSouth, 0},
         {false, true, Steer::Straight}},
        {"reverse bay, backing fast enough: lets the pedal go",
         true,
         {{0, 0, 5}, kSouth, -8},
         {false, false, Steer::Straight}},
        {"reverse bay, the tail left of the axis: the wheel turned right takes it back",
         true,
         {{1.5f, 0, 5}, kSouth, -2},
         {false, true, Steer::Right}},
        {"reverse bay, facing in: turns round to drive out along the axis",
         true,
         {{0.5f, 0, 5}, kNorth, 0},
         {true, false, Steer::Left}},
        {"reverse bay, across the axis: lines up first", true, {{0, 0, 5}, kEast, 0}, {true, false, Steer::Right}},
    };
    for (const Case& c : cases) {
        Parker parker;
        const PedalChoice got = parker.choose(c.car, bayAhead(c.reverse), 1.0f / 60);
        EXPECT_EQ(got.gas, c.expected.gas) << c.name;
        EXPECT_EQ(got.brake, c.expected.brake) << c.name;
        EXPECT_EQ(got.steer, c.expected.steer) << c.name;
    }
}

TEST(Parking, StuckBackingInPullsForwardThenLinesUpAgain) {
    Parker parker;
    const CarSight car{{0, 0, 8}, kSouth, 0};  // lined up, but getting no nearer
    for (int frame = 0; frame < 60 * 4; ++frame) parker.choose(car, bayAhead(true), 1.0f / 60);
    const PedalChoice pulling = parker.choose(car, bayAhead(true), 1.0f / 60);
    EXPECT_TRUE(pulling.gas);
    EXPECT_FALSE(pulling.brake);
    for (int frame = 0; frame < 60 * 2; ++frame) parker.choose(car, bayAhead(true), 1.0f / 60);
    const PedalChoice again = parker.choose(car, bayAhead(true), 1.0f / 60);
    EXPECT_FALSE(again.gas);
    EXPECT_TRUE(again.brake);  // lined up still: backing in once more
}

}  // namespace
