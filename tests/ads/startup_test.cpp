// The primary manager's start-up: the memory gate, the id set, the time-zone switch, the network's
// start and first load batch, the analytics event, the connection check and the reward notice.
#include <gtest/gtest.h>

#include <string>

#include "ads/admob_ads_manager.hpp"
#include "engine/media/ui.hpp"
#include "tests/ads/ads_world.hpp"

namespace {

using adstest::AdsWorld;

// Runs a manager inside an AdsWorld, which holds the device, ad network, consent service and log,
// then moves time on by hand and reads back flags, request counts and log lines. The first
// constructor callback sets the manager's fields and the second prepares the world, both early
// enough to affect what creation decides. Many of the flags are static members of AdmobAdsManager
// or MediationHandler, so managers share them; a test has to dirty them itself before a reset
// proves anything. What happens after creation needs frames or seconds to pass before it can be
// checked.
struct MemoryCase {
    int megabytes;
    // True when creating a second manager is expected to turn the raised flags back to false.
    bool cleared;
    const char* line;
};

class MemoryGate : public ::testing::TestWithParam<MemoryCase> {};

// The gate applies to a manager created while another one is there (the first of a run starts the
// class-wide state afresh anyway).
TEST_P(MemoryGate, ClearsTheClassWideFlagsAboveTwelveHundredMegabytes) {
    const MemoryCase c = GetParam();
    AdsWorld w({}, [&](AdsWorld& world) { world.world.device().overrideSystemMemoryMB(c.megabytes); });
    // Raised only after the world's own manager exists, so the creation of the second manager is
    // the one step left that can lower them.
    AdmobAdsManager::isMRecShowing = true;
    AdmobAdsManager::isSmallBannerLoaded = true;
    AdmobAdsManager::Interstitial_Loaded = true;
    auto& second = w.world.createObject("SecondAdManager").addComponent<AdmobAdsManager>();
    // The newest manager takes over the shared Instance.
    EXPECT_EQ(AdmobAdsManager::Instance.get(), &second);
    // Two, because the gate writes its line once for the world's manager and once for the second.
    EXPECT_EQ(w.count(c.line), 2);
    EXPECT_EQ(AdmobAdsManager::isMRecShowing, !c.cleared);
    EXPECT_EQ(AdmobAdsManager::isSmallBannerLoaded, !c.cleared);
    EXPECT_EQ(AdmobAdsManager::Interstitial_Loaded, !c.cleared);
}

// The two sizes sit on either side of the boundary: 1200 MB leaves the flags as they were, 1201 MB
// clears them.
INSTANTIATE_TEST_SUITE_P(
    Sizes, MemoryGate,
    ::testing::Values(MemoryCase{1200, false, "KV >> System Memory is less than or equal to 1024, Not Showing Ads"},
                      MemoryCase{1201, true,
                                 "KV >> System Memory is greater than 1024, Showing Ads- Memory Size_1201"}));

// The inner block destroys the first world before the second is built. Both report 1024 MB, a size
// at which the gate clears nothing, so the clean flags of the second world must come from its
// fresh start and not from the gate.
TEST(Startup, EachWorldStartsTheClassWideStateAfresh) {
    {
        AdsWorld first({}, [](AdsWorld& w) { w.world.device().overrideSystemMemoryMB(1024); });
        first.seconds(1);
        first.ads->ShowInterstitial();
        first.ads->ShowMediumBanner();
        // Proves that the first world really left the state dirty; without this the checks on the
        // second world could pass with nothing having been reset.
        ASSERT_TRUE(AdmobAdsManager::isMRecShowing && AdmobAdsManager::ForeGroundedAD);
        ASSERT_EQ(AdmobAdsManager::xyz_int, 1);
    }
    AdsWorld second({}, [](AdsWorld& w) { w.world.device().overrideSystemMemoryMB(1024); });
    EXPECT_FALSE(AdmobAdsManager::isMRecShowing);
    EXPECT_FALSE(AdmobAdsManager::ForeGroundedAD);
    EXPECT_FALSE(AdmobAdsManager::isMediumBannerLoaded);
    EXPECT_EQ(AdmobAdsManager::xyz_int, 0);
    EXPECT_EQ(MediationHandler::iAdStatus, AdLoadingStatus::NotLoaded);
}

TEST(Startup, TheIdSetAndTheTimeZoneSwitchAreFixedAtCreation) {
    // ID_Test is on in all four cases, and the test ids are used even where ID_Live is on too.
    // _Name is false in just one of them: ID_Live set and a zone that is neither of the two
    // Pakistani names. With ID_Live off, the Central European zone still gives true.
    struct Case {
        bool idLive;
        const char* zone;
        bool name;
    };
    for (const Case c :
         {Case{false, "Central European Standard Time", true}, Case{true, "Pakistan Standard Time", true},
          Case{true, "PKT", true}, Case{true, "Central European Standard Time", false}}) {
        AdsWorld w([&](AdmobAdsManager& ads) {
            ads.ID_Live = c.idLive;
            ads.ID_Test = true;
            ads.TestAdmob_ID.ADMOB_REWARDED_AD_ID = "unit/test-rewarded";
            // Overridden in the manager's callback because the zone is read at creation; a later
            // change would come too late for _Name.
            ads.object().world().device().overrideTimeZoneName(c.zone);
        });
        EXPECT_EQ(w.ads->_Name, c.name) << c.zone;
        EXPECT_EQ(w.ads->ADMOB_ID.ADMOB_REWARDED_AD_ID, "unit/test-rewarded");
    }
}

TEST(Startup, TheNetworkStartsAtTheFirstFrameAndLoadsTheFirstBatch) {
    // Switching Appopen_Allow off is what selects the three-id flag over the one-id flag checked
    // below, and leaves the plain app-open unit without a request.
    AdsWorld w([](AdmobAdsManager& ads) { ads.AndroidAdmob_ID.Appopen_Allow = false; });
    EXPECT_FALSE(w.logged("KV >> Admob:Start_Initializing"));
    // The start takes two steps: the first frame logs that initializing began, and by the end of
    // the second the network has answered and the first loads are out.
    w.frames(1);
    EXPECT_TRUE(w.logged("KV >> Admob:Start_Initializing"));
    w.frames(1);
    EXPECT_TRUE(w.ads->isAdmobInitialized);
    EXPECT_TRUE(w.ads->ADMOB_ID.Appopen_Allow_3_Id);
    EXPECT_FALSE(w.ads->ADMOB_ID.Appopen_Allow_1_Id);
    for (const char* unit : {"unit/interstitial", "unit/rewarded"}) EXPECT_EQ(w.network.loadRequests(unit), 1) << unit;
    EXPECT_EQ(w.network.loadRequests("unit/appopen"), 0);  // the tier scheme is in use
    EXPECT_EQ(MediationHandler::smallBannerStatus, AdLoadingStatus::Loading);
    EXPECT_EQ(MediationHandler::mediumBannerStatus, AdLoadingStatus::Loading);
}

// Each adapter whose class name holds "MobileAds" runs the first batch; others are only logged.
TEST(Startup, EveryMobileAdsAdapterRunsTheFirstBatchOnce) {
    AdsWorld w({}, [](AdsWorld& world) {
        // Two of the four names contain "MobileAds", one of them in the middle of a longer name,
        // so the batch runs twice and the consent line is counted twice. The partner that is not
        // ready is logged with its description, "Timeout", and does not hold up the rest.
        world.network.setAdapters({{"MobileAds", engine::sdk::AdapterState::Ready, "Ready"},
                                   {"Mediation.Partner", engine::sdk::AdapterState::NotReady, "Timeout"},
                                   {"Partner.MobileAdsBridge", engine::sdk::AdapterState::Ready, "Ready"},
                                   {"Partner.Other", engine::sdk::AdapterState::Ready, "Ready"}});
    });
    w.startNetwork();
    EXPECT_EQ(w.count("KV >> Admob consent is send"), 2);
    EXPECT_EQ(w.count("Small Banner Loading Request Send"), 1);  // the second batch finds it loading
    EXPECT_EQ(w.count("NotLoading return"), 1);
    EXPECT_TRUE(w.logged("KV >> Adapter: Timeout not ready.Name=Mediation.Partner"));
    EXPECT_TRUE(w.logged("KV >> Adapter: Partner.Other is initialized."));
}

TEST(Startup, TheAnalyticsEventIsLoggedOnceAfterItsTimer) {
    for (const bool on : {true, false}) {
        AdsWorld w([&](AdmobAdsManager& ads) {
            ads.FB_Chk = on;
            ads.FB_Line = "Game_Start";
        });
        // Brackets the timer: nothing at 3.9 s, the event by 4.9 s, and still a single one at 14.9
        // s, so it does not repeat. With FB_Chk off, neither the event nor its log line appears.
        w.seconds(3.9);
        EXPECT_TRUE(w.world.analytics().events().empty());
        w.seconds(1);
        EXPECT_EQ(w.world.analytics().events().size(), on ? 1u : 0u);
        EXPECT_EQ(w.logged("FB:=>Game_Start"), on);
        w.seconds(10);
        EXPECT_EQ(w.world.analytics().events().size(), on ? 1u : 0u);
    }
}

TEST(Startup, NovaLoggerSwitchesTheWholeLogOff) {
    AdsWorld w([](AdmobAdsManager& ads) { ads.Nova_Logger = true; });
    EXPECT_FALSE(w.world.log().enabled());
}

TEST(Startup, TheConnectionIsCheckedEveryFrame) {
    AdsWorld w;
    engine::SceneObject& notice = w.world.createObject("NoInternet");
    // Assigned after creation, which is early enough because the notice is looked up again on each
    // frame's check.
    w.ads->_Internet = notice.ref();
    w.world.device().overrideReachability(engine::Reachability::NotReachable);
    w.frames(1);
    EXPECT_FALSE(w.ads->Internet);
    EXPECT_TRUE(notice.activeSelf());
    // A carrier connection counts as being online, and the notice goes away by itself on the next
    // frame.
    w.world.device().overrideReachability(engine::Reachability::ViaCarrier);
    w.frames(1);
    EXPECT_TRUE(w.ads->Internet);
    EXPECT_FALSE(notice.activeSelf());
}

TEST(Startup, TheRewardNoticeHidesAfterItsTimerAndASecondOneReplacesTheText) {
    AdsWorld w([](AdmobAdsManager& ads) { ads._Reward_Timer = 2; });
    engine::SceneObject& notice = w.world.createObject("Reward");
    auto& text = notice.addComponent<engine::Text>();
    w.ads->_Reward_On = notice.ref();
    w.ads->_Reward_Text = &text;
    // Hidden first, so that seeing it active below shows that Btn_Reward_Done turned it on.
    notice.setActive(false);
    w.ads->Btn_Reward_Done("100 coins");
    EXPECT_TRUE(notice.activeSelf());
    w.seconds(1);
    w.ads->Btn_Reward_Done("200 coins");
    EXPECT_EQ(text.text, "200 coins");
    // Each call starts its own 2 s timer and does not cancel the earlier one. The calls come at 0
    // s and 1 s, so the hides fall due at 2 s and 3 s. This step reaches 2.05 s, where the first
    // timer already hides the second text; the notice is then switched on by hand so that the
    // second hide, seen at 3.05 s, can be told apart.
    w.seconds(1.05);
    EXPECT_FALSE(notice.activeSelf());  // the first hide
    notice.setActive(true);
    w.seconds(1);
    EXPECT_FALSE(notice.activeSelf());  // the second
}

TEST(Startup, AMalformedConsentTestDeviceIdIsReportedAndLeftOut) {
    // A bad id is dropped with a log line that quotes it, and the consent request still goes out,
    // with an empty device list.
    AdsWorld w([](AdmobAdsManager& ads) { ads.ConsentTestDeviceId = "not-an-id"; });
    EXPECT_TRUE(w.log->contains("ConsentTestDeviceId: expected 32 hexadecimal characters, found \"not-an-id\""));
    EXPECT_TRUE(w.consent.lastParameters().debugSettings.testDeviceHashedIds.empty());
    // Exactly 32 hexadecimal digits in mixed case: both cases are accepted and the id is passed on
    // with its letters unchanged.
    AdsWorld good([](AdmobAdsManager& ads) { ads.ConsentTestDeviceId = "0123456789abcdef0123456789ABCDEF"; });
    EXPECT_EQ(good.consent.lastParameters().debugSettings.testDeviceHashedIds,
              std::vector<std::string>{"0123456789abcdef0123456789ABCDEF"});
    EXPECT_EQ(good.consent.lastParameters().debugSettings.geography, engine::sdk::DebugGeography::EEA);
}

}  // namespace
