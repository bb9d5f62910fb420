#include "ads/admob_ads_manager.hpp"
#include "ads/max_ads_manager.hpp"

engine::Handle<AdmobAdsManager> AdmobAdsManager::Instance;
std::atomic<bool> AdmobAdsManager::ForeGroundedAD{false};
std::atomic<bool> AdmobAdsManager::isMRecShowing{false};
std::atomic<bool> AdmobAdsManager::isMediumBannerLoaded{false};
engine::Handle<MaxAdsManager> MaxAdsManager::Instance;

// The reward request steps: the mediation network (`Ads_Googel_Max`) needs no load step of ours and
// is asked after 0.1 s; the primary network loads now and is asked after 6 s.
float AdmobAdsManager::LoadStep() {
    if (Ads_Googel_Max) return 0.1f;
    LoadRewardedVideo();
    return 6.0f;
}

void AdmobAdsManager::ShowStep(RewardUserDelegate reward) {
    if (!Ads_Googel_Max) {
        ShowRewardedVideo(std::move(reward));
        return;
    }
    if (MaxAdsManager* mediation = MaxAdsManager::Instance.get()) mediation->Btn_LS_Rew(std::move(reward));
}

bool AdmobAdsManager::AnalyticsOn() const { return Check_Firebase; }
