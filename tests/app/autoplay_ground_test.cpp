// The bot's ground geometry: bearings to the right are positive, and the walking joystick is pushed
// relative to the camera.
#include <gtest/gtest.h>

#include <vector>

#include "app/autoplay/ground.hpp"

namespace {

using engine::Vec3;

// Pins the sign and axis conventions of the bot's ground helpers, on which its steering and
// walking depend. North is +z, east is +x and y is height, which bearing and stickToward leave
// out. Angles are in degrees, clockwise seen from above, both where bearing measures one and where
// turnedOnGround applies one.
constexpr Vec3 kNorth{0, 0, 1}, kEast{1, 0, 0}, kSouth{0, 0, -1}, kWest{-1, 0, 0};

TEST(Ground, BearingsArePositiveToTheRight) {
    struct Case {
        const char* name;
        Vec3 forward;
        Vec3 to;
        float degrees;
    };
    const std::vector<Case> cases = {
        {"straight ahead", kNorth, {0, 0, 10}, 0},
        {"east of a car facing north is right", kNorth, {10, 0, 0}, 90},
        {"west of a car facing north is left", kNorth, {-10, 0, 0}, -90},
        {"north of a car facing east is left", kEast, {0, 0, 10}, -90},
        {"half right", kNorth, {10, 0, 10}, 45},
        {"behind", kNorth, {0, 0, -10}, 180},
        {"heights do not count", kNorth, {10, 50, 0}, 90},
        {"the point itself: nothing to turn to", kNorth, {0, 0, 0}, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(autoplay::bearing({0, 0, 0}, c.forward, c.to), c.degrees, 1e-3) << c.name;
}

TEST(Ground, TheJoystickIsPushedAwayFromTheCameraToWalkAhead) {
    struct Case {
        const char* name;
        Vec3 walk;
        Vec3 view;
        // x is to the camera's right and y is away from it.
        engine::Vec2 push;
    };
    const std::vector<Case> cases = {
        {"away from the camera: up", kNorth, kNorth, {0, 1}},
        {"to the camera's right: right", kEast, kNorth, {1, 0}},
        {"towards the camera: down", kSouth, kNorth, {0, -1}},
        {"the camera looking east, walking north: left", kNorth, kEast, {-1, 0}},
        {"the camera looking west, walking north: right", kNorth, kWest, {1, 0}},
        {"a camera looking down at a slant counts by its heading", kNorth, {0, -5, 1}, {0, 1}},
        {"a long direction is a full push", {0, 0, 30}, kNorth, {0, 1}},
    };
    for (const Case& c : cases) {
        const engine::Vec2 got = autoplay::stickToward(c.walk, c.view);
        EXPECT_NEAR(got.x, c.push.x, 1e-5) << c.name;
        EXPECT_NEAR(got.y, c.push.y, 1e-5) << c.name;
    }
}

TEST(Ground, TurningOnTheGroundIsClockwiseSeenFromAbove) {
    // A quarter turn fixes the direction, north to east; the half turn below ends in the west
    // whichever way it goes and covers a negative angle.
    const Vec3 right = autoplay::turnedOnGround(kNorth, 90);
    EXPECT_NEAR(right.x, 1, 1e-5);
    EXPECT_NEAR(right.z, 0, 1e-5);
    const Vec3 back = autoplay::turnedOnGround(kEast, -180);
    EXPECT_NEAR(back.x, -1, 1e-5);
    EXPECT_NEAR(back.z, 0, 1e-5);
}

}  // namespace
