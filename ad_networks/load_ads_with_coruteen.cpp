/*
 * Follows the same load-then-show pattern as LoadAds, but each delayed show is a coroutine started
 * on this component instead of a named timed call. The three show methods hand a delay and a small
 * step to the shared routine after, which waits and then runs the step. The steps look up the
 * primary manager when they run, not when they are queued, so a manager destroyed during the wait
 * is simply skipped.
 */
#include "ad_networks/load_ads_with_coruteen.hpp"

#include "ad_networks/ad_trigger_steps.hpp"
#include "ads/admob_ads_manager.hpp"
#include "engine/runtime/reflection.hpp"

void LoadAdsWithCoruteen::onEnabled() {
    if (!AdmobAdsManager::Instance) return;
    if (BannerShowCall) ADs_StartBanner();
    // When an interstitial is wanted as well, ADs_InterstitialShow decides about the rectangle: a
    // ready interstitial shows alone, otherwise the rectangle is started while the interstitial
    // loads.
    if (BigBannerShowCall && !InterstitalShow) ADs_StartBigBanner();
    if (InterstitalShow) ADs_InterstitialShow();
    if (isLoadInter) load_int();
}

void LoadAdsWithCoruteen::onDisabled() {
    if (BigBannerShowCall) HideBigBanner();
}

void LoadAdsWithCoruteen::ADs_StartBanner() {
    loadbann();
    bann(1);
}

void LoadAdsWithCoruteen::ADs_StartBigBanner() {
    Bigloadbann();
    Bigbann(1);
}

void LoadAdsWithCoruteen::ADs_InterstitialShow() {
    AdmobAdsManager* ads = AdmobAdsManager::Instance.get();
    if (ads && ads->IsInterstitialAdReady()) {
        show_int();
        return;
    }
    load_int();
    // Both routines run side by side: the rectangle is due at 1 s and the interstitial at 4.5 s,
    // counted from this call.
    ShowInter(4.5f);
    if (BigBannerShowCall) ADs_StartBigBanner();
}

void LoadAdsWithCoruteen::loadbann() { ad_triggers::loadTopBanner(); }
void LoadAdsWithCoruteen::Bigloadbann() { ad_triggers::loadMediumBanner(); }
void LoadAdsWithCoruteen::load_int() { ad_triggers::loadInterstitial(); }
void LoadAdsWithCoruteen::show_int() { ad_triggers::showInterstitial(); }

void LoadAdsWithCoruteen::HideBigBanner() {
    if (AdmobAdsManager* ads = AdmobAdsManager::Instance.get()) ads->hideMediumBanner();
}

// The step is a plain function pointer, so lambdas passed here cannot capture. That keeps the
// coroutine free of captured state that could die during the wait; the component is handed to the
// step as an argument instead.
engine::Routine LoadAdsWithCoruteen::after(float delay, void (*step)(LoadAdsWithCoruteen&)) {
    co_await engine::WaitRealSeconds{delay};
    step(*this);
}

void LoadAdsWithCoruteen::bann(float delay) {
    startRoutine(after(delay, [](LoadAdsWithCoruteen&) {
        if (AdmobAdsManager* ads = AdmobAdsManager::Instance.get()) ads->ShowSmallBanner(AdPosition::Top);
    }));
}

void LoadAdsWithCoruteen::Bigbann(float delay) {
    startRoutine(after(delay, [](LoadAdsWithCoruteen&) {
        if (AdmobAdsManager* ads = AdmobAdsManager::Instance.get()) ads->ShowMediumBanner();
    }));
}

void LoadAdsWithCoruteen::ShowInter(float delay) {
    // This step needs the component, so it uses the argument that the two banner steps ignore.
    startRoutine(after(delay, [](LoadAdsWithCoruteen& trigger) { trigger.show_int(); }));
}

void registerLoadAdsWithCoruteenTypes() {
    engine::registerComponent<LoadAdsWithCoruteen>("LoadAdsWithCoruteen")
        .field("BannerShowCall", &LoadAdsWithCoruteen::BannerShowCall)
        .field("BigBannerShowCall", &LoadAdsWithCoruteen::BigBannerShowCall)
        .field("InterstitalShow", &LoadAdsWithCoruteen::InterstitalShow)
        .field("isLoadInter", &LoadAdsWithCoruteen::isLoadInter)
        .op("ADs_StartBanner", &LoadAdsWithCoruteen::ADs_StartBanner)
        .op("ADs_StartBigBanner", &LoadAdsWithCoruteen::ADs_StartBigBanner)
        .op("ADs_InterstitialShow", &LoadAdsWithCoruteen::ADs_InterstitialShow)
        .op("loadbann", &LoadAdsWithCoruteen::loadbann)
        .op("Bigloadbann", &LoadAdsWithCoruteen::Bigloadbann)
        .op("load_int", &LoadAdsWithCoruteen::load_int)
        .op("show_int", &LoadAdsWithCoruteen::show_int)
        .op("HideBigBanner", &LoadAdsWithCoruteen::HideBigBanner)
        .op("bann", &LoadAdsWithCoruteen::bann)
        .op("Bigbann", &LoadAdsWithCoruteen::Bigbann)
        .op("ShowInter", &LoadAdsWithCoruteen::ShowInter);
}
