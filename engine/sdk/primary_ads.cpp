/*
 * Answers start-up and ad loads from configured behaviours, each after its latency and through the
 * delivery. A load takes a copy of the behaviour, makes the ad object at once if it is to fill,
 * and hands it to the completion later; showing is left to the ad itself. The mutex guards the
 * settings and load counters, and it is released before work is handed to the delivery.
 */
#include "engine/sdk/primary_ads.hpp"

#include <utility>

#include "engine/runtime/world.hpp"

namespace engine::sdk {

PrimaryAds::PrimaryAds(World& world)
    : world_(world),
      delivery_(world.system<Delivery>()),
      lane_(delivery_.newLane()),
      adapters_{{"MobileAds", AdapterState::Ready, "Ready"}} {
    // Every format gets an entry, because behaviour and behaviourFor read the map with at(), which
    // throws for a missing key.
    for (const AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen, AdFormat::Banner})
        behaviours_[format] = AdBehaviour{};
    behaviours_[AdFormat::Interstitial].length = 5;
    behaviours_[AdFormat::Rewarded].length = 15;
    behaviours_[AdFormat::AppOpen].length = 5;
}

void PrimaryAds::initialize(std::function<void(AdapterStatusMap)> completion) {
    AdapterStatusMap adapters;
    double latency = 0;
    {
        const std::lock_guard lock(mutex_);
        // The states are copied at the call, so setAdapters affects later calls of initialize but
        // not one already waiting.
        adapters = adapters_;
        latency = startupLatency_;
    }
    delivery_.deliver(lane_, latency, [this, adapters = std::move(adapters), completion = std::move(completion)] {
        // Set before the completion runs, so code in it already sees the network as initialized.
        initialized_ = true;
        if (completion) completion(adapters);
    });
}

template <class Ad>
void PrimaryAds::load(AdFormat format, const std::string& unit, LoadCompletion<Ad> completion) {
    // behaviourFor locks the mutex itself, so it must be called before the lock below.
    const AdBehaviour behaviour = behaviourFor(format, unit);
    std::uint64_t serial = 0;
    {
        const std::lock_guard lock(mutex_);
        // Every load counts, filled or not, and repeated loads of one unit are not merged: two
        // filled loads give two separate ads with their own serials.
        ++loadRequests_[unit];
        serial = ++serials_;
    }
    std::shared_ptr<Ad> ad;
    // Uses new because make_shared cannot reach the protected constructor. The shared pointer must
    // own the ad before it is shown, since present calls shared_from_this.
    if (behaviour.fill == Fill::Ad) ad = std::shared_ptr<Ad>(new Ad(*this, format, unit, behaviour, serial));
    // An ad's load answer shares its lane with its later events, so they cannot overtake it. A
    // load without an ad takes a fresh lane and waits for no other.
    const Delivery::Lane lane = ad ? ad->lane_ : delivery_.newLane();
    delivery_.deliver(lane, behaviour.latency, [ad, fill = behaviour.fill, completion = std::move(completion)] {
        if (!completion) return;
        // The completion gets an ad and no error, or no ad and error 3 for NoFill, or neither for
        // other fills. Callers must therefore not take a missing error as proof of an ad.
        if (fill == Fill::Ad)
            completion(ad, std::nullopt);
        else if (fill == Fill::NoFill)
            completion(nullptr, AdError{3, "No fill."});
        else
            completion(nullptr, std::nullopt);
    });
}

void PrimaryAds::loadInterstitial(const std::string& unit, AdRequest, LoadCompletion<InterstitialAd> completion) {
    load<InterstitialAd>(AdFormat::Interstitial, unit, std::move(completion));
}

void PrimaryAds::loadRewarded(const std::string& unit, AdRequest, LoadCompletion<RewardedAd> completion) {
    load<RewardedAd>(AdFormat::Rewarded, unit, std::move(completion));
}

void PrimaryAds::loadAppOpen(const std::string& unit, AdRequest, LoadCompletion<AppOpenAd> completion) {
    load<AppOpenAd>(AdFormat::AppOpen, unit, std::move(completion));
}

std::shared_ptr<BannerView> PrimaryAds::createBanner(const std::string& unit, AdSize size, BannerAnchor anchor) {
    auto view = std::shared_ptr<BannerView>(new BannerView(*this, unit, size, anchor));
    // Called after the shared pointer owns the view, as shared_from_this does not work inside a
    // constructor.
    view->refresh();
    return view;
}

void PrimaryAds::runOnMainThread(std::function<void()> step) { world_.mainThread().post(std::move(step)); }

void PrimaryAds::setBehaviour(AdFormat format, AdBehaviour behaviour) {
    const std::lock_guard lock(mutex_);
    behaviours_[format] = std::move(behaviour);
}

void PrimaryAds::setUnitBehaviour(const std::string& unit, AdBehaviour behaviour) {
    const std::lock_guard lock(mutex_);
    unitBehaviours_[unit] = std::move(behaviour);
}

AdBehaviour PrimaryAds::behaviour(AdFormat format) const {
    const std::lock_guard lock(mutex_);
    return behaviours_.at(format);
}

AdBehaviour PrimaryAds::behaviourFor(AdFormat format, const std::string& unit) const {
    const std::lock_guard lock(mutex_);
    // Keyed by unit id without the format, so a unit's behaviour applies to whichever format loads
    // that id.
    const auto own = unitBehaviours_.find(unit);
    return own != unitBehaviours_.end() ? own->second : behaviours_.at(format);
}

bool PrimaryAds::configure(AdFormat format, const std::string& unit, std::string_view key, std::string_view value,
                           std::string& error) {
    // Edits a copy and stores it only if set accepts the text. For a unit with no behaviour of its
    // own the copy starts from the format's: changing one key on a rewarded unit keeps the length
    // of 15, unless the format was changed before.
    AdBehaviour changed = unit.empty() ? behaviour(format) : behaviourFor(format, unit);
    if (!changed.set(key, value, error)) return false;
    // No lock is held here, because both setters take the mutex themselves.
    if (unit.empty())
        setBehaviour(format, std::move(changed));
    else
        setUnitBehaviour(unit, std::move(changed));
    return true;
}

void PrimaryAds::setAdapters(AdapterStatusMap adapters) {
    const std::lock_guard lock(mutex_);
    adapters_ = std::move(adapters);
}

void PrimaryAds::setStartupLatency(double seconds) {
    const std::lock_guard lock(mutex_);
    startupLatency_ = seconds;
}

int PrimaryAds::loadRequests(const std::string& unit) const {
    const std::lock_guard lock(mutex_);
    // Uses find so that asking about an unknown unit returns 0 without adding an entry.
    const auto found = loadRequests_.find(unit);
    return found != loadRequests_.end() ? found->second : 0;
}

}  // namespace engine::sdk
