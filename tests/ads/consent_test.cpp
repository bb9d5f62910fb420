// The consent flow: the form comes back after each dismissal while the status stays Required, and
// the consent is stored once it is obtained or not required.
#include <gtest/gtest.h>

#include "ads/admob_ads_manager.hpp"
#include "tests/ads/ads_world.hpp"

namespace {

using adstest::AdsWorld;
using engine::sdk::ConsentStatus;

TEST(Consent, TheFormIsShownAgainWhileTheStatusStaysRequired) {
    engine::sdk::ConsentBehaviour refusesOnce;
    // The statuses are used up in order: Required after the info update, Required after the first
    // dismissal, Obtained after the second. That gives exactly two forms.
    refusesOnce.statuses = {ConsentStatus::Required, ConsentStatus::Required, ConsentStatus::Obtained};
    refusesOnce.dismissAfter = 1;
    AdsWorld w({}, [&](AdsWorld& world) {
        refusesOnce.latency = AdsWorld::kStep;
        // This has to happen in the hook: the constructor first installs a behaviour without a
        // form, and the flow begins once the manager starts.
        world.consent.setBehaviour(refusesOnce);
    });
    // The first form appears after at least one 0.1 s answer and stays up for 1 s, so it is still
    // open here and nothing is stored yet.
    w.seconds(1);
    EXPECT_EQ(w.consent.formsShown(), 1);
    EXPECT_EQ(w.world.prefs().getInt("GDPRConsentAd", 0), 0);
    w.seconds(1.5);
    EXPECT_EQ(w.consent.formsShown(), 2);  // dismissed while still Required: shown again
    EXPECT_EQ(w.world.prefs().getInt("GDPRConsentAd", 0), 0);
    w.seconds(2);
    EXPECT_EQ(w.consent.formsShown(), 2);
    EXPECT_EQ(w.world.prefs().getInt("GDPRConsentAd", 0), 1);
    EXPECT_TRUE(w.logged(" Consent Obtained ///"));
    EXPECT_EQ(w.count("OnShowForm run"), 2);
}

TEST(Consent, WhatEachAnswerLeavesBehind) {
    struct Case {
        const char* what;
        ConsentStatus status;
        bool formAvailable, updateFails, loadFails;
        int stored;
        const char* line;
    };
    // Compare the first and fourth rows: both are NotRequired, but the consent is stored only when
    // a form is available, because storing happens after the form has loaded and not at the info
    // update. The two failure rows stop at the update and at the load, and leave the stored value
    // at 0.
    for (const Case c :
         {Case{"not required", ConsentStatus::NotRequired, true, false, false, 1, "OnLoadConsentForm run"},
          Case{"obtained", ConsentStatus::Obtained, true, false, false, 1, " Consent Obtained ///"},
          Case{"unknown", ConsentStatus::Unknown, true, false, false, 0, "Error On Geting Consent Unknown"},
          Case{"no form", ConsentStatus::NotRequired, false, false, false, 0, "OnConsentInfoUpdated run"},
          Case{"update fails", ConsentStatus::Required, true, true, false, 0, "Error On OnConsentInfoUpdated"},
          Case{"load fails", ConsentStatus::Required, true, false, true, 0, "Error On OnLoadConsentForm"}}) {
        engine::sdk::ConsentBehaviour behaviour;
        behaviour.statuses = {c.status};
        behaviour.formAvailable = c.formAvailable;
        behaviour.updateFails = c.updateFails;
        behaviour.loadFails = c.loadFails;
        behaviour.latency = AdsWorld::kStep;
        AdsWorld w({}, [&](AdsWorld& world) { world.consent.setBehaviour(behaviour); });
        w.seconds(2);
        EXPECT_EQ(w.world.prefs().getInt("GDPRConsentAd", 0), c.stored) << c.what;
        EXPECT_TRUE(w.logged(c.line)) << c.what;
        // Required is the status that brings a form up, and both Required rows fail before they
        // reach that point.
        EXPECT_EQ(w.consent.formsShown(), 0) << c.what;
    }
}

TEST(Consent, TheCheckAsksAgainOnlyWithoutStoredConsentAndOnline) {
    AdsWorld w;
    w.seconds(1);
    // The default world has no form, so this first request stores nothing and the later checks
    // start without consent.
    EXPECT_EQ(w.count("Call ConsentInfoUpdate"), 1);
    w.world.device().overrideReachability(engine::Reachability::NotReachable);
    w.ads->CheckGDPRConsentObtained();
    EXPECT_EQ(w.count("Call ConsentInfoUpdate"), 1);
    w.world.device().overrideReachability(engine::Reachability::ViaLocalArea);
    w.ads->CheckGDPRConsentObtained();
    EXPECT_EQ(w.count("Call ConsentInfoUpdate"), 2);
    // The device is online again at this point, so the stored value alone holds back a third
    // request.
    w.world.prefs().setInt("GDPRConsentAd", 1);
    w.ads->CheckGDPRConsentObtained();
    EXPECT_EQ(w.count("Call ConsentInfoUpdate"), 2);
}

}  // namespace
