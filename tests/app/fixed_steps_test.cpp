// The window's clock: uneven wall-clock frames become whole fixed steps, none lost and none made up,
// with the time left over as the share to blend by.
#include "app/fixed_steps.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr double kStep = 1.0 / 60.0;

TEST(FixedSteps, UnevenFramesRunTheStepsTheirTimeCovers) {
    struct Case {
        const char* name;
        std::vector<double> frames;  // wall-clock seconds
        std::vector<int> steps;      // due after each
        float blend;                 // after the last
    };
    const std::vector<Case> cases = {
        {"a frame per step", {kStep, kStep, kStep}, {1, 1, 1}, 0},
        {"fast frames step every other frame", {kStep / 2, kStep / 2, kStep / 2}, {0, 1, 0}, 0.5f},
        {"a slow frame runs several steps", {3.5 * kStep}, {3}, 0.5f},
        {"uneven frames add up", {0.007, 0.031, 0.0, 0.045, 0.004}, {0, 2, 0, 2, 1}, 0.22f},
        {"a stall runs a quarter second's steps", {5.0}, {15}, 0},
        {"a clock that goes back runs nothing", {-1.0, kStep}, {0, 1}, 0},
    };
    for (const Case& c : cases) {
        app::FixedSteps clock(kStep);
        std::vector<int> got;
        for (const double frame : c.frames) got.push_back(clock.advance(frame));
        EXPECT_EQ(got, c.steps) << c.name;
        EXPECT_NEAR(clock.blend(), c.blend, 1e-3) << c.name;
        EXPECT_GE(clock.blend(), 0) << c.name;
        EXPECT_LT(clock.blend(), 1) << c.name;
    }
}

}  // namespace
