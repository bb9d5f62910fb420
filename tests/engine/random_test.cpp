// The world's random sequence: repeatable per seed, inside its ranges.
#include "engine/base/random.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/runtime/world.hpp"

namespace {

// Checks that a seed fixes the whole sequence, that integer and float ranges exclude their upper
// end, and that the world's generator runs like a standalone one given the same seed.
std::vector<std::uint32_t> draw(engine::Random& r, int n) {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(r.next());
    return out;
}

TEST(RandomTest, SameSeedSameSequenceAndReseedStartsOver) {
    engine::Random a(42), b(42), c(43);
    const auto first = draw(a, 8);
    EXPECT_EQ(first, draw(b, 8));
    EXPECT_NE(first, draw(c, 8));
    a.reseed(42);
    EXPECT_EQ(draw(a, 8), first);
    EXPECT_EQ(a.seed(), 42u);
}

TEST(RandomTest, RangesStayInsideAndReachBothEnds) {
    engine::Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
        const float f = r.range(1.5f, 2.0f);
        ASSERT_GE(f, 1.5f);
        ASSERT_LT(f, 2.0f);
    }
    // Five values for range(-2, 3): the lower end is drawn, 3 is not.
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(r.range(5, 5), 5);
    // A reversed range acts like an empty one and gives back its first argument.
    EXPECT_EQ(r.range(5, 1), 5);
    EXPECT_EQ(r.range(3.0f, 3.0f), 3.0f);
    // INT_MAX - INT_MIN does not fit in an int, yet the bounds must still hold.
    const int wide = r.range(INT_MIN, INT_MAX);
    EXPECT_LT(wide, INT_MAX);
}

TEST(RandomTest, TheWorldOwnsOneSequence) {
    engine::World world;
    world.random().reseed(9);
    engine::Random same(9);
    EXPECT_EQ(world.random().next(), same.next());
}

}  // namespace
