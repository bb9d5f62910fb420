#pragma once
// The mediation ad network: consent and account set-up, start-up, and per-unit interstitial and
// rewarded ads that are loaded, asked for readiness and shown by unit id; its events are lists of
// handlers (handler_list.hpp) that any thread may add to.
//
// Our own stand-in, simulated from one behaviour per format and units of their own
// (ad_behaviour.hpp), answering through the delivery core (delivery.hpp). A unit holds at most one
// loaded ad; a load while one is loaded or loading asks nothing more. A shown ad is an overlay of the
// world (ad_overlay.hpp). Events of one shown ad, in order: displayed (rewarded) and revenue paid;
// for a rewarded ad watched to its end, received reward; then hidden. A show of a unit that is not
// ready shows nothing.
//
// Threads: everything may be called from any thread except the shows (main thread: they make scene
// objects). Events run on the delivering thread.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/world_system.hpp"
#include "engine/sdk/ad_behaviour.hpp"
#include "engine/sdk/delivery.hpp"
#include "engine/sdk/handler_list.hpp"

namespace engine {
class World;
}

namespace engine::sdk {

struct MediationAdInfo {
    std::string adUnitIdentifier;
    std::string networkName;
    double revenue = 0;  // in the currency's whole units
};

struct MediationReward {
    std::string label;
    int amount = 0;
};

enum class MediationFormat { Interstitial, Rewarded };

class MediationAds : public WorldSystem {
public:
    explicit MediationAds(World& world);

    void setHasUserConsent(bool consent);
    bool hasUserConsent() const;
    void setSdkKey(std::string key);
    std::string sdkKey() const;
    void setTestDeviceAdvertisingIdentifiers(std::vector<std::string> ids);
    std::vector<std::string> testDeviceAdvertisingIdentifiers() const;
    // Starts the network; OnSdkInitialized follows after the start-up latency.
    void initializeSdk();
    bool isInitialized() const;

    bool isInterstitialReady(const std::string& unit) const;
    void loadInterstitial(const std::string& unit);
    void showInterstitial(const std::string& unit);
    bool isRewardedAdReady(const std::string& unit) const;
    void loadRewardedAd(const std::string& unit);
    void showRewardedAd(const std::string& unit);

    using AdEvent = HandlerList<std::string, MediationAdInfo>;
    HandlerList<> OnSdkInitialized;
    AdEvent OnInterstitialLoaded, OnInterstitialHidden, OnInterstitialRevenuePaid;
    HandlerList<std::string, MediationReward, MediationAdInfo> OnRewardedReceivedReward;
    AdEvent OnRewardedHidden, OnRewardedDisplayed, OnRewardedRevenuePaid, OnAppOpenRevenuePaid;

    void setBehaviour(MediationFormat format, AdBehaviour behaviour);
    AdBehaviour behaviourFor(MediationFormat format, const std::string& unit) const;
    bool configure(MediationFormat format, const std::string& unit, std::string_view key, std::string_view value,
                   std::string& error);
    void setStartupLatency(double seconds);

    // For tests: load requests that reached the network per unit (a load of a unit already loaded or
    // loading is not one), and shows.
    int loadRequests(const std::string& unit) const;
    int shows() const;

private:
    struct Unit {
        bool loading = false;
        bool loaded = false;
        Delivery::Lane lane = 0;
    };
    void load(MediationFormat format, const std::string& unit);
    void show(MediationFormat format, const std::string& unit);
    Unit& unitOf(MediationFormat format, const std::string& unit);  // under mutex_
    MediationAdInfo infoFor(const std::string& unit, const AdBehaviour& behaviour) const;

    World& world_;
    Delivery& delivery_;
    const Delivery::Lane lane_;
    mutable std::mutex mutex_;
    bool consent_ = false;
    std::string sdkKey_;
    std::vector<std::string> testDevices_;
    bool initialized_ = false;
    double startupLatency_ = 0.2;
    std::map<MediationFormat, AdBehaviour> behaviours_;
    std::map<std::pair<MediationFormat, std::string>, AdBehaviour> unitBehaviours_;
    std::map<std::pair<MediationFormat, std::string>, Unit> units_;
    std::map<std::string, int> loadRequests_;
    int shows_ = 0;
    bool showing_ = false;  // main thread
};

}  // namespace engine::sdk
