// Following the path line: where along it the bot aims, and how far it still has to go.
#include <gtest/gtest.h>

#include <vector>

#include "app/autoplay/route_follow.hpp"

namespace {

using engine::Vec3;

TEST(RouteFollow, AimsALookAheadFurtherAlongTheLineFromItsNearestPoint) {
    struct Case {
        const char* name;
        std::vector<Vec3> line;
        Vec3 at;
        float lookAhead;
        Vec3 aim;
        float remaining;
    };
    const std::vector<Case> cases = {
        {"on a straight line", {{0, 0, 0}, {0, 0, 100}}, {0, 0, 20}, 10, {0, 0, 30}, 80},
        {"beside it: from the nearest point, plus the way back to it",
         {{0, 0, 0}, {0, 0, 100}},
         {3, 0, 20},
         10,
         {0, 0, 30},
         83},
        {"round a corner", {{0, 0, 0}, {0, 0, 50}, {40, 0, 50}}, {0, 0, 45}, 10, {5, 0, 50}, 45},
        {"past the end: the end", {{0, 0, 0}, {0, 0, 50}}, {0, 0, 46}, 10, {0, 0, 50}, 4},
        {"before the start: from the start", {{0, 0, 10}, {0, 0, 50}}, {0, 0, 0}, 5, {0, 0, 15}, 50},
        {"a line of one point is that point", {{30, 0, 40}}, {0, 0, 0}, 10, {30, 0, 40}, 50},
        {"heights do not count", {{0, 5, 0}, {0, -5, 100}}, {0, 0, 20}, 10, {0, 2, 30}, 80},
        // The line drawn from where the car was a moment ago: the car is already on its second leg.
        {"the nearest leg wins", {{0, 0, 0}, {0, 0, 30}, {30, 0, 30}, {30, 0, 0}}, {25, 0, 31}, 10, {30, 0, 25}, 36},
    };
    for (const Case& c : cases) {
        const autoplay::RouteProgress got = autoplay::followRoute(c.line, c.at, c.lookAhead);
        EXPECT_NEAR(got.aim.x, c.aim.x, 1e-3) << c.name;
        EXPECT_NEAR(got.aim.y, c.aim.y, 1e-3) << c.name;
        EXPECT_NEAR(got.aim.z, c.aim.z, 1e-3) << c.name;
        EXPECT_NEAR(got.remaining, c.remaining, 1e-3) << c.name;
    }
}

}  // namespace
