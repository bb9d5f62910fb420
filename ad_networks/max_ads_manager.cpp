/*
 * Runs interstitials and rewarded videos of the mediation network. Enabling the object queues the
 * network's start, whose completion event loads the first ads and attaches the ad event handlers.
 * Show requests enter through Btn_LS_Int and Btn_LS_Rew, which take turns with the third network
 * and start a load, wait, show routine guarded by a running flag. A reward travels from the
 * network's event through isRewarded to onUpdate, which calls the stored callback on the main
 * thread.
 */
#include "ad_networks/max_ads_manager.hpp"

#include <utility>

#include "ads/admob_ads_manager.hpp"
#include "ads/nova_ads_manager.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"

namespace ad_networks {

using namespace engine::sdk;

// The turn of the next request: 0 means this manager, 1 means the third network unless
// primaryTurnAlways says otherwise.
int MaxAdsManager::xyz_int = 0;
int MaxAdsManager::xyz_rew = 0;

// Uses the pointer stored in onCreated, because handlers on the network's thread call this too; it
// must not be used before creation.
engine::sdk::MediationAds& MaxAdsManager::network() const { return *network_; }

bool MaxAdsManager::primaryTurnAlways() {
    const AdmobAdsManager* primary = AdmobAdsManager::Instance.get();
    return !primary || primary->_Name;
}

// ---- Events --------------------------------------------------------------------------------------

void MaxAdsManager::onCreated() {
    network_ = &world().system<MediationAds>();
    // The first manager of a run starts the alternation afresh, so a later world of the same process
    // (the next scenario file, the next test) does not inherit the turn of the one before.
    if (!::MaxAdsManager::Instance) xyz_int = xyz_rew = 0;
    ::MaxAdsManager::Instance = this;
    world().keepAcrossLoads(object());
}

// Runs on each enabling, so OnInitializeMax has to cope with being called again.
void MaxAdsManager::onEnabled() { invoke("OnInitializeMax", 2); }

void MaxAdsManager::onDisabled() {
    // A routine stops with its object; its running flag must not outlive it, or every later request
    // would be dropped as if one were still running.
    OnTimeCallInterCall = false;
    OneTimeReward = false;
}

void MaxAdsManager::onUpdate() {
    // The exchange reads and clears the flag in one step, so a reward set by the network's thread
    // is taken exactly once and one arriving later waits for the next frame.
    if (!isRewarded.exchange(false)) return;
    if (RewardHandle) {
        RewardHandle();
        // The reward was granted, so the hidden step that may still be queued must find no
        // not-rewarded callback.
        NotRewardHandle = nullptr;
    }
}

void MaxAdsManager::onDestroyed() {
    // The lifeline wraps all handlers added by this class, so it is ended before they are removed
    // one by one. Each token goes back to the list that issued it.
    lifeline_.end();
    for (const auto& [list, token] : plainTokens_) list->remove(token);
    for (const auto& [list, token] : adTokens_) list->remove(token);
    if (rewardToken_) network().OnRewardedReceivedReward.remove(rewardToken_);
}

// ---- Operations ----------------------------------------------------------------------------------

void MaxAdsManager::OnInitializeMax() {
    MediationAds& sdk = network();
    sdk.setHasUserConsent(true);
    sdk.setSdkKey(SdkKey);
    sdk.setTestDeviceAdvertisingIdentifiers(TestDevices);
    // Handlers are added before initializeSdk so the completion event cannot be missed, and only
    // the first time, so a repeated start does not load and attach twice.
    if (plainTokens_.empty()) {
        const engine::Handle<MaxAdsManager> self(this);
        // The queued step runs later, when the manager may already be destroyed; the handle then
        // gives null where a raw pointer would dangle.
        plainTokens_.emplace_back(&sdk.OnSdkInitialized, sdk.OnSdkInitialized.add(lifeline_.wrap([this, self] {
            InitSucceded = true;
            world().mainThread().post([self] {
                MaxAdsManager* manager = self.get();
                if (!manager) return;
                manager->LoadInterstitial();
                manager->LoadRewarded_Ad();
                // A network started again (the manager enabled again) keeps the handlers it has: a
                // second set would call the not-rewarded operation twice.
                if (!manager->adTokens_.empty()) return;
                MediationAds& net = manager->network();
                const auto track = [manager](MediationAds::AdEvent& event, MediationAds::AdEvent::Handler handler) {
                    manager->adTokens_.emplace_back(&event, event.add(manager->lifeline_.wrap(std::move(handler))));
                };
                track(net.OnInterstitialHidden, [manager](std::string, MediationAdInfo) {
                    // Runs on the network's thread: the interstitial is used up, so the next one
                    // is requested straight away.
                    manager->IsInterstitialAdReady = false;
                    manager->network().loadInterstitial(manager->InterID);
                });
                track(net.OnInterstitialLoaded,
                      [manager](std::string, MediationAdInfo) { manager->IsInterstitialAdReady = true; });
                track(net.OnRewardedHidden, [manager, self](std::string, MediationAdInfo) {
                    manager->world().mainThread().post([self] {
                        MaxAdsManager* m = self.get();
                        if (!m) return;
                        // Covers both orders of events. If the reward is still waiting for
                        // onUpdate, isRewarded is true; if it was already handed over, isRewarded
                        // is false again but NotRewardHandle was cleared. Either way the
                        // not-rewarded callback stays silent.
                        if (!m->isRewarded && m->NotRewardHandle) m->NotRewardHandle();
                        m->LoadRewarded_Ad();
                    });
                });
                track(net.OnRewardedDisplayed,
                      [manager](std::string, MediationAdInfo) { manager->isRewarded = false; });
            });
        })));
    }
    sdk.initializeSdk();
}

void MaxAdsManager::attachReceivedReward() {
    // A token of 0 means not attached yet. Both show paths call this, and a second handler would
    // be redundant.
    if (rewardToken_) return;
    rewardToken_ = network().OnRewardedReceivedReward.add(
        lifeline_.wrap([this](std::string, MediationReward, MediationAdInfo) { isRewarded = true; }));
}

void MaxAdsManager::LoadInterstitial() {
    if (!network().isInterstitialReady(InterID)) network().loadInterstitial(InterID);
}

void MaxAdsManager::LoadRewarded_Ad() { network().loadRewardedAd(RewardedID); }

void MaxAdsManager::call() {
    LoadInterstitial();
    LoadRewarded_Ad();
}

void MaxAdsManager::Btn_LS_Int() {
    if (Skip_Int) return;
    // With _Name false, requests go here, to the third network, here again, as xyz_int runs 0, 1,
    // 0. With _Name true they all come here, though the turn still flips. Skip_Int returns earlier
    // and leaves the turn alone.
    if (xyz_int == 0 || primaryTurnAlways()) {
        startRoutine(InterstitialRoutine());
    } else if (::Nova_Ads_Manager* third = ::Nova_Ads_Manager::Instance.get()) {
        third->Btn_Int_Show();
    }
    xyz_int = xyz_int == 0 ? 1 : 0;
}

engine::Routine MaxAdsManager::InterstitialRoutine() {
    // A request made while the routine runs, about 1 s for the two waits of 0.5 s, is dropped and
    // not queued.
    if (OnTimeCallInterCall) co_return;
    OnTimeCallInterCall = true;
    LoadInterstitial();
    co_await secondsRealtime;
    ShowInterstitial();
    co_await secondsRealtime;
    OnTimeCallInterCall = false;
}

void MaxAdsManager::ShowInterstitial() {
    if (!InitSucceded) return;
    if (!network().isInterstitialReady(InterID)) {
        // Nothing to show now, so this call only prepares an ad for a later one.
        network().loadInterstitial(InterID);
        return;
    }
    AdmobAdsManager::ForeGroundedAD = true;
    network().showInterstitial(InterID);
}

void MaxAdsManager::Btn_LS_Rew(RewardUserDelegate obj) {
    // Copied first, because obj may be moved into the routine below.
    xXx = obj;
    if (Skip_Rew) {
        if (obj) obj();
        return;
    }
    if (xyz_rew != 0 && !primaryTurnAlways()) {
        // The third network's manager grants nothing, so the reward is given here, before its
        // video starts.
        if (obj) obj();
        if (::Nova_Ads_Manager* third = ::Nova_Ads_Manager::Instance.get()) third->Btn_Rew_Show();
    } else if (!OneTimeReward) {
        // Set before the routine starts, so a second request cannot start another. Such a request
        // is dropped without calling obj, yet the turn still flips.
        OneTimeReward = true;
        startRoutine(RewardedRoutine(std::move(obj)));
    }
    xyz_rew = xyz_rew == 0 ? 1 : 0;
}

engine::Routine MaxAdsManager::RewardedRoutine(RewardUserDelegate obj) {
    // Waits one frame at most, then goes on whether or not the network has started.
    if (!InitSucceded) co_await engine::NextFrame{};
    LoadRewarded_Ad();
    co_await secondsRealtime;
    attachReceivedReward();
    if (CanShowReward()) {
        // Stored only once a video is certain to be requested, so a failed attempt leaves the
        // earlier callback in place. obj is held by value and therefore survives the wait above.
        RewardHandle = std::move(obj);
        AdmobAdsManager::ForeGroundedAD = true;
        network().showRewardedAd(RewardedID);
    } else {
        LoadRewarded_Ad();
    }
    co_await secondsRealtime;
    OneTimeReward = false;
}

void MaxAdsManager::ShowRewardedVideo(RewardUserDelegate obj, RewardUserDelegate other) {
    // Bypasses the alternation and Skip_Rew. When the network has not started or no video is
    // ready, neither callback is called.
    if (!InitSucceded) return;
    attachReceivedReward();
    if (!CanShowReward()) {
        LoadRewarded_Ad();
        return;
    }
    RewardHandle = std::move(obj);
    NotRewardHandle = std::move(other);
    AdmobAdsManager::ForeGroundedAD = true;
    network().showRewardedAd(RewardedID);
}

bool MaxAdsManager::CanShowReward() { return network().isRewardedAdReady(RewardedID); }

bool MaxAdsManager::IsRewardedVideo_Available() { return InitSucceded && CanShowReward(); }

void MaxAdsManager::ShowRewardVideoSample() {
    Btn_LS_Rew([self = engine::Handle<MaxAdsManager>(this)] {
        if (MaxAdsManager* manager = self.get()) manager->tempsucc();
    });
}

void MaxAdsManager::ShowRewardVideoifFailedRewardSample() {
    const engine::Handle<MaxAdsManager> self(this);
    ShowRewardedVideo(
        [self] {
            if (MaxAdsManager* manager = self.get()) manager->tempsucc();
        },
        [self] {
            if (MaxAdsManager* manager = self.get()) manager->tempFail();
        });
}

void MaxAdsManager::tempsucc() { world().log().info("Ad Successfully reward Earn"); }

void MaxAdsManager::tempFail() { world().log().info("Ad Close/Fail reward Earn"); }

void MaxAdsManager::Btn_AppOpen_AD() {}

}  // namespace ad_networks

void registerMaxAdsManagerTypes() {
    using ad_networks::MaxAdsManager;
    // OnInitializeMax must stay registered under this name, as onEnabled calls it by string.
    engine::registerComponent<MaxAdsManager>("MaxAdsManager")
        .field("SdkKey", &MaxAdsManager::SdkKey)
        .field("TestDevices", &MaxAdsManager::TestDevices)
        .field("InterID", &MaxAdsManager::InterID)
        .field("RewardedID", &MaxAdsManager::RewardedID)
        .field("Skip_Int", &MaxAdsManager::Skip_Int)
        .field("Skip_Rew", &MaxAdsManager::Skip_Rew)
        .field("Test_Ads", &MaxAdsManager::Test_Ads)
        .field("UAD", &MaxAdsManager::UAD)
        .field("AppID", &MaxAdsManager::AppID)
        .field("Ads_Int_Allow", &MaxAdsManager::Ads_Int_Allow)
        .field("Ads_Rew_Allow", &MaxAdsManager::Ads_Rew_Allow)
        .field("Skip_App", &MaxAdsManager::Skip_App)
        .field("Ads_Appopen_Allow", &MaxAdsManager::Ads_Appopen_Allow)
        .field("AppOpenID", &MaxAdsManager::AppOpenID)
        .field("ForeGroundedAD", &MaxAdsManager::ForeGroundedAD)
        .field("OnTimeCallInterCall", &MaxAdsManager::OnTimeCallInterCall)
        .field("OneTimeReward", &MaxAdsManager::OneTimeReward)
        .op("Btn_LS_Int", &MaxAdsManager::Btn_LS_Int)
        .op("LoadInterstitial", &MaxAdsManager::LoadInterstitial)
        .op("LoadRewarded_Ad", &MaxAdsManager::LoadRewarded_Ad)
        .op("call", &MaxAdsManager::call)
        .op("ShowInterstitial", &MaxAdsManager::ShowInterstitial)
        .op("CanShowReward", &MaxAdsManager::CanShowReward)
        .op("IsRewardedVideo_Available", &MaxAdsManager::IsRewardedVideo_Available)
        .op("OnInitializeMax", &MaxAdsManager::OnInitializeMax)
        .op("ShowRewardVideoSample", &MaxAdsManager::ShowRewardVideoSample)
        .op("ShowRewardVideoifFailedRewardSample", &MaxAdsManager::ShowRewardVideoifFailedRewardSample)
        .op("tempsucc", &MaxAdsManager::tempsucc)
        .op("tempFail", &MaxAdsManager::tempFail)
        .op("Btn_AppOpen_AD", &MaxAdsManager::Btn_AppOpen_AD);
}
