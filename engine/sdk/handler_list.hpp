#pragma once
// A list of event handlers that any thread may add to, remove from and raise. Raising calls the
// handlers that were in the list when it began, in the order they were added, on the raising
// thread, outside the list's lock (a handler may add or remove handlers).
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace engine::sdk {

template <class... Args>
class HandlerList {
public:
    using Handler = std::function<void(Args...)>;
    using Token = std::uint64_t;

    // Returns a token that removes the handler again.
    Token add(Handler handler) {
        const std::lock_guard lock(mutex_);
        handlers_.emplace_back(++lastToken_, std::move(handler));
        return lastToken_;
    }
    void remove(Token token) {
        const std::lock_guard lock(mutex_);
        std::erase_if(handlers_, [token](const auto& entry) { return entry.first == token; });
    }
    void clear() {
        const std::lock_guard lock(mutex_);
        handlers_.clear();
    }
    bool empty() const {
        const std::lock_guard lock(mutex_);
        return handlers_.empty();
    }
    std::size_t size() const {
        const std::lock_guard lock(mutex_);
        return handlers_.size();
    }
    void raise(Args... args) const {
        std::vector<std::pair<Token, Handler>> now;
        {
            const std::lock_guard lock(mutex_);
            now = handlers_;
        }
        for (const auto& [token, handler] : now)
            if (handler) handler(args...);
    }

private:
    mutable std::mutex mutex_;
    Token lastToken_ = 0;
    std::vector<std::pair<Token, Handler>> handlers_;
};

}  // namespace engine::sdk
