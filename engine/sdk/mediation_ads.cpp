/*
 * Simulates an ad network whose ads are addressed by unit id. A load marks the unit as loading and
 * its delayed answer sets loaded; a show uses up that ad, puts up an overlay and raises the events
 * through the delivery. Each unit has its own lane, so its answers and events stay in order. One
 * mutex guards the settings, units and counters, and it is released before handlers are raised,
 * because they may call back into this class.
 */
#include "engine/sdk/mediation_ads.hpp"

#include <utility>

#include "engine/runtime/world.hpp"
#include "engine/sdk/ad_overlay.hpp"

namespace engine::sdk {

MediationAds::MediationAds(World& world)
    : world_(world), delivery_(world.system<Delivery>()), lane_(delivery_.newLane()) {
    // Both formats need an entry, because behaviourFor reads the map with at(), which throws for a
    // missing key.
    behaviours_[MediationFormat::Interstitial] = AdBehaviour{};
    behaviours_[MediationFormat::Rewarded] = AdBehaviour{};
    behaviours_[MediationFormat::Rewarded].length = 15;
}

void MediationAds::setHasUserConsent(bool consent) {
    const std::lock_guard lock(mutex_);
    consent_ = consent;
}

bool MediationAds::hasUserConsent() const {
    const std::lock_guard lock(mutex_);
    return consent_;
}

void MediationAds::setSdkKey(std::string key) {
    const std::lock_guard lock(mutex_);
    sdkKey_ = std::move(key);
}

std::string MediationAds::sdkKey() const {
    const std::lock_guard lock(mutex_);
    return sdkKey_;
}

void MediationAds::setTestDeviceAdvertisingIdentifiers(std::vector<std::string> ids) {
    const std::lock_guard lock(mutex_);
    testDevices_ = std::move(ids);
}

std::vector<std::string> MediationAds::testDeviceAdvertisingIdentifiers() const {
    const std::lock_guard lock(mutex_);
    return testDevices_;
}

// Every call delivers a start of its own, so calling twice raises OnSdkInitialized twice. The
// latency is read at the call; a later setStartupLatency does not move a start already handed in.
void MediationAds::initializeSdk() {
    double latency = 0;
    {
        const std::lock_guard lock(mutex_);
        latency = startupLatency_;
    }
    delivery_.deliver(lane_, latency, [this] {
        {
            const std::lock_guard lock(mutex_);
            // Set before the event, so a handler that asks isInitialized gets true.
            initialized_ = true;
        }
        OnSdkInitialized.raise();
    });
}

bool MediationAds::isInitialized() const {
    const std::lock_guard lock(mutex_);
    return initialized_;
}

// Creates the unit on first use. Lane 0 marks a new entry, as the delivery counts its lanes from
// 1. The same id under two formats gives two units with separate lanes.
MediationAds::Unit& MediationAds::unitOf(MediationFormat format, const std::string& unit) {
    Unit& u = units_[{format, unit}];
    if (u.lane == 0) u.lane = delivery_.newLane();
    return u;
}

bool MediationAds::isInterstitialReady(const std::string& unit) const {
    const std::lock_guard lock(mutex_);
    // Looks up without creating, so asking about a unit that was never loaded adds no entry and
    // answers false.
    const auto found = units_.find({MediationFormat::Interstitial, unit});
    return found != units_.end() && found->second.loaded;
}

bool MediationAds::isRewardedAdReady(const std::string& unit) const {
    const std::lock_guard lock(mutex_);
    const auto found = units_.find({MediationFormat::Rewarded, unit});
    return found != units_.end() && found->second.loaded;
}

void MediationAds::loadInterstitial(const std::string& unit) { load(MediationFormat::Interstitial, unit); }
void MediationAds::loadRewardedAd(const std::string& unit) { load(MediationFormat::Rewarded, unit); }
void MediationAds::showInterstitial(const std::string& unit) { show(MediationFormat::Interstitial, unit); }
void MediationAds::showRewardedAd(const std::string& unit) { show(MediationFormat::Rewarded, unit); }

MediationAdInfo MediationAds::infoFor(const std::string& unit, const AdBehaviour& behaviour) const {
    // Turns millionths into whole currency units: paidMicros of 12500 becomes 0.0125.
    return {unit, "stand-in", static_cast<double>(behaviour.paidMicros) / 1e6};
}

void MediationAds::load(MediationFormat format, const std::string& unit) {
    // Read before the lock below, because behaviourFor takes the same mutex, which is not
    // recursive. The callback keeps this copy, so later setting changes do not alter a load under
    // way.
    const AdBehaviour behaviour = behaviourFor(format, unit);
    Delivery::Lane lane = 0;
    {
        const std::lock_guard lock(mutex_);
        Unit& u = unitOf(format, unit);
        // Two loads in a row count as one request: the first sets loading, the second returns here
        // before the counter.
        if (u.loading || u.loaded) return;
        u.loading = true;
        lane = u.lane;
        ++loadRequests_[unit];
    }
    delivery_.deliver(lane, behaviour.latency, [this, format, unit, behaviour] {
        {
            const std::lock_guard lock(mutex_);
            Unit& u = unitOf(format, unit);
            u.loading = false;
            // Any fill other than Ad leaves the unit neither loading nor loaded, so it can be
            // loaded again. No event reports that.
            u.loaded = behaviour.fill == Fill::Ad;
        }
        // Only interstitials have a loaded event here; a rewarded load shows its result through
        // isRewardedAdReady.
        if (behaviour.fill == Fill::Ad && format == MediationFormat::Interstitial)
            OnInterstitialLoaded.raise(unit, infoFor(unit, behaviour));
    });
}

void MediationAds::show(MediationFormat format, const std::string& unit) {
    const AdBehaviour behaviour = behaviourFor(format, unit);
    Delivery::Lane lane = 0;
    {
        const std::lock_guard lock(mutex_);
        Unit& u = unitOf(format, unit);
        // showing_ covers both formats, so a rewarded ad on screen also holds back interstitials.
        // A refused show raises nothing and leaves a loaded ad in place for another try.
        if (!u.loaded || showing_ || behaviour.showFails) return;
        // Cleared when the show starts, not when it ends, so the next ad of this unit can be
        // loaded while this one is on screen.
        u.loaded = false;
        lane = u.lane;
        ++shows_;
        showing_ = true;
    }
    const MediationAdInfo info = infoFor(unit, behaviour);
    const bool rewarded = format == MediationFormat::Rewarded;
    delivery_.deliver(lane, 0, [this, rewarded, unit, info] {
        // Displayed comes before revenue paid. The choice between the two revenue lists yields a
        // reference, so the handlers raised are those of the member list itself.
        if (rewarded) OnRewardedDisplayed.raise(unit, info);
        (rewarded ? OnRewardedRevenuePaid : OnInterstitialRevenuePaid).raise(unit, info);
    });
    // Only UserAction::Close passes on the behaviour's closing time; other actions pass -1.
    const float closeAfter = behaviour.user == UserAction::Close ? static_cast<float>(behaviour.closeAfter) : -1.0f;
    showAdOverlay(world_, rewarded ? "Rewarded ad" : "Interstitial ad", static_cast<float>(behaviour.length),
                  closeAfter, [this, rewarded, unit, info, lane, behaviour](bool watched) {
                      {
                          const std::lock_guard lock(mutex_);
                          // Cleared before the hidden event is handed in, so a show asked for by a
                          // hidden handler is not refused because of this ad.
                          showing_ = false;
                      }
                      // Uses the lane taken at the show, which puts hidden after displayed and
                      // revenue paid. The reward amount is cut to a whole number: 2.5 becomes 2.
                      delivery_.deliver(lane, 0, [this, rewarded, watched, unit, info, behaviour] {
                          if (rewarded && watched)
                              OnRewardedReceivedReward.raise(
                                  unit, MediationReward{behaviour.rewardType, static_cast<int>(behaviour.rewardAmount)},
                                  info);
                          (rewarded ? OnRewardedHidden : OnInterstitialHidden).raise(unit, info);
                      });
                  });
}

void MediationAds::setBehaviour(MediationFormat format, AdBehaviour behaviour) {
    const std::lock_guard lock(mutex_);
    behaviours_[format] = std::move(behaviour);
}

// A unit's own behaviour replaces the format's as a whole; the two are not merged field by field.
AdBehaviour MediationAds::behaviourFor(MediationFormat format, const std::string& unit) const {
    const std::lock_guard lock(mutex_);
    const auto own = unitBehaviours_.find({format, unit});
    return own != unitBehaviours_.end() ? own->second : behaviours_.at(format);
}

bool MediationAds::configure(MediationFormat format, const std::string& unit, std::string_view key,
                             std::string_view value, std::string& error) {
    // Changes a copy, so a rejected key or value leaves the stored behaviour as it was. A unit's
    // first setting starts from the format's behaviour at that moment and no longer follows later
    // changes to the format.
    AdBehaviour changed = behaviourFor(format, unit);
    if (!changed.set(key, value, error)) return false;
    const std::lock_guard lock(mutex_);
    if (unit.empty())
        behaviours_[format] = std::move(changed);
    else
        unitBehaviours_[{format, unit}] = std::move(changed);
    return true;
}

void MediationAds::setStartupLatency(double seconds) {
    const std::lock_guard lock(mutex_);
    startupLatency_ = seconds;
}

// Counted by unit id alone: one interstitial and one rewarded load of the same id give 2.
int MediationAds::loadRequests(const std::string& unit) const {
    const std::lock_guard lock(mutex_);
    const auto found = loadRequests_.find(unit);
    return found != loadRequests_.end() ? found->second : 0;
}

int MediationAds::shows() const {
    const std::lock_guard lock(mutex_);
    return shows_;
}

}  // namespace engine::sdk
