// The stuck detector: quiet while the distance left shrinks, stuck after a window without gain.
#include <gtest/gtest.h>

#include "app/autoplay/stuck_detector.hpp"

namespace {

constexpr float kFrame = 1.0f / 60;

// Frames until the detector says stuck, with the distance left given per frame; -1 within `most`.
template <class F>
int framesUntilStuck(autoplay::StuckDetector& detector, F remainingAt, int most) {
    for (int frame = 0; frame < most; ++frame)
        if (detector.update(kFrame, remainingAt(frame))) return frame;
    return -1;
}

TEST(StuckDetector, ProgressKeepsItQuiet) {
    autoplay::StuckDetector detector(4, 1);
    // Half a metre a second: a metre every two seconds, within the four-second window.
    EXPECT_EQ(framesUntilStuck(
                  detector, [](int f) { return 100 - 0.5f * f * kFrame; }, 60 * 60),
              -1);
}

TEST(StuckDetector, NoGainForTheWindowIsStuckOnceThenItWatchesAnew) {
    autoplay::StuckDetector detector(4, 1);
    // Standing still: the first frame sets the best, four seconds later it is stuck.
    EXPECT_EQ(framesUntilStuck(
                  detector, [](int) { return 30.0f; }, 60 * 10),
              240);
    // Creeping at a tenth of the needed gain restarts nothing: stuck again after a full window.
    EXPECT_EQ(framesUntilStuck(
                  detector, [](int f) { return 30 - 0.001f * f; }, 60 * 10),
              240);
    // Falling back (the car rolled away) is no gain either.
    EXPECT_EQ(framesUntilStuck(
                  detector, [](int f) { return 30 + 0.01f * f; }, 60 * 10),
              240);
}

TEST(StuckDetector, ResetForgetsTheBest) {
    autoplay::StuckDetector detector(4, 1);
    EXPECT_EQ(framesUntilStuck(
                  detector, [](int) { return 10.0f; }, 120),
              -1);
    detector.reset();
    // A new goal, further away than the old best: that is where the watch starts from.
    EXPECT_EQ(framesUntilStuck(
                  detector, [](int f) { return 80 - 0.5f * f * kFrame; }, 60 * 20),
              -1);
}

}  // namespace
