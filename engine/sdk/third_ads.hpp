#pragma once
// The third ad network: start-up with a game id, and ads loaded and shown by unit name, each with a
// listener that hears how it went.
//
// Our own stand-in, simulated from one behaviour for every unit and units of their own
// (ad_behaviour.hpp), answering through the delivery core (delivery.hpp). A shown ad is an overlay
// of the world (ad_overlay.hpp); it completes when watched to its end and is skipped when closed
// early. A show of a unit that has not loaded reports a show failure, "NotReady".
//
// Listeners are not owned: one must stay alive until it calls removeListener (which waits for a
// callback of it running on another thread to finish) or the world ends.
//
// Threads: everything may be called from any thread except show (main thread: it makes scene
// objects). Listener callbacks run on the delivering thread.
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "engine/runtime/world_system.hpp"
#include "engine/sdk/ad_behaviour.hpp"
#include "engine/sdk/delivery.hpp"
#include "engine/sdk/lifeline.hpp"

namespace engine {
class World;
}

namespace engine::sdk {

enum class ThirdInitializationError { Unknown, InternalError, InvalidArgument };
enum class ThirdLoadError { Unknown, InitializeFailed, InternalError, InvalidArgument, NoFill, Timeout };
enum class ThirdShowError {
    NotInitialized,
    NotReady,
    VideoPlayerError,
    InvalidArgument,
    NoConnection,
    AlreadyShowing,
    InternalError
};
enum class ThirdShowCompletionState { Skipped, Completed, Unknown };

// The network's own names of its errors and states ("NoFill", "NotReady", "Completed").
std::string errorName(ThirdInitializationError error);
std::string errorName(ThirdLoadError error);
std::string errorName(ThirdShowError error);
std::string stateName(ThirdShowCompletionState state);

class ThirdInitializationListener {
public:
    virtual ~ThirdInitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(ThirdInitializationError error, const std::string& message) = 0;
};

class ThirdLoadListener {
public:
    virtual ~ThirdLoadListener() = default;
    virtual void OnAdLoaded(const std::string& unit) = 0;
    virtual void OnAdFailedToLoad(const std::string& unit, ThirdLoadError error, const std::string& message) = 0;
};

class ThirdShowListener {
public:
    virtual ~ThirdShowListener() = default;
    virtual void OnShowFailure(const std::string& unit, ThirdShowError error, const std::string& message) = 0;
    virtual void OnShowStart(const std::string& unit) = 0;
    virtual void OnShowClick(const std::string& unit) = 0;
    virtual void OnShowComplete(const std::string& unit, ThirdShowCompletionState state) = 0;
};

class ThirdAds : public WorldSystem {
public:
    explicit ThirdAds(World& world);

    bool isInitialized() const;
    bool isSupported() const;
    void initialize(std::string gameId, bool testMode, ThirdInitializationListener* listener);
    void load(const std::string& unit, ThirdLoadListener* listener);
    void show(const std::string& unit, ThirdShowListener* listener);
    // No callback reaches `listener` (any of its listener parts) after this returns.
    template <class Listener>
    void removeListener(const Listener* listener) {
        removeListenerObject(dynamic_cast<const void*>(listener));
    }

    void setBehaviour(AdBehaviour behaviour);
    AdBehaviour behaviourFor(const std::string& unit) const;
    bool configure(const std::string& unit, std::string_view key, std::string_view value, std::string& error);
    void setInitializationFails(bool fails);
    void setSupported(bool supported);
    void setStartupLatency(double seconds);

    // For tests: the game id and test mode of the start-up, and load and show requests per unit.
    std::string gameId() const;
    bool testMode() const;
    int loadRequests(const std::string& unit) const;
    int showRequests(const std::string& unit) const;

private:
    // The lifeline of `listener`'s whole object: its callbacks run while it has not been removed.
    template <class Listener>
    std::shared_ptr<Lifeline> lifelineOf(const Listener* listener);
    // Runs `call` on the delivering thread while `lifeline` has not ended.
    template <class Call>
    void deliverVia(double latency, const std::shared_ptr<Lifeline>& lifeline, Call call);
    void removeListenerObject(const void* object);

    World& world_;
    Delivery& delivery_;
    const Delivery::Lane lane_;
    mutable std::mutex mutex_;
    AdBehaviour behaviour_;
    std::map<std::string, AdBehaviour> unitBehaviours_;
    std::map<std::string, int> loads_, showRequests_;
    std::set<std::string> loaded_;
    std::map<const void*, std::shared_ptr<Lifeline>> listeners_;  // by the listener's whole object
    std::string gameId_;
    bool testMode_ = false;
    bool initialized_ = false;
    bool initializing_ = false;
    bool initFails_ = false;
    bool supported_ = true;
    bool showing_ = false;
    double startupLatency_ = 0.2;
};

}  // namespace engine::sdk
