#pragma once
// Frame time. Each frame has a real delta (the wall clock in the window, a fixed step headless) and a
// game delta = real delta x time scale. A time scale of 0 stops game time, not real time.
#include <cstdint>

namespace engine {

// Due times within this many seconds of the clock count as reached, so a 0.3 s wait at a 0.1 s step
// fires on the third frame despite float rounding of the accumulated clock.
inline constexpr double kDueTolerance = 1e-6;

struct Time {
    float deltaTime = 0;      // game seconds of this frame
    float realDeltaTime = 0;  // real seconds of this frame
    float timeScale = 1;
    double time = 0;      // game seconds since start
    double realTime = 0;  // real seconds since start
    std::uint64_t frameCount = 0;
};

}  // namespace engine
