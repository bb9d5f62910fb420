#pragma once
// The one delivery core every SDK stand-in hands its callbacks to. Two modes:
//
//   Threaded       (the game's default) callbacks run on worker threads, as a real network SDK
//                  delivers them: a callback may run while the main thread is inside a frame.
//   Deterministic  (tests, scenarios) callbacks run on the main thread in the world's main-thread
//                  phase (frame phase 9, after the main-thread queue), a whole number of frames
//                  after they were handed in; a step they post to the main-thread queue runs in the
//                  next frame, as it would from a worker.
//
// A callback's latency is in seconds: threaded, that much wall-clock time; deterministic, the frames
// of the world's fixed step that cover it, at least one. A callback handed in during frame N with
// one frame runs at the end of frame N (from between frames: at the end of the next frame).
//
// Lanes keep order: callbacks of one lane (one ad, one banner view) run one at a time, by due time
// and then in the order they were handed in; callbacks of different lanes may run at the same time
// on different workers. A callback that throws is reported on the main thread, as an engine fault of
// a main-thread step.
//
// The world ends the delivery before any of its objects goes (worldEnding): the workers stop and
// callbacks still waiting never run.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/runtime/world_system.hpp"

namespace engine {
class World;
}

namespace engine::sdk {

enum class DeliveryMode { Threaded, Deterministic };

class Delivery : public WorldSystem {
public:
    using Callback = std::function<void()>;
    using Lane = std::uint64_t;

    explicit Delivery(World& world);
    ~Delivery() override;
    Delivery(const Delivery&) = delete;
    Delivery& operator=(const Delivery&) = delete;

    // Switches the mode (and, threaded, the number of worker threads, at least one). Leaving the
    // threaded mode waits until everything handed in so far has run; callbacks waiting for a frame
    // end run at once on a worker when the threaded mode starts, in the order they were due. Main
    // thread only.
    void setMode(DeliveryMode mode, int workers = 1);
    DeliveryMode mode() const;

    // A lane of its own for a new ad or view. Any thread.
    Lane newLane();
    // Hands a callback in. Any thread.
    void deliver(Lane lane, double latencySeconds, Callback callback);

    // Threaded: blocks until every callback handed in so far (and those they hand in) has run.
    // Deterministic: returns at once. Never call it from a callback.
    void waitIdle();
    // Callbacks handed in that have not finished yet.
    std::size_t pending() const;
    // Callbacks that have run to their end (or thrown) since the world began.
    std::uint64_t delivered() const;

    void mainThreadPhase() override;
    void worldEnding() override;

private:
    struct Item;
    struct Worker;

    void run(const Callback& callback);
    void startWorkers(int count);
    void stopWorkers();
    void workerLoop(Worker& worker);

    World& world_;
    mutable std::mutex mutex_;
    std::condition_variable idle_;
    DeliveryMode mode_ = DeliveryMode::Threaded;
    Lane nextLane_ = 1;
    std::uint64_t nextSequence_ = 0;
    std::size_t unfinished_ = 0;
    std::uint64_t delivered_ = 0;
    bool ended_ = false;
    // Deterministic: frame ends counted so far, and the callbacks waiting by due frame end.
    std::uint64_t frameEnds_ = 0;
    std::vector<Item> frameItems_;
    std::vector<std::unique_ptr<Worker>> workers_;
};

}  // namespace engine::sdk
