// Temporary: the formats' bodies come with the network stand-ins (engine/sdk/), so that the
// manager's public header can be built against meanwhile. Every one of these does nothing yet.
#include "ads/admob_ads_manager.hpp"
#include "engine/runtime/world.hpp"

// The event, load and show bodies from here down to SHowBannerAfterAppOpenAd are empty, so calling
// them changes no state and starts no request.
void AdmobAdsManager::onAppPause(bool) {}
void AdmobAdsManager::onDestroyed() {}
void AdmobAdsManager::Init() {}
void AdmobAdsManager::GetGDPR_Consent() {}
bool AdmobAdsManager::IsInterstitialAdReady() { return false; }
void AdmobAdsManager::LoadInterstitial() {}
void AdmobAdsManager::ShowInterstitial() {}
bool AdmobAdsManager::IsRewardedAdReady() { return false; }
void AdmobAdsManager::LoadRewardedVideo() {}
void AdmobAdsManager::ShowRewardedVideo(RewardUserDelegate) {}
void AdmobAdsManager::RewardAdReadytoShow() {}
// Reports the stored flag, unlike the interstitial and rewarded checks, which answer false
// whatever happened before.
bool AdmobAdsManager::IsSmallBannerReady() { return isSmallBannerLoaded; }
bool AdmobAdsManager::IsMediumBannerReady() { return isMediumBannerLoaded; }
void AdmobAdsManager::LoadSmallBanner() {}
void AdmobAdsManager::LoadMediumBanner() {}
void AdmobAdsManager::ShowSmallBanner(AdPosition) {}
void AdmobAdsManager::ShowMediumBanner(AdPosition) {}
void AdmobAdsManager::ShowSmallBanner() {}
void AdmobAdsManager::ShowMediumBanner() {}
void AdmobAdsManager::HideSmallBannerEvent() {}
void AdmobAdsManager::HideMediumBannerEvent() {}
void AdmobAdsManager::Btn_Create_Bottom() {}
void AdmobAdsManager::Btn_Create_Bottom_Ab() {}
void AdmobAdsManager::LoadAppOpenAd() {}
void AdmobAdsManager::ShowAppOpenAd() {}
void AdmobAdsManager::showLoading() {}
void AdmobAdsManager::SHowBannerAfterAppOpenAd() {}
// This body and the two below do real work: lines go to the world's log at info or error level.
void AdmobAdsManager::say(std::string line) { world().log().info(line); }
void AdmobAdsManager::sayError(std::string line) { world().log().error(line); }
// Hands the step to the main thread's queue, so code running on another thread can pass work over.
// The callable is moved, which spares a copy of what it captured.
void AdmobAdsManager::queue(std::function<void()> step) { world().mainThread().post(std::move(step)); }
