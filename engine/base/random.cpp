#include "engine/base/random.hpp"

namespace engine {

std::uint32_t Random::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
}

float Random::value() {
    // 24 random bits: every value is exactly representable and below 1.
    return static_cast<float>(next() >> 8) / 16777216.0f;
}

float Random::range(float min, float max) {
    if (!(max > min)) return min;
    const float v = min + (max - min) * value();
    return v < max ? v : min;  // rounding of a wide range may land on max
}

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Multiply-shift maps 32 bits onto the span without the bias of a plain modulo of small spans.
    const std::uint64_t offset = (static_cast<std::uint64_t>(next()) * span) >> 32;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(offset));
}

}  // namespace engine
