/*
 * Runs two independent routines from onEnabled, one filling the inherited bar and one swapping the
 * panels. The swap therefore follows delayTime, however full the bar is.
 */
#include "menu/simple_loading.hpp"

#include "ads/admob_ads_manager.hpp"
#include "engine/runtime/scene_object.hpp"

void SimpleLoading::onEnabled() {
    loadingtimeStart = 0;
    startRoutine(SwapPanels());
    startRoutine(FillBar(0.056f));
}

engine::Routine SimpleLoading::SwapPanels() {
    if (Next_P) Next_P->setActive(false);
    co_await engine::WaitRealSeconds{delayTime};
    if (AdmobAdsManager::Instance && (AdmobAdsManager::isMRecShowing || AdmobAdsManager::isMediumBannerLoaded))
        AdmobAdsManager::Instance->hideMediumBanner();
    if (This_P) This_P->setActive(false);
    if (Next_P) Next_P->setActive(true);
}

void registerSimpleLoadingTypes() {
    // The registration is kept in a variable so that addLoadingBarFields can add the base class's
    // fields to the same type.
    auto type = engine::registerComponent<SimpleLoading>("SimpleLoading");
    type.field("delayTime", &SimpleLoading::delayTime)
        .field("This_P", &SimpleLoading::This_P)
        .field("Next_P", &SimpleLoading::Next_P);
    addLoadingBarFields(type);
}
