#include "app/scenario/numbers.hpp"

#include <charconv>
#include <cmath>
#include <limits>

namespace app {

std::optional<double> scenarioNumber(std::string_view text) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);  // reports doubles out of range
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    // Below the smallest normal float a value keeps few of its digits or becomes 0.
    const double size = std::fabs(value);
    if (size > std::numeric_limits<float>::max() || (size != 0 && size < std::numeric_limits<float>::min()))
        return std::nullopt;
    return value;
}

std::optional<int> scenarioInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace app
