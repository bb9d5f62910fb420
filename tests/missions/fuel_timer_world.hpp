#pragma once
// The fuel-timer tests' world: the HUD world of the gameplay tests with the real fuel timer, its gauge,
// display, alarm and dialog (tests/fixtures/missions/fuel_timer.json) and a stand-in primary ad manager
// whose rewarded videos the test completes by hand. Time runs in fixed steps of 0.01 s.
#include <utility>

#include "ads/admob_ads_manager.hpp"
#include "engine/runtime/reflection.hpp"
#include "missions/missions_types.hpp"
#include "missions/timer_for_ad.hpp"
#include "tests/gameplay/hud_fixture.hpp"

namespace missionstest {

// The primary ad manager with its own reward steps; its network loads and shows are recorded.
class FakeAdmobAdsManager : public AdmobAdsManager, public hudtest::RewardRecorder {
public:
    // No consent flow, network start or connection check: the test serves the rewards itself.
    void onCreated() override {}
    void onEnabled() override {}
    void onFirstFrame() override {}
    void onUpdate() override {}
    bool IsRewardedAdReady() override { return true; }
    bool IsMediumBannerReady() override { return false; }
    bool IsSmallBannerReady() override { return false; }
    bool IsInterstitialAdReady() override { return false; }
    void LoadSmallBanner() override {}
    void LoadMediumBanner() override {}
    void LoadInterstitial() override {}
    void LoadRewardedVideo() override { ++loads; }
    void LoadAppOpenAd() override {}
    void ShowInterstitial() override {}
    void ShowSmallBanner(AdPosition) override {}
    void ShowMediumBanner(AdPosition) override {}
    void HideSmallBannerEvent() override {}
    void HideMediumBannerEvent() override {}
    void ShowRewardedVideo(RewardUserDelegate reward) override { pendingReward = std::move(reward); }
    void ShowAppOpenAd() override {}
    void SHowBannerAfterAppOpenAd() override {}
    void showLoading() override {}

    // The primary manager and the reward provider from now on, as the real manager is when it starts.
    void plugIn() {
        AdmobAdsManager::Instance = this;
        RewardRequest::provider = this;
    }
};

inline void registerMissionsTestTypes() {
    static const bool registered = [] {
        gameplaytest::registerGameplayTestTypes();
        registerMissionsTypes();
        engine::registerComponent<FakeAdmobAdsManager>("FakeAdmobAdsManager");
        return true;
    }();
    (void)registered;
}

class FuelTimerWorld : public hudtest::BasicHudWorld<TimerForAD, FakeAdmobAdsManager> {
public:
    FuelTimerWorld()
        : BasicHudWorld(registerMissionsTestTypes,
                        {"gameplay/hud_level.json", "missions/fuel_timer.json", "gameplay/hud.json"}) {
        // The timer's file cannot name the HUD's overlay, so the fixture links it as the scene does.
        timer->AdLoadingPanel = ui->AdLoadingPanel;
    }
};

}  // namespace missionstest
