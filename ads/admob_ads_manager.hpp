#pragma once
// The primary ad manager as the rest of the game sees it: its class-wide instance, the switches other
// components read before they log analytics or route a reward, and the formats of MediationHandler.
// The manager's own behaviour (consent, start-up, loads and shows) lives with the ad layer.
#include <atomic>

#include "ads/mediation_handler.hpp"
#include "engine/runtime/handle.hpp"

class AdmobAdsManager : public MediationHandler {
public:
    static engine::Handle<AdmobAdsManager> Instance;
    // Set just before any manager puts a full-screen ad on screen, so that coming back to the
    // foreground afterwards does not also show an app-open ad.
    static std::atomic<bool> ForeGroundedAD;
    static std::atomic<bool> isMRecShowing, isMediumBannerLoaded;

    bool Check_Firebase = false;  // analytics switch read before the game logs its own events
    bool Ads_Googel_Max = false;  // rewarded and interstitial shows go to the mediation manager

    // The reward request steps (gameplay/reward_request.hpp); this manager is their provider.
    float LoadStep() final;
    void ShowStep(RewardUserDelegate reward) final;
    bool AnalyticsOn() const final;
};
