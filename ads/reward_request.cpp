/*
 * Routes reward requests by one switch on the primary manager. Load and Show each read it afresh,
 * so a change during the wait decides who serves the show.
 */
#include "ads/reward_request.hpp"

#include "ads/admob_ads_manager.hpp"
#include "ads/max_ads_manager.hpp"

namespace RewardRequest {

float Load() {
    AdmobAdsManager* manager = AdmobAdsManager::Instance.get();
    if (manager && manager->Ads_Googel_Max) return 0.1f;
    if (manager) manager->LoadRewardedVideo();
    return 6.0f;
}

void Show(RewardUserDelegate reward) {
    AdmobAdsManager* manager = AdmobAdsManager::Instance.get();
    if (!manager) return;
    if (manager->Ads_Googel_Max) {
        // Without a mediation manager the reward is dropped uncalled; there is no fallback to the
        // primary one.
        if (MaxAdsManager* mediation = MaxAdsManager::Instance.get()) mediation->Btn_LS_Rew(std::move(reward));
        return;
    }
    manager->ShowRewardedVideo(std::move(reward));
}

bool AnalyticsOn() {
    const AdmobAdsManager* manager = AdmobAdsManager::Instance.get();
    // The null test comes first, so a missing manager reads as off.
    return manager && manager->Check_Firebase;
}

}  // namespace RewardRequest
