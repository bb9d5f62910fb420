#pragma once
// A one-call interstitial for UI events: finds the ad manager when created and asks it for an
// interstitial when showAD is bound to a button.
#include "ads/mediation_handler.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"

class AdsHandler : public engine::Component {
public:
    engine::Handle<MediationHandler> mediationHandler;

    void onCreated() override;

    // Needs the ad manager found at creation (an error of the scene otherwise).
    void showAD();
};

void registerAdsHandlerTypes();
