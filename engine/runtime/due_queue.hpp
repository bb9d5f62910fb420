#pragma once
// The due queue of timed calls and routine waits: ids due at a time on one clock (game or real).
// Entries come out in due-time order, then push order; an entry pushed in frame F comes out no
// earlier than frame F + 1, whatever its delay; a delay of 0, less or not a number counts as 0 (a NaN
// due time would sit unordered in the queue and hold back everything behind it). The queue keeps
// ids only: the owner looks each one up and skips those it has cancelled.
// Cost per frame grows with what is due, not with what is pending.
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class DueQueue {
public:
    // `id` falls due `delay` seconds after `now`; `frame` is the frame it is pushed in.
    void push(std::uint64_t id, double now, float delay, std::uint64_t frame);
    // The next id due at `now` among those pushed before `frame`, taken out; none when nothing is
    // due. Ids pushed meanwhile (in `frame`) wait for a later frame.
    std::optional<std::uint64_t> popDue(double now, std::uint64_t frame);
    std::size_t size() const { return queue_.size() + thisFrame_.size(); }

private:
    // Moves what was pushed before `frame` into the queue.
    void admitBefore(std::uint64_t frame);

    struct Entry {
        double due;
        std::uint64_t seq;
        std::uint64_t id;
        bool operator>(const Entry& o) const { return due != o.due ? due > o.due : seq > o.seq; }
    };

    void pushHeap(const Entry& entry);
    void popHeap();

    std::uint64_t nextSeq_ = 1;
    // A 4-ary min-heap by (due, seq): half the levels of a binary one, and a node's four children
    // share a cache line or two, so with 10^5 pending a pop misses the cache half as often.
    std::vector<Entry> queue_;
    // Pushed in frame `thisFrameNumber_`, kept out of the queue until a later frame.
    std::vector<Entry> thisFrame_;
    std::uint64_t thisFrameNumber_ = 0;
};

}  // namespace engine
