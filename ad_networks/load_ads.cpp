/*
 * Turns the flags of an enabled scene object into ad requests: a load goes out at once and the
 * matching show is queued with invoke, which leaves the network time to fetch the ad. A delayed
 * step looks up the primary manager again when it runs, because the manager may be gone by then.
 */
#include "ad_networks/load_ads.hpp"

#include "ad_networks/ad_trigger_steps.hpp"
#include "ads/admob_ads_manager.hpp"
#include "engine/runtime/reflection.hpp"

void LoadAds::onEnabled() {
    if (!AdmobAdsManager::Instance) return;
    if (BannerShowCall) ADs_StartBanner();
    // With both flags set, the medium rectangle is left to ADs_InterstitialShow, which starts it
    // only when no interstitial is ready.
    if (BigBannerShowCall && !InterstitalShow) ADs_StartBigBanner();
    if (InterstitalShow) ADs_InterstitialShow();
    if (isLoadInter) load_int();
    if (HideBigBannerStart) HideBigBanner();
}

void LoadAds::onDisabled() {
    if (BigBannerShowCall) HideBigBanner();
}

void LoadAds::ADs_StartBanner() {
    loadbann();
    // The string must match an op name in registerLoadAdsTypes, so renaming the method means
    // changing both places.
    invoke("bann", 2);
}

void LoadAds::ADs_StartBigBanner() {
    Bigloadbann();
    invoke("Bigbann", 1);
}

void LoadAds::ADs_InterstitialShow() {
    AdmobAdsManager* ads = AdmobAdsManager::Instance.get();
    if (ads && ads->IsInterstitialAdReady()) {
        show_int();
        return;
    }
    load_int();
    // The load just issued gets 4.5 s to finish. With BigBannerShowCall set, the rectangle is due
    // after 1 s, so it can fill the remaining 3.5 s.
    invoke("show_int", 4.5f);
    if (BigBannerShowCall) ADs_StartBigBanner();
}

void LoadAds::loadbann() { ad_triggers::loadTopBanner(); }
void LoadAds::Bigloadbann() { ad_triggers::loadMediumBanner(); }
void LoadAds::load_int() { ad_triggers::loadInterstitial(); }
void LoadAds::show_int() { ad_triggers::showInterstitial(); }

void LoadAds::HideBigBanner() {
    AdmobAdsManager* ads = AdmobAdsManager::Instance.get();
    // Either flag is enough, so a rectangle that has loaded but is not on screen yet is hidden
    // too.
    if (ads && (AdmobAdsManager::isMRecShowing || AdmobAdsManager::isMediumBannerLoaded)) ads->HideMediumBannerEvent();
}

void LoadAds::bann() {
    if (AdmobAdsManager* ads = AdmobAdsManager::Instance.get()) ads->ShowSmallBanner(AdPosition::Top);
}

void LoadAds::Bigbann() {
    AdmobAdsManager* ads = AdmobAdsManager::Instance.get();
    if (ads && !AdmobAdsManager::isMRecShowing && ads->IsMediumBannerReady()) ads->ShowMediumBanner();
}

void registerLoadAdsTypes() {
    engine::registerComponent<LoadAds>("LoadAds")
        .field("BannerShowCall", &LoadAds::BannerShowCall)
        .field("BigBannerShowCall", &LoadAds::BigBannerShowCall)
        .field("InterstitalShow", &LoadAds::InterstitalShow)
        .field("isLoadInter", &LoadAds::isLoadInter)
        .field("HideBigBannerStart", &LoadAds::HideBigBannerStart)
        .op("ADs_StartBanner", &LoadAds::ADs_StartBanner)
        .op("ADs_StartBigBanner", &LoadAds::ADs_StartBigBanner)
        .op("ADs_InterstitialShow", &LoadAds::ADs_InterstitialShow)
        .op("loadbann", &LoadAds::loadbann)
        .op("Bigloadbann", &LoadAds::Bigloadbann)
        .op("load_int", &LoadAds::load_int)
        .op("show_int", &LoadAds::show_int)
        .op("HideBigBanner", &LoadAds::HideBigBanner)
        .op("bann", &LoadAds::bann)
        .op("Bigbann", &LoadAds::Bigbann);
}
