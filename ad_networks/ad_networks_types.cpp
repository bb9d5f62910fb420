/*
 * Gathers six registration functions behind one call, so start-up code needs to know only this
 * one; a new component type here has to be added to the list.
 */
#include "ad_networks/ad_networks_types.hpp"

#include "ad_networks/ads_handler.hpp"
#include "ad_networks/load_ads.hpp"
#include "ad_networks/load_ads_with_coruteen.hpp"
#include "ad_networks/max_ads_manager.hpp"
#include "ad_networks/nova_ads_manager.hpp"
#include "ad_networks/reward_video_loading.hpp"

void registerAdNetworksTypes() {
    registerMaxAdsManagerTypes();
    registerNovaAdsManagerTypes();
    registerLoadAdsTypes();
    registerLoadAdsWithCoruteenTypes();
    registerAdsHandlerTypes();
    registerRewardVideoLoadingTypes();
}
