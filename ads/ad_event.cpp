/*
 * Keeps a mutex-guarded list of callbacks under unique tokens and runs them from a snapshot.
 */
#include "ads/ad_event.hpp"

#include <algorithm>

AdEvent::Token AdEvent::add(Handler handler) {
    const std::lock_guard lock(mutex_);
    handlers_.emplace_back(next_, std::move(handler));
    return next_++;
}

void AdEvent::remove(Token token) {
    const std::lock_guard lock(mutex_);
    std::erase_if(handlers_, [token](const auto& entry) { return entry.first == token; });
}

void AdEvent::clear() {
    const std::lock_guard lock(mutex_);
    handlers_.clear();
}

bool AdEvent::hasHandlers() const {
    const std::lock_guard lock(mutex_);
    return !handlers_.empty();
}

void AdEvent::raise() const {
    std::vector<std::pair<Token, Handler>> copy;
    {
        const std::lock_guard lock(mutex_);
        copy = handlers_;
    }
    // The lock is released by now, since add or remove inside a handler would deadlock; a handler
    // removed during the round still runs.
    for (const auto& entry : copy) entry.second();
}
