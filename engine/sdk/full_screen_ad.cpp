/*
 * Takes a loaded full-screen ad through its one showing. present claims the ad by moving its
 * atomic phase from Loaded to Showing and puts up an overlay; when the overlay ends, finished
 * moves the phase to Shown. Events go through the network's delivery on the ad's own lane, which
 * keeps them in order, and fire looks up the handler when the event runs. The mutex guards the
 * handlers, while the network's showing_ flag is kept on the main thread and admits one ad at a
 * time.
 */
#include <utility>

#include "engine/runtime/world.hpp"
#include "engine/sdk/ad_overlay.hpp"
#include "engine/sdk/primary_ads.hpp"

namespace engine::sdk {

namespace {

const char* titleOf(AdFormat format) {
    switch (format) {
    case AdFormat::Interstitial: return "Interstitial ad";
    case AdFormat::Rewarded: return "Rewarded ad";
    case AdFormat::AppOpen: return "App-open ad";
    // Banner is listed instead of using a default label, so compilers that check enum switches can
    // point out a format added later.
    case AdFormat::Banner: break;
    }
    return "Ad";
}

}  // namespace

FullScreenAd::FullScreenAd(PrimaryAds& network, AdFormat format, std::string unit, AdBehaviour behaviour,
                           std::uint64_t serial)
    : network_(network),
      format_(format),
      unit_(std::move(unit)),
      behaviour_(std::move(behaviour)),
      serial_(serial),
      lane_(network.delivery().newLane()) {}

bool FullScreenAd::canShowAd() const { return phase_ == Phase::Loaded; }

void FullScreenAd::destroy() {
    // An ad that was never shown owes no events; one that was shown may still owe its closed event.
    Phase loaded = Phase::Loaded;
    // This exchange and the one in present compete for Loaded and only one can win: either the ad
    // is destroyed and never opens, or it opens and this exchange fails.
    if (phase_.compare_exchange_strong(loaded, Phase::Destroyed)) {
        const std::lock_guard lock(mutex_);
        events_ = {};
        return;
    }
    Phase shown = Phase::Shown;
    // An ad in Showing matches neither exchange, so it keeps its phase and its handlers until
    // finished runs. A Shown ad changes phase but also keeps its handlers, for a closed event
    // still waiting in the lane.
    phase_.compare_exchange_strong(shown, Phase::Destroyed);
}

std::string FullScreenAd::responseInfo() const {
    return "response " + std::to_string(serial_) + " for " + unit_ + " (stand-in network)";
}

// Each setter replaces the handler set before it, and an empty function removes it. The lock is
// needed because fire may be copying the handler on a worker.
void FullScreenAd::onPaid(std::function<void(AdValue)> handler) {
    const std::lock_guard lock(mutex_);
    events_.paid = std::move(handler);
}
void FullScreenAd::onImpressionRecorded(std::function<void()> handler) {
    const std::lock_guard lock(mutex_);
    events_.impression = std::move(handler);
}
void FullScreenAd::onClicked(std::function<void()> handler) {
    const std::lock_guard lock(mutex_);
    events_.clicked = std::move(handler);
}
void FullScreenAd::onFullScreenContentOpened(std::function<void()> handler) {
    const std::lock_guard lock(mutex_);
    events_.opened = std::move(handler);
}
void FullScreenAd::onFullScreenContentClosed(std::function<void()> handler) {
    const std::lock_guard lock(mutex_);
    events_.closed = std::move(handler);
}
void FullScreenAd::onFullScreenContentFailed(std::function<void(AdError)> handler) {
    const std::lock_guard lock(mutex_);
    events_.failed = std::move(handler);
}

// Copies the handler under the lock and calls it outside, so a handler may call the setters or
// destroy without locking the mutex twice. An event with no handler is dropped.
template <class Handler, class... Args>
void FullScreenAd::fire(Handler Events::*event, Args... args) {
    Handler handler;
    {
        const std::lock_guard lock(mutex_);
        handler = events_.*event;
    }
    if (handler) handler(std::move(args)...);
}

void FullScreenAd::present(std::function<void(AdReward)> rewardEarned) {
    // The callbacks below hold this reference, so the ad outlives its overlay and waiting events
    // even if the game drops its own pointer.
    auto self = shared_from_this();
    // Failures are also handed to the delivery, so the failed handler is not called from inside
    // show.
    const auto fail = [&](std::string why) {
        network_.delivery_.deliver(lane_, 0, [self, why = std::move(why)] {
            self->fire(&Events::failed, AdError{1, why});
        });
    };
    const Phase phase = phase_;
    if (phase == Phase::Destroyed) return fail("The ad was destroyed.");
    if (phase != Phase::Loaded) return fail("The ad has already been shown.");
    // A refusal here or for showFails leaves the phase at Loaded, so the same ad can be tried
    // again later.
    if (network_.showing_) return fail("Another full-screen ad is on screen.");
    if (behaviour_.showFails) return fail("The ad failed to show.");
    Phase loaded = Phase::Loaded;
    // The phase was read earlier, and another thread may have destroyed the ad since; the exchange
    // settles it before anything appears on screen.
    if (!phase_.compare_exchange_strong(loaded, Phase::Showing)) return fail("The ad was destroyed.");
    network_.showing_ = true;
    ++network_.shows_;
    const float closeAfter = behaviour_.user == UserAction::Close ? static_cast<float>(behaviour_.closeAfter) : -1.0f;
    AdOverlay& overlay =
        showAdOverlay(network_.world(), titleOf(format_), static_cast<float>(behaviour_.length), closeAfter,
                      [self, rewardEarned = std::move(rewardEarned)](bool watched) mutable {
                          self->finished(watched, std::move(rewardEarned));
                      });
    overlay.clicked = [self] {
        self->network_.delivery_.deliver(self->lane_, 0, [self] { self->fire(&Events::clicked); });
    };
    // One callback raises all three, so no other event of this lane can come between them.
    network_.delivery_.deliver(lane_, 0, [self, value = AdValue{behaviour_.paidMicros, behaviour_.currency}] {
        self->fire(&Events::opened);
        self->fire(&Events::impression);
        self->fire(&Events::paid, value);
    });
}

void FullScreenAd::finished(bool watched, std::function<void(AdReward)> rewardEarned) {
    network_.showing_ = false;
    Phase showing = Phase::Showing;
    phase_.compare_exchange_strong(showing, Phase::Shown);
    auto self = shared_from_this();
    // Worked out before rewardEarned is moved into the callback. Including the handler itself in
    // the test keeps an empty function from being called when show was given none.
    const bool earned = watched && format_ == AdFormat::Rewarded && rewardEarned;
    // The reward comes before closed, in the same callback. An ad closed early, or one that is not
    // rewarded, gets only closed.
    network_.delivery_.deliver(lane_, 0,
                               [self, earned, rewardEarned = std::move(rewardEarned),
                                reward = AdReward{behaviour_.rewardAmount, behaviour_.rewardType}] {
                                   if (earned) rewardEarned(reward);
                                   self->fire(&Events::closed);
                               });
}

}  // namespace engine::sdk
