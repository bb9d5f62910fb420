/*
 * Runs callbacks after a latency, either on the main thread at counted frame ends or on worker
 * threads by the clock. deliver queues an item; mainThreadPhase or a workerLoop picks the earliest
 * due and runs it with mutex_ released, so a callback may deliver more. unfinished_ covers both
 * queued and running callbacks, and waitIdle waits for it to reach zero. The end of the world
 * closes the queue, joins the workers and drops what is left.
 */
#include "engine/sdk/delivery.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/runtime/world.hpp"

namespace engine::sdk {

using Clock = std::chrono::steady_clock;

// The mode decides which of the two due values is used; sequence settles ties in the order of
// arrival.
struct Delivery::Item {
    Clock::time_point dueTime;  // threaded
    std::uint64_t dueFrameEnd;  // deterministic
    std::uint64_t sequence;
    Callback callback;
};

struct Delivery::Worker {
    std::condition_variable wake;
    std::vector<Item> items;  // unsorted; the earliest (due, sequence) runs first
    bool stop = false;
    std::thread thread;
};

namespace {

// Returns an index into `items`, which must not be empty: an empty list would also give 0.
template <class Due>
std::size_t earliest(const auto& items, Due due) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < items.size(); ++i)
        if (due(items[i]) < due(items[best]) ||
            (due(items[i]) == due(items[best]) && items[i].sequence < items[best].sequence))
            best = i;
    return best;
}

}  // namespace

Delivery::Delivery(World& world) : world_(world) { startWorkers(1); }

Delivery::~Delivery() { stopWorkers(); }

void Delivery::setMode(DeliveryMode mode, int workers) {
    // Lets queued threaded work finish before its workers go. In deterministic mode this returns
    // at once and the waiting items stay in frameItems_.
    waitIdle();
    stopWorkers();
    {
        const std::lock_guard lock(mutex_);
        mode_ = mode;
    }
    if (mode != DeliveryMode::Threaded) return;
    startWorkers(std::max(1, workers));
    // Callbacks still waiting for a frame end run now, on one worker, in the order they were due.
    const std::lock_guard lock(mutex_);
    std::stable_sort(frameItems_.begin(), frameItems_.end(), [](const Item& a, const Item& b) {
        return a.dueFrameEnd != b.dueFrameEnd ? a.dueFrameEnd < b.dueFrameEnd : a.sequence < b.sequence;
    });
    Worker& worker = *workers_.front();
    for (Item& item : frameItems_) {
        // Handing over in sorted order with fresh sequence numbers keeps that order even if the
        // clock reads the same for several items.
        item.dueTime = Clock::now();
        item.sequence = nextSequence_++;
        worker.items.push_back(std::move(item));
    }
    frameItems_.clear();
    worker.wake.notify_one();
}

DeliveryMode Delivery::mode() const {
    const std::lock_guard lock(mutex_);
    return mode_;
}

Delivery::Lane Delivery::newLane() {
    const std::lock_guard lock(mutex_);
    return nextLane_++;
}

void Delivery::deliver(Lane lane, double latencySeconds, Callback callback) {
    const double latency = std::isfinite(latencySeconds) && latencySeconds > 0 ? latencySeconds : 0;
    const std::lock_guard lock(mutex_);
    // Once the world has ended the callback is dropped without running.
    if (ended_) return;
    Item item{Clock::now(), 0, nextSequence_++, std::move(callback)};
    ++unfinished_;
    if (mode_ == DeliveryMode::Deterministic) {
        // With a fixed step of 0.02, a latency of 0.5 is 25 frames; the 1e-6 stops a quotient just
        // above 25 from rounding up to 26. Zero latency still waits for the next frame end.
        const double frames = std::ceil(latency / world_.fixedStep() - 1e-6);
        item.dueFrameEnd = frameEnds_ + static_cast<std::uint64_t>(std::max(1.0, frames));
        frameItems_.push_back(std::move(item));
        return;
    }
    item.dueTime += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(latency));
    // A lane maps to one worker, so its callbacks don't overlap and equal latencies keep their
    // order. With 3 workers, lanes 1 and 4 share worker 1.
    Worker& worker = *workers_[lane % workers_.size()];
    worker.items.push_back(std::move(item));
    worker.wake.notify_one();
}

// Not to be called from a callback on a worker: that callback is itself still counted in
// unfinished_, so the wait could not end until the world does.
void Delivery::waitIdle() {
    std::unique_lock lock(mutex_);
    if (mode_ == DeliveryMode::Deterministic) return;
    idle_.wait(lock, [this] { return unfinished_ == 0 || ended_; });
}

std::size_t Delivery::pending() const {
    const std::lock_guard lock(mutex_);
    return unfinished_;
}

std::uint64_t Delivery::delivered() const {
    const std::lock_guard lock(mutex_);
    return delivered_;
}

void Delivery::run(const Callback& callback) {
    try {
        callback();
    } catch (const std::exception& e) {
        // An exception leaving a worker's thread function would terminate the program, so it is
        // thrown again from a main-thread task. The text is copied because `e` is gone by then.
        world_.mainThread().post(
            [what = std::string(e.what())] { throw std::runtime_error("an SDK callback failed: " + what); });
    }
}

void Delivery::mainThreadPhase() {
    std::unique_lock lock(mutex_);
    if (mode_ != DeliveryMode::Deterministic) return;
    ++frameEnds_;
    // Callbacks handed in while these run have at least one more frame to wait.
    while (!frameItems_.empty()) {
        const std::size_t next = earliest(frameItems_, [](const Item& i) { return i.dueFrameEnd; });
        if (frameItems_[next].dueFrameEnd > frameEnds_) break;
        // Taken out before unlocking, since the callback may add items and make the index stale.
        // The earliest is searched for afresh on the next round.
        Item item = std::move(frameItems_[next]);
        frameItems_.erase(frameItems_.begin() + static_cast<long>(next));
        lock.unlock();
        run(item.callback);
        lock.lock();
        --unfinished_;
        ++delivered_;
    }
}

void Delivery::worldEnding() {
    {
        const std::lock_guard lock(mutex_);
        // Set before the workers stop: otherwise a deliver in between could find workers_ empty
        // and divide by its size.
        ended_ = true;
    }
    stopWorkers();
    const std::lock_guard lock(mutex_);
    frameItems_.clear();
    unfinished_ = 0;
    idle_.notify_all();
}

void Delivery::startWorkers(int count) {
    const std::lock_guard lock(mutex_);
    for (int i = 0; i < count; ++i) workers_.push_back(std::make_unique<Worker>());
    // Each thread gets a pointer to its heap-allocated Worker, which stays valid when the vector
    // grows or is swapped away.
    for (auto& worker : workers_)
        if (!worker->thread.joinable()) worker->thread = std::thread([this, w = worker.get()] { workerLoop(*w); });
}

void Delivery::stopWorkers() {
    std::vector<std::unique_ptr<Worker>> stopping;
    {
        const std::lock_guard lock(mutex_);
        for (auto& worker : workers_) {
            worker->stop = true;
            worker->wake.notify_one();
        }
        stopping.swap(workers_);
    }
    // Joined without mutex_, because a worker needs it to see `stop` and leave its loop. A
    // callback already running is waited for, so a worker must not call this itself.
    for (auto& worker : stopping) worker->thread.join();
    const std::lock_guard lock(mutex_);
    // Items left behind will not run, so they come off the count. Their callbacks are destroyed
    // with `stopping`, which outlives this lock, so mutex_ is free by then.
    for (auto& worker : stopping) unfinished_ -= std::min(unfinished_, worker->items.size());
    idle_.notify_all();
}

void Delivery::workerLoop(Worker& worker) {
    std::unique_lock lock(mutex_);
    while (!worker.stop) {
        if (worker.items.empty()) {
            worker.wake.wait(lock);
            continue;
        }
        const std::size_t next = earliest(worker.items, [](const Item& i) { return i.dueTime; });
        const Clock::time_point due = worker.items[next].dueTime;
        if (due > Clock::now()) {
            // A new item's notify also ends this wait, and the loop then searches again, so a
            // later arrival that is due sooner isn't held up.
            worker.wake.wait_until(lock, due);
            continue;
        }
        Item item = std::move(worker.items[next]);
        worker.items.erase(worker.items.begin() + static_cast<long>(next));
        lock.unlock();
        run(item.callback);
        lock.lock();
        ++delivered_;
        // Counted down only after the callback returns, so waitIdle doesn't come back while one is
        // running.
        if (--unfinished_ == 0) idle_.notify_all();
    }
}

}  // namespace engine::sdk
