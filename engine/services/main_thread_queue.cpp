/*
 * Collects steps under a mutex and runs them as a batch with the mutex released, so a running step
 * can post another without deadlocking.
 */
#include "engine/services/main_thread_queue.hpp"

#include <iterator>
#include <utility>

namespace engine {

void MainThreadQueue::post(Step step) {
    const std::lock_guard lock(mutex_);
    pending_.push_back(std::move(step));
}

std::size_t MainThreadQueue::drain(const Dispatch& dispatch) {
    std::vector<Step> batch;
    {
        const std::lock_guard lock(mutex_);
        batch.swap(pending_);
    }
    for (auto step = batch.begin(); step != batch.end(); ++step) {
        try {
            if (dispatch) {
                dispatch(*step);
            } else {
                (*step)();
            }
        } catch (...) {
            const std::lock_guard lock(mutex_);
            // The step that threw is not queued again: if B throws in a batch of A, B, C, only C
            // returns to the front.
            pending_.insert(pending_.begin(), std::make_move_iterator(std::next(step)),
                            std::make_move_iterator(batch.end()));
            throw;
        }
    }
    return batch.size();
}

std::size_t MainThreadQueue::pending() const {
    const std::lock_guard lock(mutex_);
    return pending_.size();
}

}  // namespace engine
