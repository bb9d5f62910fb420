/*
 * Holds timed ids in an array heap and gives them back by due time, then push order. A push lands
 * in a side list for its frame; the first push or popDue carrying a later frame number moves that
 * list into the heap, and popDue takes from the heap's front. The one-frame wait therefore relies
 * on frame numbers that never go backwards.
 */
#include "engine/runtime/due_queue.hpp"

#include "engine/base/time.hpp"

namespace engine {

namespace {
constexpr std::size_t kArity = 4;
}

void DueQueue::pushHeap(const Entry& entry) {
    std::size_t i = queue_.size();
    queue_.push_back(entry);
    while (i > 0) {
        // Children of node i sit at 4i + 1 to 4i + 4, so nodes 5 to 8 all give parent 1.
        const std::size_t parent = (i - 1) / kArity;
        if (!(queue_[parent] > entry)) break;
        queue_[i] = queue_[parent];
        i = parent;
    }
    queue_[i] = entry;
}

void DueQueue::popHeap() {
    // Copied before pop_back destroys it; this entry then sinks from the root while smaller
    // children move up.
    const Entry last = queue_.back();
    queue_.pop_back();
    const std::size_t n = queue_.size();
    if (n == 0) return;
    std::size_t i = 0;
    for (;;) {
        const std::size_t first = i * kArity + 1;
        if (first >= n) break;
        std::size_t least = first;
        for (std::size_t c = first + 1; c < first + kArity && c < n; ++c)
            if (queue_[least] > queue_[c]) least = c;
        if (!(last > queue_[least])) break;
        queue_[i] = queue_[least];
        i = least;
    }
    queue_[i] = last;
}

void DueQueue::admitBefore(std::uint64_t frame) {
    if (thisFrameNumber_ >= frame) return;
    for (const Entry& e : thisFrame_) pushHeap(e);
    thisFrame_.clear();
}

void DueQueue::push(std::uint64_t id, double now, float delay, std::uint64_t frame) {
    admitBefore(frame);
    thisFrameNumber_ = frame;
    thisFrame_.push_back({now + (delay > 0 ? delay : 0), nextSeq_++, id});
}

std::optional<std::uint64_t> DueQueue::popDue(double now, std::uint64_t frame) {
    admitBefore(frame);
    if (queue_.empty() || queue_.front().due > now + kDueTolerance) return std::nullopt;
    // Read the id first, since popHeap overwrites or removes the front entry.
    const std::uint64_t id = queue_.front().id;
    popHeap();
    return id;
}

}  // namespace engine
