// The sprites drawn from their names: each shape covers its middle and leaves what lies outside it
// clear, with soft edges; a name of no shape is a plain square; each icon is its own picture inside
// its square.
#include "app/frontend/render_sprites.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/frontend/render_icons.hpp"
#include "engine/services/assets.hpp"

namespace {

// The sample points in both tables are pixel positions for this size; another value would move
// them off the features they probe.
constexpr int kSize = 64;

// Pixels lie row by row, a byte each: (32, 4) is byte 4 * 64 + 32 = 288. The index is unchecked,
// so x and y must stay within 0 to 63.
std::uint8_t at(const std::vector<std::uint8_t>& c, int x, int y) { return c[static_cast<std::size_t>(y) * kSize + x]; }

TEST(SpriteShapes, EachCoversItsShapeAndNothingElse) {
    struct Case {
        const char* name;
        int x, y;
        bool covered;
    };
    // The middle of pixel (1, 1) is about 43 from the centre, beyond any circle that fits the
    // square, while (32, 2) is 29.5 away. Rounded is told from a plain square by its clear corner.
    // Anything names no shape, so its outermost corners must be full.
    const Case cases[] = {
        {"Circle", 32, 32, true}, {"Circle", 1, 1, false},    {"Circle", 32, 2, true},   {"Ring", 32, 32, false},
        {"Ring", 32, 6, true},    {"Ring", 1, 1, false},      {"Rounded", 32, 32, true}, {"Rounded", 1, 1, false},
        {"Rounded", 32, 2, true}, {"Arrow", 32, 4, true},     {"Arrow", 4, 8, false},    {"Arrow", 8, 60, true},
        {"Anything", 0, 0, true}, {"Anything", 63, 63, true},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> coverage = frontend::spriteCoverage(c.name, kSize);
        // Stops the test on a wrong size, since the lookups below would hit the wrong pixel or run
        // past the end.
        ASSERT_EQ(coverage.size(), static_cast<std::size_t>(kSize * kSize));
        // Values from 55 to 200 fail either way, so a point must lie clear of the soft edges.
        if (c.covered)
            EXPECT_GT(at(coverage, c.x, c.y), 200) << c.name << " at " << c.x << "," << c.y;
        else
            EXPECT_LT(at(coverage, c.x, c.y), 55) << c.name << " at " << c.x << "," << c.y;
    }
    // Soft edges: a circle's rim has pixels partly covered.
    const std::vector<std::uint8_t> circle = frontend::spriteCoverage("Circle", kSize);
    int partial = 0;
    // Each comparison adds 0 or 1; a hard-edged circle would leave the count at 0.
    for (const std::uint8_t v : circle) partial += v > 0 && v < 255;
    EXPECT_GT(partial, 50);
}

TEST(SpriteIcons, EachShowsItsFeatures) {
    struct Case {
        const char* name;
        int x, y;  // pixels from the top left
        bool covered;
        const char* what;
    };
    // Each icon has a covered and a clear point, so neither a full square nor an empty picture
    // passes. In Gear the tooth probed 27.5 from the centre is full while the gap about 25 away is
    // clear, which a round disc could not satisfy.
    const Case cases[] = {
        {"Coin", 32, 4, true, "rim"},
        {"Coin", 32, 9, false, "groove"},
        {"Coin", 32, 32, false, "slot"},
        {"Fuel", 23, 41, true, "body"},
        {"Fuel", 23, 19, false, "window"},
        {"Fuel", 55, 40, true, "hose"},
        {"Lock", 47, 51, true, "body"},
        {"Lock", 32, 42, false, "keyhole"},
        {"Lock", 32, 20, false, "in the shackle"},
        {"Star", 32, 34, true, "middle"},
        {"Star", 15, 15, false, "between points"},
        {"Car", 48, 46, true, "wheel"},
        {"Car", 48, 54, false, "under the arch"},
        {"Car", 25, 23, false, "window"},
        {"Car", 32, 38, true, "door"},
        {"Play", 25, 32, true, "middle"},
        {"Play", 47, 12, false, "above the slope"},
        {"Gear", 32, 32, false, "hole"},
        {"Gear", 46, 32, true, "wheel"},
        {"Gear", 59, 32, true, "tooth"},
        {"Gear", 55, 22, false, "between teeth"},
        {"Cart", 38, 27, true, "basket"},
        {"Cart", 38, 51, false, "under the frame"},
        {"Home", 32, 15, true, "roof"},
        {"Home", 32, 54, false, "door"},
        {"Home", 6, 6, false, "beside the roof"},
        {"Pause", 20, 32, true, "bar"},
        {"Pause", 32, 32, false, "gap"},
        {"Video", 12, 22, true, "body"},
        {"Video", 22, 32, false, "play mark"},
        {"Video", 59, 32, true, "lens"},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> coverage = frontend::spriteCoverage(c.name, kSize);
        if (c.covered)
            EXPECT_GT(at(coverage, c.x, c.y), 200) << c.name << " " << c.what;
        else
            EXPECT_LT(at(coverage, c.x, c.y), 55) << c.name << " " << c.what;
    }
}

TEST(SpriteIcons, EachIsFilledFitsItsSquareAndDiffersFromEveryOtherSprite) {
    std::vector<std::string> all = {"Circle", "Ring", "Rounded", "Arrow"};
    for (const std::string_view icon : frontend::iconNames()) all.emplace_back(icon);
    // Four shapes plus eleven icons: adding an icon means raising this number.
    ASSERT_EQ(all.size(), 15u);
    engine::AssetTable assets;
    frontend::addSpriteShapes(assets);
    std::vector<std::vector<std::uint8_t>> pictures;
    for (const std::string& name : all) {
        EXPECT_NE(assets.find<engine::Sprite>(name), nullptr) << name;
        pictures.push_back(frontend::spriteCoverage(name, kSize));
        const std::vector<std::uint8_t>& c = pictures.back();
        int covered = 0, onTheBorder = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                covered += at(c, x, y) > 128;
                // Even the faintest coverage counts, so a name that fell back to the plain square
                // would fail here.
                if (x == 0 || y == 0 || x == kSize - 1 || y == kSize - 1) onTheBorder += at(c, x, y) > 0;
            }
        EXPECT_GT(covered, kSize * kSize / 8) << name;
        EXPECT_EQ(onTheBorder, 0) << name;
    }
    // Starting b after a gives 15 * 14 / 2 = 105 pairs, with no picture compared to itself.
    for (std::size_t a = 0; a < all.size(); ++a)
        for (std::size_t b = a + 1; b < all.size(); ++b) {
            int differ = 0;
            // The bytes widen to int before subtracting, so a negative difference does not wrap.
            // Slight changes along soft edges stay under the threshold.
            for (std::size_t i = 0; i < pictures[a].size(); ++i)
                differ += std::abs(pictures[a][i] - pictures[b][i]) > 128;
            // 4096 / 20 is 204 in whole numbers, so at least 205 pixels must differ.
            EXPECT_GT(differ, kSize * kSize / 20) << all[a] << " and " << all[b];
        }
}

}  // namespace
