#pragma once
// The mediation ad manager: interstitials and rewarded videos of the mediation network, used in
// place of the primary manager's shows when its switch `Ads_Googel_Max` is on. Like the primary
// manager it hands every second request to the third network while the primary manager's
// time-zone result `_Name` is false.
//
// Threads. The network raises its events on its own thread. There they change only atomics
// (`InitSucceded`, `IsInterstitialAdReady`, `isRewarded`); the steps that call callbacks or the
// game run on the main thread: the initialised step through the main-thread queue, the reward
// hand-over in the per-frame step, the hidden step through the queue. A reward operation therefore
// runs on the main thread, once per reward the network reports.
#include <atomic>
#include <string>
#include <vector>

#include "ads/max_ads_manager.hpp"
#include "engine/runtime/routine.hpp"
#include "engine/sdk/handler_list.hpp"
#include "engine/sdk/lifeline.hpp"
#include "engine/sdk/mediation_ads.hpp"

namespace ad_networks {

class MaxAdsManager final : public ::MaxAdsManager {
public:
    // ---- Fields (key, ids and test devices are the scene's configuration) -------------------------
    std::string SdkKey;
    std::vector<std::string> TestDevices;
    std::string InterID, RewardedID;
    bool Skip_Int = false, Skip_Rew = false;
    // Not read.
    bool Test_Ads = false, UAD = false, Ads_Int_Allow = false, Ads_Rew_Allow = false, Skip_App = false,
         Ads_Appopen_Allow = false, ForeGroundedAD = false;
    std::string AppID, AppOpenID;

    RewardUserDelegate RewardHandle;     // the reward operation of the rewarded video on screen
    RewardUserDelegate NotRewardHandle;  // called when a rewarded video closes without a reward
    std::atomic<bool> InitSucceded{false};
    std::atomic<bool> IsInterstitialAdReady{false};
    std::atomic<bool> isRewarded{false};  // a reward arrived and has not been handed over yet
    const engine::WaitRealSeconds secondsRealtime{0.5f};
    bool OnTimeCallInterCall = false;  // the interstitial routine is running
    bool OneTimeReward = false;        // the rewarded routine is running
    RewardUserDelegate xXx;            // the last callback given to Btn_LS_Rew; not read

    // Alternation with the third network, independent of the primary manager's.
    static int xyz_int, xyz_rew;

    // ---- Events ----------------------------------------------------------------------------------
    void onCreated() override;
    void onEnabled() override;
    void onDisabled() override;
    void onUpdate() override;
    void onDestroyed() override;

    // ---- Operations ------------------------------------------------------------------------------
    void Btn_LS_Int();
    void Btn_LS_Rew(RewardUserDelegate obj) override;
    void ShowRewardedVideo(RewardUserDelegate obj, RewardUserDelegate other);
    void LoadInterstitial();
    void LoadRewarded_Ad();
    void call();
    void ShowInterstitial();
    bool CanShowReward();
    bool IsRewardedVideo_Available();
    void OnInitializeMax();
    void ShowRewardVideoSample();
    void ShowRewardVideoifFailedRewardSample();
    void tempsucc();
    void tempFail();
    void Btn_AppOpen_AD();

private:
    engine::Routine InterstitialRoutine();
    engine::Routine RewardedRoutine(RewardUserDelegate obj);
    engine::sdk::MediationAds& network() const;
    void attachReceivedReward();
    // Whether the primary manager routes this request to us (its `_Name`; true without it).
    static bool primaryTurnAlways();

    engine::sdk::MediationAds* network_ = nullptr;  // the world's, reached from the network's thread too
    engine::sdk::Lifeline lifeline_;
    std::vector<std::pair<engine::sdk::HandlerList<>*, engine::sdk::HandlerList<>::Token>> plainTokens_;
    std::vector<std::pair<engine::sdk::MediationAds::AdEvent*, engine::sdk::MediationAds::AdEvent::Token>> adTokens_;
    engine::sdk::HandlerList<std::string, engine::sdk::MediationReward, engine::sdk::MediationAdInfo>::Token
        rewardToken_ = 0;
};

}  // namespace ad_networks

void registerMaxAdsManagerTypes();
