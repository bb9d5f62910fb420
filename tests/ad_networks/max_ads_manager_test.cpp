#include "ad_networks/max_ads_manager.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/ad_networks/ad_world.hpp"

using adtest::AdWorld;

namespace {

// Walks along the start-up: nothing at 1.9 s, consent and key at 2.1 s, the network initialised
// and one load asked for each unit at 2.4 s, and the interstitial loaded by 3.0 s.
TEST(MaxAdsManager, StartsTwoSecondsAfterEnablingWithConsentKeyAndFirstLoads) {
    AdWorld w;
    engine::SceneObject& object = w.world.createObject("MaxAdsManager");
    object.setActive(false);
    auto& max = object.addComponent<ad_networks::MaxAdsManager>();
    max.SdkKey = "key-of-the-scene";
    max.TestDevices = {"device-a"};
    max.InterID = "i";
    max.RewardedID = "r";
    object.setActive(true);
    EXPECT_EQ(::MaxAdsManager::Instance.get(), &max);
    w.world.advanceSeconds(1.9);
    EXPECT_FALSE(w.mediationNetwork().hasUserConsent());
    w.world.advanceSeconds(0.2);
    EXPECT_TRUE(w.mediationNetwork().hasUserConsent());
    EXPECT_EQ(w.mediationNetwork().sdkKey(), "key-of-the-scene");
    EXPECT_EQ(w.mediationNetwork().testDeviceAdvertisingIdentifiers(), (std::vector<std::string>{"device-a"}));
    w.world.advanceSeconds(0.3);
    EXPECT_TRUE(max.InitSucceded);
    EXPECT_EQ(w.mediationNetwork().loadRequests("i"), 1);
    EXPECT_EQ(w.mediationNetwork().loadRequests("r"), 1);
    w.world.advanceSeconds(0.6);
    EXPECT_TRUE(max.IsInterstitialAdReady) << "set by the network's loaded event";
}

// With primary(false) the time-zone result is false, and that lets the third network take every
// second request. The counter runs 0, 1, 0, 1: a request made at 0 goes to the mediation network
// and pays at the end of its video, and one made at 1 pays at once.
TEST(MaxAdsManager, AlternatesRewardedRequestsWithTheThirdNetworkWhileTheTimeZoneSaysSo) {
    AdWorld w;
    w.primary(false);
    auto& nova = w.third();
    auto& max = w.mediation();
    w.world.advanceSeconds(1);
    int rewards = 0;
    const auto reward = [&] { ++rewards; };

    max.Btn_LS_Rew(reward);  // first: the mediation network's video
    EXPECT_EQ(rewards, 0);
    w.world.advanceSeconds(0.6);
    ASSERT_TRUE(w.adOnScreen());
    w.watchToTheEnd();
    EXPECT_EQ(rewards, 1);
    w.world.advanceSeconds(1);

    max.Btn_LS_Rew(reward);  // second: granted at once, the third network asked to show
    EXPECT_EQ(rewards, 2);
    EXPECT_EQ(w.thirdNetwork().showRequests(nova.rewID), 1);
    w.watchToTheEnd();
    w.world.advanceSeconds(1);

    max.Btn_LS_Rew(reward);  // third: the mediation network again
    // Still 2 after the third network's video has closed: its reward was paid at the call and is
    // not paid again.
    EXPECT_EQ(rewards, 2);
    w.world.advanceSeconds(0.6);
    EXPECT_EQ(w.mediationNetwork().shows(), 2);
    w.watchToTheEnd();
    EXPECT_EQ(rewards, 3);
}

TEST(MaxAdsManager, TheFirstManagerOfARunStartsTheAlternationAfresh) {
    {
        // The inner world is gone before the second is built, but the class-wide counter was left
        // at 1. Carried over, that 1 would send the next request to the third network, which pays
        // at once, and `rewards` would be 1 instead of 0.
        AdWorld before;
        before.mediation().Btn_LS_Rew([] {});
        ASSERT_EQ(ad_networks::MaxAdsManager::xyz_rew, 1);
    }
    AdWorld w;
    w.primary(false);
    w.third();
    auto& max = w.mediation();
    EXPECT_EQ(ad_networks::MaxAdsManager::xyz_rew, 0);
    int rewards = 0;
    max.Btn_LS_Rew([&] { ++rewards; });
    EXPECT_EQ(rewards, 0) << "the mediation network's turn, not the third network's";
}

// The routine waits half a second before it shows the video, and the second request falls into
// that wait at 0.3 s. By 0.8 s the one video is on screen, and only the first callback is ever
// called. The counter still flips for both requests, 0 to 1 and back to 0.
TEST(MaxAdsManager, ASecondRewardedRequestWhileTheRoutineRunsIsDroppedYetToggles) {
    AdWorld w;
    w.primary(true);
    auto& max = w.mediation();
    w.world.advanceSeconds(1);
    int first = 0, second = 0;
    max.Btn_LS_Rew([&] { ++first; });
    EXPECT_EQ(ad_networks::MaxAdsManager::xyz_rew, 1);
    w.world.advanceSeconds(0.3);
    max.Btn_LS_Rew([&] { ++second; });
    EXPECT_EQ(ad_networks::MaxAdsManager::xyz_rew, 0) << "toggled although dropped";
    w.world.advanceSeconds(0.5);
    w.watchToTheEnd();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(w.mediationNetwork().shows(), 1);
}

TEST(MaxAdsManager, ASecondInterstitialRequestWithinASecondShowsNothing) {
    AdWorld w;
    w.primary(true);
    auto& max = w.mediation();
    w.world.advanceSeconds(1);
    max.Btn_LS_Int();
    w.world.advanceSeconds(0.3);
    max.Btn_LS_Int();
    w.world.advanceSeconds(0.5);
    EXPECT_EQ(w.mediationNetwork().shows(), 1);
    EXPECT_TRUE(AdmobAdsManager::ForeGroundedAD);
    // Both requests flipped the counter, 0 to 1 to 0, although only one ad was shown.
    EXPECT_EQ(ad_networks::MaxAdsManager::xyz_int, 0);
    w.watchToTheEnd();
    EXPECT_FALSE(max.IsInterstitialAdReady) << "cleared by the hidden event, then loaded again";
    w.world.advanceSeconds(0.6);
    EXPECT_TRUE(max.IsInterstitialAdReady);
}

// The game is paused only after start-up and the first loads. From then on the wait before the
// show, the video and its reward all have to go by real time.
TEST(MaxAdsManager, TheRoutinesRunInRealTimeWhileTheGameIsPaused) {
    AdWorld w;
    w.primary(true);
    auto& max = w.mediation();
    w.world.advanceSeconds(1);
    w.world.setTimeScale(0);
    int rewards = 0;
    max.Btn_LS_Rew([&] { ++rewards; });
    w.world.advanceSeconds(0.6);
    EXPECT_TRUE(w.adOnScreen());
    w.watchToTheEnd();
    EXPECT_EQ(rewards, 1);
}

TEST(MaxAdsManager, ARewardedVideoClosedBeforeItsRewardCallsTheNotRewardedOperation) {
    struct Case {
        const char* user;
        int rewarded, notRewarded;
    };
    for (const Case c : {Case{"watch", 1, 0}, Case{"close", 0, 1}}) {
        AdWorld w;
        w.primary(true);
        std::string error;
        ASSERT_TRUE(w.mediationNetwork().configure(engine::sdk::MediationFormat::Rewarded, "", "user", c.user, error));
        auto& max = w.mediation();
        w.world.advanceSeconds(1);
        int rewarded = 0, notRewarded = 0;
        max.ShowRewardedVideo([&] { ++rewarded; }, [&] { ++notRewarded; });
        w.watchToTheEnd();
        EXPECT_EQ(rewarded, c.rewarded) << c.user;
        EXPECT_EQ(notRewarded, c.notRewarded) << c.user;
    }
}

// Switching the manager off and on makes it connect to the network's events a second time. If the
// first connection were still there, one close would count as 2.
TEST(MaxAdsManager, EnabledAgainItHearsEachCloseOnce) {
    AdWorld w;
    w.primary(true);
    std::string error;
    ASSERT_TRUE(w.mediationNetwork().configure(engine::sdk::MediationFormat::Rewarded, "", "user", "close", error));
    auto& max = w.mediation();
    max.object().setActive(false);
    max.object().setActive(true);
    w.world.advanceSeconds(3);  // started again
    int notRewarded = 0;
    max.ShowRewardedVideo([] {}, [&] { ++notRewarded; });
    w.watchToTheEnd();
    EXPECT_EQ(notRewarded, 1);
}

// No ad has to be loaded and no time has to pass, because the callback runs inside the call. The
// counter stays at 0, so a skipped request does not use up a turn.
TEST(MaxAdsManager, SkipRewardGrantsAtOnceWithoutToggling) {
    AdWorld w;
    auto& max = w.mediation();
    max.Skip_Rew = true;
    int rewards = 0;
    max.Btn_LS_Rew([&] { ++rewards; });
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(ad_networks::MaxAdsManager::xyz_rew, 0);
    EXPECT_FALSE(w.adOnScreen());
}

// Repeats the rewarded path with four delivery workers. The counters are plain ints because the
// callbacks belong on the main thread, and `offMain` counts those that arrive elsewhere.
TEST(MaxAdsManagerThreads, EveryRewardReachesTheMainThreadOnce) {
    AdWorld w(engine::sdk::DeliveryMode::Threaded, 4);
    w.primary(true);
    engine::SceneObject& object = w.world.createObject("MaxAdsManager");
    object.setActive(false);
    auto& max = object.addComponent<ad_networks::MaxAdsManager>();
    max.RewardedID = "max/rewarded";
    engine::sdk::AdBehaviour quick;
    quick.latency = 0;
    quick.length = 0.05;
    w.mediationNetwork().setBehaviour(engine::sdk::MediationFormat::Rewarded, quick);
    object.setActive(true);
    const std::thread::id mainThread = std::this_thread::get_id();
    int rewards = 0, offMain = 0;
    for (int round = 0; round < 50; ++round) {
        max.Btn_LS_Rew([&] {
            ++rewards;
            if (std::this_thread::get_id() != mainThread) ++offMain;
        });
        // Each round: the routine's two half-second waits and the video; the network answers on its
        // workers, waited for between frames.
        for (int frame = 0; frame < 90; ++frame) {
            w.world.step();
            w.world.system<engine::sdk::Delivery>().waitIdle();
        }
    }
    EXPECT_EQ(rewards, 50);
    EXPECT_EQ(offMain, 0);
}

}  // namespace
