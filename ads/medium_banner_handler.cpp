/*
 * Ties the medium rectangle to the enabled state of a scene object, through whichever ad manager
 * was found at creation.
 */
#include "ads/medium_banner_handler.hpp"

#include "ads/admob_ads_manager.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"

namespace {
// The gameplay scenes keep the top banner off when the medium rectangle goes.
bool isGameplayScene(int buildIndex) { return buildIndex >= 2 && buildIndex <= 5; }
}  // namespace

// Looked up once; the handle is then checked at each use, so a missing manager means no banner
// calls.
void MediumBannerHandler::onCreated() { mediationHandler = world().findComponent<MediationHandler>(); }

void MediumBannerHandler::onEnabled() {
    if (MediationHandler* ads = mediationHandler.get()) ads->ShowMediumBanner(AdPosition::BottomLeft);
}

void MediumBannerHandler::onDisabled() {
    MediationHandler* ads = mediationHandler.get();
    if (!ads) return;
    ads->HideMediumBannerEvent();
    // The rectangle is already hidden by now. Scene 3 stops here, while scene 1 or 6 gets the top
    // banner.
    if (isGameplayScene(world().activeSceneBuildIndex())) return;
    world().log().info("Hiding medium banner and showing small banner");
    ads->ShowSmallBanner(AdPosition::Top);
}

void registerMediumBannerHandlerTypes() {
    engine::registerComponent<MediumBannerHandler>("MediumBannerHandler")
        .field("mediationHandler", &MediumBannerHandler::mediationHandler);
}
