#pragma once
// The one loaded ad of a format. The network's thread stores a freshly loaded ad while the main
// thread asks whether it can be shown, so the slot is guarded; the ad objects themselves may be
// used from any thread.
#include <memory>
#include <mutex>
#include <utility>

template <class Ad>
class AdSlot {
public:
    std::shared_ptr<Ad> get() const {
        const std::lock_guard lock(mutex_);
        return ad_;
    }
    void set(std::shared_ptr<Ad> ad) {
        const std::lock_guard lock(mutex_);
        ad_ = std::move(ad);
    }
    // Takes the ad out, leaving the slot empty.
    std::shared_ptr<Ad> take() {
        const std::lock_guard lock(mutex_);
        return std::exchange(ad_, nullptr);
    }
    // Empties the slot only while it still holds `ad`; true when it did.
    bool forget(const std::shared_ptr<Ad>& ad) {
        const std::lock_guard lock(mutex_);
        if (ad_ != ad) return false;
        ad_.reset();
        return true;
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<Ad> ad_;
};
