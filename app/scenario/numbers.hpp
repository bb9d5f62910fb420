#pragma once
// Numbers as scenario lines write them.
#include <optional>
#include <string_view>

namespace app {

// A finite decimal that a float holds: "nan" and "inf" are words, and a value too large for a float
// (1e39) or too small to be held exactly enough, other than 0 (anything under about 1.2e-38 in size,
// such as 1e-40), is no number.
std::optional<double> scenarioNumber(std::string_view text);

// A whole number in the 32-bit range.
std::optional<int> scenarioInt(std::string_view text);

}  // namespace app
