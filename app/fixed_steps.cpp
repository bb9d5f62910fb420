#include "app/fixed_steps.hpp"

#include <algorithm>
#include <cmath>

namespace app {

int FixedSteps::advance(double seconds) {
    pending_ += std::clamp(seconds, 0.0, kLongestFrame);
    // A frame of exactly n steps runs n, whatever the rounding of the sum.
    const double steps = std::floor(pending_ / step_ + 1e-9);
    pending_ = std::max(0.0, pending_ - steps * step_);
    return static_cast<int>(steps);
}

}  // namespace app
