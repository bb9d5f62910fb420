#pragma once
// Keeps SDK callbacks from reaching a component that is gone. A component that hands callbacks to
// an SDK stand-in wraps each in its lifeline and ends the lifeline in its destroyed event:
//
//   network.loadInterstitial(unit, {}, lifeline_.wrap([this](auto ad, auto error) { ... }));
//   void onDestroyed() override { lifeline_.end(); }
//
// A wrapped callback runs only while the lifeline has not ended; end() waits for wrapped callbacks
// running on other threads to finish, so after it none runs. Any thread may run wrapped callbacks;
// never end a lifeline from inside one of its own callbacks. Ending twice is harmless, and the
// lifeline ends itself when destroyed.
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <utility>

namespace engine::sdk {

class Lifeline {
public:
    Lifeline() = default;
    ~Lifeline() { end(); }
    Lifeline(const Lifeline&) = delete;
    Lifeline& operator=(const Lifeline&) = delete;

    template <class F>
    auto wrap(F callback) const {
        return [state = state_, callback = std::move(callback)](auto&&... args) {
            const std::shared_lock lock(state->mutex);
            if (state->alive) callback(std::forward<decltype(args)>(args)...);
        };
    }

    void end() {
        const std::unique_lock lock(state_->mutex);
        state_->alive = false;
    }
    bool alive() const {
        const std::shared_lock lock(state_->mutex);
        return state_->alive;
    }

private:
    struct State {
        std::shared_mutex mutex;
        bool alive = true;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace engine::sdk
