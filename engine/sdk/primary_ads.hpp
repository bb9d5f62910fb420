#pragma once
// The primary ad network, as the game's ad layer reaches it: start-up with the adapters' states,
// interstitial, rewarded and app-open ads, banner views, and the main-thread executor.
//
// This is our own stand-in. It simulates a network from its behaviours (ad_behaviour.hpp): a load
// fills or not after its latency, a show opens or fails, and the simulated user watches an ad to its
// end or closes it early. Answers come through the delivery core (delivery.hpp): on a worker thread
// in the game, at frame ends in tests and scenarios. A shown ad is an overlay of the world
// (ad_overlay.hpp); a banner view is a UI rectangle at its anchor.
//
// Threads. Loads, initialise, canShowAd, destroy, responseInfo, the event setters, the executor and
// the behaviour settings may be used from any thread. show, and everything of BannerView except its
// event setters, make or change scene objects: main thread only. Completions and events run on the
// delivering thread; a step of theirs that touches the game goes through runOnMainThread.
//
// Order of one full-screen ad's events: opened, impression recorded, paid; then, for a rewarded ad
// watched to its end, the reward earned; then closed. A show that cannot open reports only failed to
// open: the ad was shown already or destroyed, another full-screen ad of this network is on screen,
// or the behaviour says show=fail.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/handle.hpp"
#include "engine/runtime/world_system.hpp"
#include "engine/sdk/ad_behaviour.hpp"
#include "engine/sdk/delivery.hpp"

namespace engine {
class World;
}

namespace engine::sdk {

struct AdError {
    int code = 0;
    std::string message;
};

// A new, empty ad request.
struct AdRequest {};

// What an impression earned, in millionths of the currency.
struct AdValue {
    long long valueMicros = 0;
    std::string currencyCode;
};

struct AdReward {
    double amount = 0;
    std::string type;
};

enum class AdapterState { NotReady, Ready };

struct AdapterStatus {
    std::string className;
    AdapterState state = AdapterState::Ready;
    std::string description;
};

// The adapters' states at start-up, in the network's order.
using AdapterStatusMap = std::vector<AdapterStatus>;

enum class AdFormat { Interstitial, Rewarded, AppOpen, Banner };

class PrimaryAds;

// An interstitial, rewarded or app-open ad that has loaded.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    const std::string& unitId() const { return unit_; }
    // Loaded, not shown yet and not destroyed.
    bool canShowAd() const;
    // The ad can no longer be shown, and its events stop. An ad on screen stays until it ends.
    void destroy();
    // A line about the answer that brought the ad.
    std::string responseInfo() const;

    void onPaid(std::function<void(AdValue)> handler);
    void onImpressionRecorded(std::function<void()> handler);
    void onClicked(std::function<void()> handler);
    void onFullScreenContentOpened(std::function<void()> handler);
    void onFullScreenContentClosed(std::function<void()> handler);
    void onFullScreenContentFailed(std::function<void(AdError)> handler);

protected:
    FullScreenAd(PrimaryAds& network, AdFormat format, std::string unit, AdBehaviour behaviour, std::uint64_t serial);
    // Puts the ad on screen (main thread); `rewardEarned` runs when a rewarded ad is watched to its end.
    void present(std::function<void(AdReward)> rewardEarned);

private:
    friend class PrimaryAds;
    struct Events {
        std::function<void(AdValue)> paid;
        std::function<void()> impression, clicked, opened, closed;
        std::function<void(AdError)> failed;
    };
    enum class Phase { Loaded, Showing, Shown, Destroyed };

    void finished(bool watched, std::function<void(AdReward)> rewardEarned);
    template <class Handler, class... Args>
    void fire(Handler Events::*event, Args... args);

    PrimaryAds& network_;
    const AdFormat format_;
    const std::string unit_;
    const AdBehaviour behaviour_;
    const std::uint64_t serial_;
    const Delivery::Lane lane_;
    std::atomic<Phase> phase_{Phase::Loaded};
    mutable std::mutex mutex_;
    Events events_;
};

class InterstitialAd : public FullScreenAd {
public:
    using FullScreenAd::FullScreenAd;
    void show() { present(nullptr); }
};

class RewardedAd : public FullScreenAd {
public:
    using FullScreenAd::FullScreenAd;
    // `rewardEarned` runs on the delivering thread, once, if the user watches to the end.
    void show(std::function<void(AdReward)> rewardEarned) { present(std::move(rewardEarned)); }
};

class AppOpenAd : public FullScreenAd {
public:
    using FullScreenAd::FullScreenAd;
    void show() { present(nullptr); }
};

// A load's answer: the ad, or an error, or (a network fault) neither.
template <class Ad>
using LoadCompletion = std::function<void(std::shared_ptr<Ad>, std::optional<AdError>)>;

enum class BannerAnchor { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

// A banner's size in density-independent points; a width of 0 spans the screen.
struct AdSize {
    int width = 320;
    int height = 50;
    static AdSize banner() { return {320, 50}; }
    static AdSize mediumRectangle() { return {300, 250}; }
    // The anchored adaptive size for the current orientation at the full screen width.
    static AdSize anchoredAdaptiveFullWidth() { return {0, 60}; }
};

// A banner view: made hidden, loaded, shown and hidden on request. On screen it is the object
// "Banner-ANCHOR" (a canvas with its "View" rectangle), visible while shown and loaded. Once loaded,
// the network reloads it by itself every `refresh` seconds of its behaviour (none by default), each
// time with a loaded or failed event; a failed refresh leaves the view loaded.
class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    const std::string& unitId() const { return unit_; }
    AdSize size() const { return size_; }
    BannerAnchor anchor() const { return anchor_; }
    bool loaded() const { return loaded_; }
    bool shown() const { return shown_; }

    void load(AdRequest request);
    void show();
    void hide();
    void setPosition(BannerAnchor anchor);
    void destroy();

    // Any thread.
    void onAdLoaded(std::function<void()> handler);
    void onAdFailedToLoad(std::function<void(AdError)> handler);

private:
    friend class PrimaryAds;
    BannerView(PrimaryAds& network, std::string unit, AdSize size, BannerAnchor anchor);
    void refresh();  // main thread: the rectangle follows the view's state
    // Delivers one load's answer after `latency`, and then the network's own refreshes.
    void answerAfter(double latency);

    PrimaryAds& network_;
    const std::string unit_;
    const AdSize size_;
    BannerAnchor anchor_;
    const Delivery::Lane lane_;
    std::atomic<bool> loaded_{false};
    bool shown_ = false;
    std::atomic<bool> destroyed_{false};  // read by the network's answers too
    ObjectRef object_;
    mutable std::mutex mutex_;
    std::function<void()> loadedHandler_;
    std::function<void(AdError)> failedHandler_;
};

class PrimaryAds : public WorldSystem {
public:
    explicit PrimaryAds(World& world);

    // Starts the network; `completion` receives the adapters' states after the start-up latency.
    void initialize(std::function<void(AdapterStatusMap)> completion);
    bool initialized() const { return initialized_; }

    void loadInterstitial(const std::string& unit, AdRequest request, LoadCompletion<InterstitialAd> completion);
    void loadRewarded(const std::string& unit, AdRequest request, LoadCompletion<RewardedAd> completion);
    void loadAppOpen(const std::string& unit, AdRequest request, LoadCompletion<AppOpenAd> completion);
    // A new, hidden, unloaded view. Main thread.
    std::shared_ptr<BannerView> createBanner(const std::string& unit, AdSize size, BannerAnchor anchor);

    // The main-thread executor: runs `step` on the main thread, in the frame's main-thread phase.
    void runOnMainThread(std::function<void()> step);

    // Behaviours: one per format, and units of their own that override it.
    void setBehaviour(AdFormat format, AdBehaviour behaviour);
    void setUnitBehaviour(const std::string& unit, AdBehaviour behaviour);
    AdBehaviour behaviour(AdFormat format) const;
    AdBehaviour behaviourFor(AdFormat format, const std::string& unit) const;
    // Sets one behaviour from text (AdBehaviour::set), for a whole format or for one unit.
    bool configure(AdFormat format, const std::string& unit, std::string_view key, std::string_view value,
                   std::string& error);
    // What initialise reports; by default one ready adapter, "MobileAds".
    void setAdapters(AdapterStatusMap adapters);
    void setStartupLatency(double seconds);

    // What the network was asked, for tests: load requests per unit, and shows.
    int loadRequests(const std::string& unit) const;
    int shows() const { return shows_; }
    // A full-screen ad of this network is on screen.
    bool showing() const { return showing_; }

    World& world() const { return world_; }
    Delivery& delivery() const { return delivery_; }

private:
    friend class FullScreenAd;
    friend class BannerView;
    template <class Ad>
    void load(AdFormat format, const std::string& unit, LoadCompletion<Ad> completion);

    World& world_;
    Delivery& delivery_;
    const Delivery::Lane lane_;
    mutable std::mutex mutex_;
    std::map<AdFormat, AdBehaviour> behaviours_;
    std::map<std::string, AdBehaviour> unitBehaviours_;
    std::map<std::string, int> loadRequests_;
    AdapterStatusMap adapters_;
    double startupLatency_ = 0.2;
    std::uint64_t serials_ = 0;
    std::atomic<bool> initialized_{false};
    bool showing_ = false;  // main thread
    int shows_ = 0;         // main thread
};

}  // namespace engine::sdk
