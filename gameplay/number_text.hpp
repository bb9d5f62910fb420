#pragma once
// Numbers in log lines: the shortest decimal text that reads back as the same float ("0.2", "1",
// "-3.5"), as a player-facing log would print it.
#include <array>
#include <charconv>
#include <string>

inline std::string numberText(float value) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}
