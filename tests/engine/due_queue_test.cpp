// The one due queue under timed calls and routine waits, on its own clock and frame numbers.
#include "engine/runtime/due_queue.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/time.hpp"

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

// Thousands of entries, many sharing a due time, pushed over several frames and drained a little
// every frame: each comes out in the first frame its due time has passed, by due time then push order.
TEST(DueQueueTest, ManyEntriesComeOutInOrderFrameByFrame) {
    DueQueue queue;
    struct Pushed {
        double due;
        std::uint64_t order;
    };
    std::vector<Pushed> pushed;  // indexed by id
    std::uint32_t seed = 12345;
    const auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    for (std::uint64_t frame = 0; frame < 5; ++frame)
        for (int i = 0; i < 2000; ++i) {
            const double now = 0.1 * static_cast<double>(frame);
            const float delay = static_cast<float>(next() % 40) * 0.05f;  // 0 to 1.95 s, often equal
            queue.push(pushed.size(), now, delay, frame);
            pushed.push_back({now + delay, pushed.size()});
        }
    std::vector<std::uint64_t> out;
    for (std::uint64_t frame = 5; frame < 40; ++frame) {
        const double now = 0.1 * static_cast<double>(frame);
        for (const std::uint64_t id : drain(queue, now, frame)) {
            EXPECT_LE(pushed[id].due, now + engine::kDueTolerance);
            if (frame > 5) {
                EXPECT_GT(pushed[id].due, now - 0.1 + engine::kDueTolerance) << "left behind a frame";
            }
            out.push_back(id);
        }
    }
    EXPECT_EQ(queue.size(), 0u);
    ASSERT_EQ(out.size(), pushed.size());
    for (std::size_t i = 1; i < out.size(); ++i) {
        const Pushed& a = pushed[out[i - 1]];
        const Pushed& b = pushed[out[i]];
        ASSERT_TRUE(a.due < b.due || (a.due == b.due && a.order < b.order)) << "at " << i;
    }
}

}  // namespace
