#pragma once
// The world's random sequence. Random choices of the game draw from it, so a headless run (a
// scenario, the autoplay bot) repeats exactly for the same seed. The generator and the conversions
// to ranges are our own (splitmix64), so the sequence is the same with every compiler and library.
// Main thread only.
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }

    // Starts the sequence again from `seed`.
    void reseed(std::uint64_t seed) {
        seed_ = seed;
        state_ = seed;
    }
    std::uint64_t seed() const { return seed_; }

    // 32 uniformly distributed bits.
    std::uint32_t next();
    // A float in [0, 1).
    float value();
    // A float in [min, max); min when max <= min.
    float range(float min, float max);
    // An int in [min, maxExclusive); min when maxExclusive <= min.
    int range(int min, int maxExclusive);

private:
    std::uint64_t seed_ = 1;
    std::uint64_t state_ = 1;
};

}  // namespace engine
