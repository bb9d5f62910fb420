/*
 * Gathers the ad core's registrations behind one call.
 */
#include "ads/ads_types.hpp"

#include "ads/admob_ads_manager.hpp"
#include "ads/admob_id.hpp"
#include "ads/app_open_manager.hpp"
#include "ads/medium_banner_handler.hpp"
#include "engine/runtime/reflection.hpp"

void registerAdsTypes() {
    // Names follow the enum's numeric order, NotLoaded 0 to NoInventory 3, so both lists must
    // change together.
    engine::registerEnum<AdLoadingStatus>("AdLoadingStatus", {"NotLoaded", "Loading", "Loaded", "NoInventory"});
    registerAdmobIdTypes();
    registerAdmobAdsManagerTypes();
    registerAppOpenManagerTypes();
    registerMediumBannerHandlerTypes();
}
