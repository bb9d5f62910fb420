// The one due queue under timed calls and routine waits, on its own clock and frame numbers.
#include "engine/runtime/due_queue.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::DueQueue;

// Everything due at `now` in `frame`, in the order it comes out.
std::vector<std::uint64_t> drain(DueQueue& queue, double now, std::uint64_t frame) {
    std::vector<std::uint64_t> out;
    while (const auto id = queue.popDue(now, frame)) out.push_back(*id);
    return out;
}

TEST(DueQueueTest, ComesOutByDueTimeThenPushOrderNeverInTheFrameItWasPushed) {
    DueQueue queue;
    queue.push(1, 0, 0.3f, 0);
    queue.push(2, 0, 0.2f, 0);
    queue.push(3, 0, 0.3f, 0);
    queue.push(4, 0, std::nanf(""), 0);  // counts as 0
    queue.push(5, 0, -1, 0);
    EXPECT_EQ(drain(queue, 0, 0), std::vector<std::uint64_t>{});
    EXPECT_EQ(drain(queue, 0.1, 1), (std::vector<std::uint64_t>{4, 5}));
    queue.push(6, 0.1, 0, 1);  // pushed while frame 1 runs: not before frame 2
    EXPECT_EQ(drain(queue, 0.1, 1), std::vector<std::uint64_t>{});
    EXPECT_EQ(queue.size(), 4u);
    EXPECT_EQ(drain(queue, 0.3, 2), (std::vector<std::uint64_t>{6, 2, 1, 3}));
    EXPECT_EQ(queue.size(), 0u);
}

}  // namespace
