#pragma once
// A world for the ad-core tests: the network stand-ins answer deterministically (a whole number of
// frames after a request), the device has 2048 MB and is online, and the primary manager sits on its
// own object with every format allowed and short ads. `configure` may change the manager's settings
// before its object is switched on. The class-wide state starts clean for each world.
//
// Time runs in fixed steps of 0.1 s; the network answers 0.1 s after a request, that is at the end
// of the frame of the request (or of the next frame for a request made between frames).
#include <functional>
#include <memory>
#include <string>

#include "ads/admob_ads_manager.hpp"
#include "ads/ads_types.hpp"
#include "ads/app_open_manager.hpp"
#include "ads/grs_ad_ids.hpp"
#include "ads/nova_ads_manager.hpp"
#include "core/core_types.hpp"
#include "engine/engine_types.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"
#include "engine/sdk/consent.hpp"
#include "engine/sdk/delivery.hpp"
#include "engine/sdk/primary_ads.hpp"
#include "gameplay/gameplay_types.hpp"

namespace adstest {

// The third network as the primary manager sees it: counts its show requests.
class FakeNovaAdsManager : public Nova_Ads_Manager {
public:
    int interstitialShows = 0;
    int rewardedShows = 0;
    void onCreated() override { Instance = this; }
    void Btn_Int_Show() override { ++interstitialShows; }
    void Btn_Rew_Show() override { ++rewardedShows; }
};

inline void registerAdsTestTypes() {
    static const bool registered = [] {
        engine::registerEngineTypes();
        registerCoreTypes();
        registerGameplayTypes();
        registerAdsTypes();
        engine::registerComponent<FakeNovaAdsManager>("FakeNovaAdsManager");
        return true;
    }();
    (void)registered;
}

// The managers' class-wide state and the routing switches at their starting values, for a world
// whose first primary manager (which starts the class-wide state itself) may come late or not at all.
inline void resetClassWideState() {
    AdmobAdsManager::startClassWideState();
    GRS_AdIDs::UseCrossPermotion = false;
}

// Units of the test id set.
inline AdmobId testIds() {
    AdmobId ids;
    ids.ADMOB_BANNER_AD_ID_Top = "unit/top";
    ids.ADMOB_MEDIUMBANNER_AD_ID = "unit/mrec";
    ids.ADMOB_BANNER_AD_ID_Small_CR = "unit/small";
    ids.ADMOB_BANNER_AD_ID_Bottom = "unit/bottom";
    ids.ADMOB_APP_OPEN_AD_ID = "unit/appopen";
    ids.ADMOB_INTERTITIAL_AD_ID = "unit/interstitial";
    ids.ADMOB_REWARDED_AD_ID = "unit/rewarded";
    ids.Appopen_Allow = true;
    ids.Int_Allow = true;
    ids.Rew_Allow = true;
    return ids;
}

class AdsWorld {
public:
    static constexpr float kStep = 0.1f;

    engine::World world;
    std::shared_ptr<engine::CaptureSink> log = std::make_shared<engine::CaptureSink>();
    engine::sdk::PrimaryAds& network;
    engine::sdk::UserConsent& consent;
    AdmobAdsManager* ads = nullptr;
    engine::SceneObject* adsObject = nullptr;

    // `network` and `consent` set up the stand-ins before the manager starts; `configure` its settings.
    explicit AdsWorld(const std::function<void(AdmobAdsManager&)>& configure = {},
                      const std::function<void(AdsWorld&)>& before = {})
        : world(options()),
          network((registerAdsTestTypes(), resetClassWideState(), world.system<engine::sdk::PrimaryAds>())),
          consent(world.system<engine::sdk::UserConsent>()) {
        world.system<engine::sdk::Delivery>().setMode(engine::sdk::DeliveryMode::Deterministic);
        world.log().addSink(log);
        world.device().overrideSystemMemoryMB(2048);
        for (const auto format : {engine::sdk::AdFormat::Interstitial, engine::sdk::AdFormat::Rewarded,
                                  engine::sdk::AdFormat::AppOpen, engine::sdk::AdFormat::Banner}) {
            engine::sdk::AdBehaviour behaviour;
            behaviour.latency = kStep;
            behaviour.length = 1;
            network.setBehaviour(format, behaviour);
        }
        network.setStartupLatency(kStep);
        engine::sdk::ConsentBehaviour noForm;
        noForm.formAvailable = false;
        noForm.latency = kStep;
        consent.setBehaviour(noForm);
        if (before) before(*this);
        adsObject = &world.createObject("AdManager");
        adsObject->setActive(false);
        ads = &adsObject->addComponent<AdmobAdsManager>();
        ads->AndroidAdmob_ID = testIds();
        if (configure) configure(*ads);
        adsObject->setActive(true);
    }

    // Runs frames until the network has started (its first frame and the answer after it).
    void startNetwork() { frames(3); }
    void frames(int n) { world.advanceFrames(n); }
    void seconds(double s) { world.advanceSeconds(s); }

    int count(const std::string& line) const {
        int n = 0;
        for (const engine::LogLine& l : log->lines()) n += l.text == line;
        return n;
    }
    bool logged(const std::string& line) const { return count(line) > 0; }

private:
    static engine::WorldOptions options() {
        engine::WorldOptions o;
        o.fixedStep = kStep;
        return o;
    }
};

// Puts the world's network on `workers` threads with every format answering at once and each ad
// ending at the first frame it is on screen: the set-up of the thread tests.
inline void useFastThreadedNetwork(AdsWorld& world, int workers) {
    world.world.system<engine::sdk::Delivery>().setMode(engine::sdk::DeliveryMode::Threaded, workers);
    for (const auto format : {engine::sdk::AdFormat::Interstitial, engine::sdk::AdFormat::Rewarded,
                              engine::sdk::AdFormat::AppOpen, engine::sdk::AdFormat::Banner}) {
        engine::sdk::AdBehaviour fast;
        fast.latency = 0;
        fast.length = 0.001;
        world.network.setBehaviour(format, fast);
    }
    world.network.setStartupLatency(0);
}

}  // namespace adstest
