// The sprites drawn from their names: each shape covers its middle and leaves what lies outside it
// clear, with soft edges; a name of no shape is a plain square.
#include "app/frontend/render_sprites.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int kSize = 64;

std::uint8_t at(const std::vector<std::uint8_t>& c, int x, int y) { return c[static_cast<std::size_t>(y) * kSize + x]; }

TEST(SpriteShapes, EachCoversItsShapeAndNothingElse) {
    struct Case {
        const char* name;
        int x, y;
        bool covered;
    };
    const Case cases[] = {
        {"Circle", 32, 32, true}, {"Circle", 1, 1, false},    {"Circle", 32, 2, true},   {"Ring", 32, 32, false},
        {"Ring", 32, 6, true},    {"Ring", 1, 1, false},      {"Rounded", 32, 32, true}, {"Rounded", 1, 1, false},
        {"Rounded", 32, 2, true}, {"Arrow", 32, 4, true},     {"Arrow", 4, 8, false},    {"Arrow", 8, 60, true},
        {"Anything", 0, 0, true}, {"Anything", 63, 63, true},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> coverage = frontend::spriteCoverage(c.name, kSize);
        ASSERT_EQ(coverage.size(), static_cast<std::size_t>(kSize * kSize));
        if (c.covered)
            EXPECT_GT(at(coverage, c.x, c.y), 200) << c.name << " at " << c.x << "," << c.y;
        else
            EXPECT_LT(at(coverage, c.x, c.y), 55) << c.name << " at " << c.x << "," << c.y;
    }
    // Soft edges: a circle's rim has pixels partly covered.
    const std::vector<std::uint8_t> circle = frontend::spriteCoverage("Circle", kSize);
    int partial = 0;
    for (const std::uint8_t v : circle) partial += v > 0 && v < 255;
    EXPECT_GT(partial, 50);
}

}  // namespace
