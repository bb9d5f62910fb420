#pragma once
// Shows the medium rectangle while its scene object is enabled; on disabling hides it and, outside
// the gameplay scenes, brings the top banner back.
#include "ads/mediation_handler.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"

class MediumBannerHandler : public engine::Component {
public:
    engine::Handle<MediationHandler> mediationHandler;  // found at creation

    void onCreated() override;
    void onEnabled() override;
    void onDisabled() override;
};

void registerMediumBannerHandlerTypes();
