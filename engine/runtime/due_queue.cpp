#include "engine/runtime/due_queue.hpp"

#include "engine/base/time.hpp"

namespace engine {

void DueQueue::admitBefore(std::uint64_t frame) {
    if (thisFrameNumber_ >= frame) return;
    for (const Entry& e : thisFrame_) queue_.push(e);
    thisFrame_.clear();
}

void DueQueue::push(std::uint64_t id, double now, float delay, std::uint64_t frame) {
    admitBefore(frame);
    thisFrameNumber_ = frame;
    thisFrame_.push_back({now + (delay > 0 ? delay : 0), nextSeq_++, id});
}

std::optional<std::uint64_t> DueQueue::popDue(double now, std::uint64_t frame) {
    admitBefore(frame);
    if (queue_.empty() || queue_.top().due > now + kDueTolerance) return std::nullopt;
    const std::uint64_t id = queue_.top().id;
    queue_.pop();
    return id;
}

}  // namespace engine
