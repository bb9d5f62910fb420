/*
 * Looks up the MediationHandler once at creation and keeps it in a handle, so showAD may run only
 * after that lookup has succeeded.
 */
#include "ad_networks/ads_handler.hpp"

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"

void AdsHandler::onCreated() { mediationHandler = world().findComponent<MediationHandler>(); }

void AdsHandler::showAD() { mediationHandler->ShowInterstitial(); }

void registerAdsHandlerTypes() {
    engine::registerComponent<AdsHandler>("AdsHandler")
        .field("mediationHandler", &AdsHandler::mediationHandler)
        .op("showAD", &AdsHandler::showAD);
}
