/*
 * Looks up the primary manager afresh on each call and tests it for null; the interstitial steps
 * then choose the network by its Ads_Googel_Max switch.
 */
#include "ad_networks/ad_trigger_steps.hpp"

#include "ad_networks/max_ads_manager.hpp"
#include "ads/admob_ads_manager.hpp"

namespace ad_triggers {

void loadTopBanner() {
    AdmobAdsManager* ads = AdmobAdsManager::Instance.get();
    if (ads && !ads->IsSmallBannerReady()) ads->LoadSmallBanner();
}

void loadMediumBanner() {
    AdmobAdsManager* ads = AdmobAdsManager::Instance.get();
    if (ads && !ads->IsMediumBannerReady()) ads->LoadMediumBanner();
}

void loadInterstitial() {
    AdmobAdsManager* ads = AdmobAdsManager::Instance.get();
    if (ads && !ads->Ads_Googel_Max) ads->LoadInterstitial();
}

void showInterstitial() {
    AdmobAdsManager* ads = AdmobAdsManager::Instance.get();
    if (!ads) return;
    if (!ads->Ads_Googel_Max) {
        ads->ShowInterstitial();
        return;
    }
    // Instance is typed as the base class, so the cast is what reaches Btn_LS_Int. It yields null,
    // and nothing shows, when no such manager exists.
    if (auto* mediation = dynamic_cast<ad_networks::MaxAdsManager*>(::MaxAdsManager::Instance.get()))
        mediation->Btn_LS_Int();
}

}  // namespace ad_triggers
