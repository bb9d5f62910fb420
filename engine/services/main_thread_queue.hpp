#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

/// Hands steps from other threads to the main thread.
///
/// Game code and scene objects live on the main thread only. The SDK stand-ins deliver their
/// callbacks on their own worker threads; such a callback changes nothing but atomic state itself and
/// posts every step that touches scene objects (activating panels, granting rewards, writing texts,
/// starting timed calls) here. The frame loop drains the queue once per frame, after the late
/// per-frame calls and before rendering.
///
/// post() is safe from any thread, including from a step that is running. drain() runs on the main
/// thread, in posting order, exactly the steps posted before it started; a step posted while a drain
/// runs (by a worker, or by a step itself) waits for the next drain, so a step that keeps re-posting
/// itself cannot stall a frame. Steps still queued when the queue is destroyed never run.
class MainThreadQueue {
public:
    using Step = std::function<void()>;
    /// Runs one step; the world passes its error boundary here so that a step that fails does not
    /// stop the steps after it.
    using Dispatch = std::function<void(const Step&)>;

    void post(Step step);

    /// Runs the steps posted so far (through `dispatch` when given) and returns how many ran. If a step
    /// throws out of the drain, the steps after it stay queued, ahead of newer ones, for the next drain.
    std::size_t drain(const Dispatch& dispatch = {});

    /// Steps waiting for a drain.
    std::size_t pending() const;

private:
    mutable std::mutex mutex_;
    std::vector<Step> pending_;
};

}  // namespace engine
