#include "app/autoplay/stuck_detector.hpp"

namespace autoplay {

namespace {

// Seconds within which the window counts as run out, so frames that add up to it reach it despite
// float rounding of the sum.
constexpr float kTolerance = 1e-4f;

}  // namespace

void StuckDetector::reset() {
    started_ = false;
    sinceGain_ = 0;
}

bool StuckDetector::update(float seconds, float remaining) {
    if (!started_ || remaining <= best_ - minGain_) {
        started_ = true;
        best_ = remaining;
        sinceGain_ = 0;
        return false;
    }
    sinceGain_ += seconds;
    if (sinceGain_ < window_ - kTolerance) return false;
    reset();
    return true;
}

}  // namespace autoplay
