#pragma once
// A frame read back from a surface: 8-bit RGBA pixels, rows from the top of the picture down.
#include <cstdint>
#include <vector>

namespace frontend {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<Rgba> data;  // width * height, row by row from the top

    Rgba at(int x, int y) const { return data[static_cast<std::size_t>(y) * width + x]; }
};

}  // namespace frontend
