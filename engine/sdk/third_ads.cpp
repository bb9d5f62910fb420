/*
 * Simulates an ad network: a request is checked and counted under one mutex, and its outcome
 * arrives later through the delivery core, on a lane of its own. A show passes only after a
 * successful start-up and a filled load of that unit have both been delivered, and it uses up the
 * loaded ad. Changes to the shared flags are queued separately from listener callbacks, so they
 * happen with or without a listener. Callbacks go through one Lifeline per listener object, which
 * removal ends. The mutex is not held when a callback is queued or a lifeline is ended.
 */
#include "engine/sdk/third_ads.hpp"

#include <utility>

#include "engine/runtime/world.hpp"
#include "engine/sdk/ad_overlay.hpp"

namespace engine::sdk {

std::string errorName(ThirdInitializationError error) {
    switch (error) {
    case ThirdInitializationError::InternalError: return "InternalError";
    case ThirdInitializationError::InvalidArgument: return "InvalidArgument";
    case ThirdInitializationError::Unknown: break;
    }
    // Unknown breaks out to here, and so does a value outside the enum, so the function returns a
    // name for any input.
    return "Unknown";
}

std::string errorName(ThirdLoadError error) {
    switch (error) {
    case ThirdLoadError::InitializeFailed: return "InitializeFailed";
    case ThirdLoadError::InternalError: return "InternalError";
    case ThirdLoadError::InvalidArgument: return "InvalidArgument";
    case ThirdLoadError::NoFill: return "NoFill";
    case ThirdLoadError::Timeout: return "Timeout";
    case ThirdLoadError::Unknown: break;
    }
    return "Unknown";
}

std::string errorName(ThirdShowError error) {
    switch (error) {
    case ThirdShowError::NotInitialized: return "NotInitialized";
    case ThirdShowError::NotReady: return "NotReady";
    case ThirdShowError::VideoPlayerError: return "VideoPlayerError";
    case ThirdShowError::InvalidArgument: return "InvalidArgument";
    case ThirdShowError::NoConnection: return "NoConnection";
    case ThirdShowError::AlreadyShowing: return "AlreadyShowing";
    // This enum has no Unknown member, so InternalError doubles as the name for values outside it.
    case ThirdShowError::InternalError: break;
    }
    return "InternalError";
}

std::string stateName(ThirdShowCompletionState state) {
    switch (state) {
    case ThirdShowCompletionState::Skipped: return "Skipped";
    case ThirdShowCompletionState::Completed: return "Completed";
    case ThirdShowCompletionState::Unknown: break;
    }
    return "Unknown";
}

// The lane comes from delivery_, so delivery_ must stay declared before lane_: members are
// initialised in declaration order.
ThirdAds::ThirdAds(World& world) : world_(world), delivery_(world.system<Delivery>()), lane_(delivery_.newLane()) {}

template <class Listener>
std::shared_ptr<Lifeline> ThirdAds::lifelineOf(const Listener* listener) {
    const std::lock_guard lock(mutex_);
    // Casting to const void* gives the address of the most derived object, so one object that
    // implements several listener interfaces gets a single lifeline whichever interface it is
    // passed as. The index operator adds an empty entry for a new listener, which the next line
    // fills. After a removal, the same object starts again with a fresh lifeline.
    auto& lifeline = listeners_[dynamic_cast<const void*>(listener)];
    if (!lifeline) lifeline = std::make_shared<Lifeline>();
    return lifeline;
}

template <class Call>
void ThirdAds::deliverVia(double latency, const std::shared_ptr<Lifeline>& lifeline, Call call) {
    // A null lifeline means the caller gave no listener. The call is then dropped unrun, which
    // lets show build calls that capture a null listener pointer.
    if (lifeline) delivery_.deliver(lane_, latency, lifeline->wrap(std::move(call)));
}

void ThirdAds::removeListenerObject(const void* object) {
    std::shared_ptr<Lifeline> lifeline;
    {
        const std::lock_guard lock(mutex_);
        const auto found = listeners_.find(object);
        // An object that was never used as a listener, or was already removed, has nothing to end.
        if (found == listeners_.end()) return;
        lifeline = found->second;
        listeners_.erase(found);
    }
    // Ended after the lock is released, because ending may wait for a running callback, and that
    // callback may itself call a method here that needs mutex_. Holding the lock would deadlock
    // the two.
    lifeline->end();
}

bool ThirdAds::isInitialized() const {
    const std::lock_guard lock(mutex_);
    return initialized_;
}

bool ThirdAds::isSupported() const {
    const std::lock_guard lock(mutex_);
    return supported_;
}

void ThirdAds::initialize(std::string gameId, bool testMode, ThirdInitializationListener* listener) {
    bool fails = false;
    double latency = 0;
    {
        const std::lock_guard lock(mutex_);
        // A call during or after a successful start-up is ignored, and its listener hears nothing.
        // After a failed start-up both flags are false, so it can be tried again.
        if (initialized_ || initializing_) return;
        initializing_ = true;
        gameId_ = std::move(gameId);
        testMode_ = testMode;
        // Outcome and latency are fixed now; changing the settings while the start-up is pending
        // affects the next one, not this one.
        fails = initFails_;
        latency = startupLatency_;
    }
    // Queued ahead of the listener's callback with the same latency and lane, so that the flags
    // are meant to be settled by the time the listener hears.
    delivery_.deliver(lane_, latency, [this, fails] {
        const std::lock_guard lock(mutex_);
        initializing_ = false;
        initialized_ = !fails;
    });
    if (!listener) return;
    deliverVia(latency, lifelineOf(listener), [listener, fails] {
        if (fails)
            listener->OnInitializationFailed(ThirdInitializationError::InternalError, "The network could not start.");
        else
            listener->OnInitializationComplete();
    });
}

void ThirdAds::load(const std::string& unit, ThirdLoadListener* listener) {
    // Read before locking, since behaviourFor takes mutex_ itself and a std::mutex cannot be
    // locked twice by one thread. The copy also keeps this request's outcome unaffected by later
    // configuration.
    const AdBehaviour behaviour = behaviourFor(unit);
    {
        const std::lock_guard lock(mutex_);
        // Counts requests, not fills, and does not look at initialized_: a unit may be loaded
        // before start-up has finished.
        ++loads_[unit];
    }
    delivery_.deliver(lane_, behaviour.latency, [this, unit, fill = behaviour.fill] {
        const std::lock_guard lock(mutex_);
        // A set holds a unit once, so two filled loads still allow one show. A load without a fill
        // leaves an earlier loaded ad in place.
        if (fill == Fill::Ad) loaded_.insert(unit);
    });
    if (!listener) return;
    deliverVia(behaviour.latency, lifelineOf(listener), [listener, unit, fill = behaviour.fill] {
        if (fill == Fill::Ad)
            listener->OnAdLoaded(unit);
        else
            listener->OnAdFailedToLoad(unit, ThirdLoadError::NoFill, "No ad to show for " + unit + ".");
    });
}

void ThirdAds::show(const std::string& unit, ThirdShowListener* listener) {
    const AdBehaviour behaviour = behaviourFor(unit);
    std::optional<ThirdShowError> failure;
    {
        const std::lock_guard lock(mutex_);
        ++showRequests_[unit];
        // The order of the tests decides which error is reported: an unloaded unit shown before
        // start-up gives NotInitialized, not NotReady. A VideoPlayerError leaves the unit loaded,
        // so it can be shown again without a new load.
        if (!initialized_)
            failure = ThirdShowError::NotInitialized;
        else if (showing_)
            failure = ThirdShowError::AlreadyShowing;
        else if (!loaded_.contains(unit))
            failure = ThirdShowError::NotReady;
        else if (behaviour.showFails)
            failure = ThirdShowError::VideoPlayerError;
        else {
            // Done under the same lock as the tests, so two shows cannot both pass them.
            loaded_.erase(unit);
            showing_ = true;
        }
    }
    // One lifeline for the whole show, so a listener removed while its ad is on screen hears nothing.
    const std::shared_ptr<Lifeline> lifeline = listener ? lifelineOf(listener) : nullptr;
    if (failure) {
        // Failures also go through the delivery core with zero latency, rather than calling the
        // listener from inside show.
        deliverVia(0, lifeline, [listener, unit, error = *failure] {
            listener->OnShowFailure(unit, error, "The ad for " + unit + " could not be shown.");
        });
        return;
    }
    deliverVia(0, lifeline, [listener, unit] { listener->OnShowStart(unit); });
    // With the Close action and a closeAfter of 5, the overlay gets 5; with another action it gets
    // -1, whatever closeAfter holds.
    const float closeAfter = behaviour.user == UserAction::Close ? static_cast<float>(behaviour.closeAfter) : -1.0f;
    AdOverlay& overlay = showAdOverlay(
        world_, "Ad", static_cast<float>(behaviour.length), closeAfter, [this, unit, listener, lifeline](bool watched) {
            {
                const std::lock_guard lock(mutex_);
                // Cleared before the completion is queued, so a listener that shows its next ad
                // from OnShowComplete is not refused with AlreadyShowing. It is cleared even when
                // there is no listener.
                showing_ = false;
            }
            deliverVia(0, lifeline, [listener, unit, watched] {
                listener->OnShowComplete(
                    unit, watched ? ThirdShowCompletionState::Completed : ThirdShowCompletionState::Skipped);
            });
        });
    overlay.clicked = [this, unit, listener, lifeline] {
        deliverVia(0, lifeline, [listener, unit] { listener->OnShowClick(unit); });
    };
}

void ThirdAds::setBehaviour(AdBehaviour behaviour) {
    const std::lock_guard lock(mutex_);
    behaviour_ = std::move(behaviour);
}

AdBehaviour ThirdAds::behaviourFor(const std::string& unit) const {
    const std::lock_guard lock(mutex_);
    const auto own = unitBehaviours_.find(unit);
    // A unit with its own entry uses that entry whole; the shared behaviour is not merged into it.
    return own != unitBehaviours_.end() ? own->second : behaviour_;
}

bool ThirdAds::configure(const std::string& unit, std::string_view key, std::string_view value, std::string& error) {
    // Works on a copy, so a rejected key or value changes nothing. A unit's first change copies
    // the shared behaviour as it is now, and later changes to the shared one no longer reach that
    // unit. An empty unit name edits the shared behaviour itself.
    AdBehaviour changed = behaviourFor(unit);
    if (!changed.set(key, value, error)) return false;
    const std::lock_guard lock(mutex_);
    if (unit.empty())
        behaviour_ = std::move(changed);
    else
        unitBehaviours_[unit] = std::move(changed);
    return true;
}

void ThirdAds::setInitializationFails(bool fails) {
    const std::lock_guard lock(mutex_);
    initFails_ = fails;
}

void ThirdAds::setSupported(bool supported) {
    const std::lock_guard lock(mutex_);
    supported_ = supported;
}

void ThirdAds::setStartupLatency(double seconds) {
    const std::lock_guard lock(mutex_);
    startupLatency_ = seconds;
}

std::string ThirdAds::gameId() const {
    const std::lock_guard lock(mutex_);
    return gameId_;
}

bool ThirdAds::testMode() const {
    const std::lock_guard lock(mutex_);
    return testMode_;
}

int ThirdAds::loadRequests(const std::string& unit) const {
    const std::lock_guard lock(mutex_);
    const auto found = loads_.find(unit);
    // Looked up with find, so asking about a unit never requested gives 0 without adding an entry.
    return found != loads_.end() ? found->second : 0;
}

int ThirdAds::showRequests(const std::string& unit) const {
    const std::lock_guard lock(mutex_);
    const auto found = showRequests_.find(unit);
    // Includes the shows that were refused, as show counts before it tests.
    return found != showRequests_.end() ? found->second : 0;
}

}  // namespace engine::sdk
