#pragma once
// A world for the other ad networks' tests: every type registered, the SDK stand-ins answering at
// frame ends (or on worker threads, for the thread tests), the class-wide counters of the managers
// back at their start, and helpers that place the managers as a first scene would.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ad_networks/ad_networks_types.hpp"
#include "ad_networks/max_ads_manager.hpp"
#include "ad_networks/nova_ads_manager.hpp"
#include "ads/admob_ads_manager.hpp"
#include "engine/engine_types.hpp"
#include "engine/media/ui.hpp"
#include "engine/runtime/world.hpp"
#include "engine/sdk/ad_overlay.hpp"
#include "engine/sdk/mediation_ads.hpp"
#include "engine/sdk/third_ads.hpp"
#include "engine/services/log.hpp"
#include "tests/ads/ads_world.hpp"

namespace adtest {

struct AdWorld {
    engine::World world;
    std::shared_ptr<engine::CaptureSink> log = std::make_shared<engine::CaptureSink>();

    explicit AdWorld(engine::sdk::DeliveryMode mode = engine::sdk::DeliveryMode::Deterministic, int workers = 1) {
        adstest::registerAdsTestTypes();
        adstest::resetClassWideState();
        registerAdNetworksTypes();
        world.log().addSink(log);
        world.device().overrideSystemMemoryMB(2048);
        world.system<engine::sdk::Delivery>().setMode(mode, workers);
        AdmobAdsManager::ForeGroundedAD = false;
    }

    // The primary manager with the ad core tests' unit ids. Its time-zone result is true unless
    // `name` is false: then the check is on and the device's zone is neither configured name.
    // `configure` may change its settings before it starts.
    AdmobAdsManager& primary(bool name, const std::function<void(AdmobAdsManager&)>& configure = {}) {
        engine::SceneObject& object = world.createObject("AdmobAdsManager");
        object.setActive(false);
        auto& ads = object.addComponent<AdmobAdsManager>();
        ads.AndroidAdmob_ID = adstest::testIds();
        ads.ID_Live = !name;
        engine::SceneObject& notice = world.createObject("RewardNotice");
        notice.setActive(false);
        ads._Reward_On = notice.ref();
        ads._Reward_Text = &notice.addComponent<engine::Text>();
        ads._Reward_Timer = 2;
        if (configure) configure(ads);
        world.device().overrideTimeZoneName("Central European Standard Time");
        object.setActive(true);
        return ads;
    }

    // The mediation manager, started (its network initialised) with the given unit ids.
    ad_networks::MaxAdsManager& mediation() {
        engine::SceneObject& object = world.createObject("MaxAdsManager");
        object.setActive(false);
        auto& max = object.addComponent<ad_networks::MaxAdsManager>();
        max.InterID = "max/interstitial";
        max.RewardedID = "max/rewarded";
        max.SdkKey = "key-of-the-scene";
        object.setActive(true);
        world.advanceSeconds(2.5);  // set-up after 2 s, then the network's start-up and first loads
        return max;
    }

    ad_networks::Nova_Ads_Manager& third() {
        engine::SceneObject& object = world.createObject("Nova_Ads_Manager");
        object.setActive(false);
        auto& nova = object.addComponent<ad_networks::Nova_Ads_Manager>();
        nova.Android = "1234567";
        nova.andIID = "Interstitial_Android";
        nova.andRID = "Rewarded_Android";
        object.setActive(true);
        return nova;
    }

    engine::sdk::MediationAds& mediationNetwork() { return world.system<engine::sdk::MediationAds>(); }
    engine::sdk::ThirdAds& thirdNetwork() { return world.system<engine::sdk::ThirdAds>(); }
    bool adOnScreen() const { return engine::sdk::adOverlayOnScreen(world) != nullptr; }
    // Lets the ad on screen run out, then the frames that deliver its close.
    void watchToTheEnd() {
        for (int i = 0; i < 60 * 60 && adOnScreen(); ++i) world.step();
        world.advanceFrames(2);
    }
};

}  // namespace adtest
