#include "ads/admob_ads_manager.hpp"
#include "ads/max_ads_manager.hpp"

engine::Handle<AdmobAdsManager> AdmobAdsManager::Instance;
std::atomic<bool> AdmobAdsManager::ForeGroundedAD{false};
std::atomic<bool> AdmobAdsManager::isMRecShowing{false};
std::atomic<bool> AdmobAdsManager::isMediumBannerLoaded{false};
engine::Handle<MaxAdsManager> MaxAdsManager::Instance;
