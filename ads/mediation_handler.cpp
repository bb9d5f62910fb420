/*
 * Gives the shared load statuses their single definition and starting value.
 */
#include "ads/mediation_handler.hpp"

// Static members, so managers derived from the interface share one set; a status written through
// one is seen through the others.
std::atomic<AdLoadingStatus> MediationHandler::iAdStatus{AdLoadingStatus::NotLoaded},
    MediationHandler::smallBannerStatus{AdLoadingStatus::NotLoaded},
    MediationHandler::smallAdaptiveBannerStatus{AdLoadingStatus::NotLoaded},
    MediationHandler::smallSmartBannerStatus{AdLoadingStatus::NotLoaded},
    MediationHandler::mediumBannerStatus{AdLoadingStatus::NotLoaded},
    MediationHandler::vAdStatus{AdLoadingStatus::NotLoaded}, MediationHandler::rAdStatus{AdLoadingStatus::NotLoaded},
    MediationHandler::riAdStatus{AdLoadingStatus::NotLoaded}, MediationHandler::aoAdStatus{AdLoadingStatus::NotLoaded};
