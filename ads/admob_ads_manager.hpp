#pragma once
// The primary ad manager: one long-lived component of the first scene (it survives every scene load)
// that owns the primary ad network, asks for the user's consent, starts the network, watches the
// connection and serves every ad request of the game: interstitials and rewarded videos (alternating
// with the third network while the time-zone switch says so), the reward hand-off of every reward
// button, the top banner, the medium rectangle, two bottom banners, the cross-promotion placeholders
// and the app-open ad of the single scheme.
//
// Threads. The network delivers its callbacks on its own thread. Such a callback changes only the
// class-wide atomics and the guarded slot of a loaded ad itself; everything else (log lines, stored ad objects, scene
// objects, a reward operation) is handed to the main thread through the network's executor, in the order it happened.
// A reward operation therefore always runs on the main thread, once per earned reward.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ads/ad_slot.hpp"
#include "ads/admob_id.hpp"
#include "ads/mediation_handler.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/sdk/consent.hpp"
#include "engine/sdk/handler_list.hpp"
#include "engine/sdk/lifeline.hpp"
#include "engine/sdk/primary_ads.hpp"

namespace engine {
class Log;
class Text;
}  // namespace engine

// The manager's three class-wide events, without arguments; any thread may add and remove handlers.
using SM_Showdelegate = engine::sdk::HandlerList<>;
using MRec_Showdelegate = engine::sdk::HandlerList<>;
using RewardAdLoaded = engine::sdk::HandlerList<>;

class AdmobAdsManager : public MediationHandler {
public:
    // ---- Settings ------------------------------------------------------------------------------
    bool ID_Live = false;      // enables the time-zone check
    bool ID_Test = false;      // use TestAdmob_ID instead of AndroidAdmob_ID
    bool Nova_Logger = false;  // switches the engine's whole log output off
    bool Skip_Appopen = false, Skip_Banner_Top = false, Skip_Banner_B_Small = false, Skip_Banner_B_Adp = false,
         Skip_MedRec = false, Skip_Int = false, Skip_Rew = false;
    // The one-shot analytics event, FB_Timer seconds after the manager is enabled.
    bool FB_Chk = false;
    float FB_Timer = 4;
    std::string FB_Line;
    bool Check_Firebase = false;  // analytics switch read before the game logs its own events
    bool Ads_Googel_Max = false;  // interstitial and rewarded shows go to the mediation manager
    // The reward notice.
    float _Reward_Timer = 0;
    engine::ObjectRef _Reward_On;
    engine::Handle<engine::Text> _Reward_Text;
    engine::ObjectRef _AppOpen_On;  // an app-open notice, only ever switched off here
    engine::ObjectRef _Internet;    // the no-internet notice
    engine::ObjectRef RewardLoadingPanel;
    AdmobId AndroidAdmob_ID, IosAdmob_ID, TestAdmob_ID;                    // IosAdmob_ID is not read
    AdmobId ADMOB_ID;                                                      // the set in use, chosen at creation
    std::vector<engine::ObjectRef> CPMRec, CPInterstitial, CPSmallBanner;  // cross-promotion placeholders
    std::string _name_Yes = "Pakistan Standard Time";
    std::string _name_No = "PKT";
    // Hashed id of the consent test device (32 hexadecimal characters); empty on release builds.
    std::string ConsentTestDeviceId;

    // ---- State ---------------------------------------------------------------------------------
    bool _Name = false;               // result of the time-zone check: true routes every request to this network
    bool Internet = false;            // result of the last connectivity check
    bool isAdmobInitialized = false;  // the network is ready; never reset
    bool trytoInitializeOnceMore = true;
    bool canShowAppOpen = true;
    std::shared_ptr<engine::sdk::ConsentForm> _consentForm;  // the last consent form loaded
    // The loaded full-screen ads of the network, or none.
    AdSlot<engine::sdk::InterstitialAd> interstitial;
    AdSlot<engine::sdk::RewardedAd> rewardBasedVideo;
    AdSlot<engine::sdk::AppOpenAd> appOpenAd;
    // Banner views: the top banner, the medium rectangle, the small and the adaptive bottom banner.
    std::shared_ptr<engine::sdk::BannerView> SmallBanner, MediumBanner, sb_bottom, sb_bottom_Ab;
    engine::sdk::AdRequest ar_bt, ar_bt_Ab;  // the requests the bottom banners were loaded with
    int CP_Interstitial_lastShownIndex = -1;
    bool isAdLoaded = false, isAdLoaded_Ab = false;  // the bottom banners were created
    int CP_SM_lastShownIndex = -1, CP_MRec_lastShownIndex = -1;
    bool isCP_SM_Showing = false, isCP_MRec_Showing = false;
    bool appopenLoaded = false;       // an app-open ad is loaded and not yet closed
    bool isShowingAppOpenAd = false;  // the app-open ad is on screen
    std::chrono::system_clock::time_point AppOpenAdloadTime;

    // ---- Class-wide state ----------------------------------------------------------------------
    static engine::Handle<AdmobAdsManager> Instance;
    // Set just before any manager puts a full-screen ad on screen, so that coming back to the
    // foreground afterwards does not also show an app-open ad.
    static std::atomic<bool> ForeGroundedAD;
    static std::atomic<bool> isAdPlaying, Interstitial_Loaded, InterstitialShowd, RewardVideoShowed;
    static std::atomic<bool> isSmallBannerLoaded, isSmallBannerShowing, isMediumBannerLoaded, isMRecShowing;
    static SM_Showdelegate SM_ShowEvent;
    static MRec_Showdelegate MRec_ShowEvent;
    static RewardAdLoaded RewardVideoLoadedEvent;
    static std::atomic<int> xyz_int, xyz_rwd;  // alternation with the third network
    // The reward callback of the primary rewarded video being shown; replaced at every show request.
    static void setNotifyReward(RewardUserDelegate reward);
    static RewardUserDelegate NotifyReward();
    // Every class-wide status, flag, counter and event at its starting value. The first manager of a
    // run calls it at its creation; tests of the networks above that run without one call it too.
    static void startClassWideState();

    // ---- Events --------------------------------------------------------------------------------
    // Instance, survival, consent flow, memory gate, id set, time-zone check.
    void onCreated() override;
    // Logger switch; the analytics event after FB_Timer seconds.
    void onEnabled() override;
    // The three class-wide events get their handlers; the network starts.
    void onFirstFrame() override;
    void onUpdate() override;  // Btn_Internet
    // Return to the foreground: the single app-open scheme.
    void onAppPause(bool paused) override;
    void onDestroyed() override;

    // ---- Start-up (core) -----------------------------------------------------------------------
    void Init();
    void initAdmob();
    void TryingtoInitializedAgain();
    void CanTryAgain();
    void MediationAdapterConsent(std::string AdapterClassname);
    void first_load();
    void Btn_Internet();
    void Btn_Name();
    void Btn_FireBase();
    void Btn_Reward_Done(std::string xXx);
    void Btn_Off_Other();

    // ---- Consent -------------------------------------------------------------------------------
    void GetGDPR_Consent();
    void OnConsentInfoUpdated(std::optional<engine::sdk::FormError> error);
    void LoadConsentForm();
    void OnLoadConsentForm(std::shared_ptr<engine::sdk::ConsentForm> consentForm,
                           std::optional<engine::sdk::FormError> error);
    void OnShowForm(std::optional<engine::sdk::FormError> error);
    void CheckGDPRConsentObtained();

    // ---- Interstitial and rewarded -------------------------------------------------------------
    bool IsInterstitialAdReady() override;
    void LoadInterstitial() override;
    void DestroyInterAd();
    void ShowInterstitial() override;
    bool IsRewardedAdReady() override;
    void LoadRewardedVideo() override;
    void DestroyRewardAd();
    void ShowRewardedVideo(RewardUserDelegate _delegate) override;
    void RewardAdReadytoShow();
    void ShowRewardedVideoBtnEvent();
    void EventGiveReward();
    void ShowRewardVideo2x(bool ShowMediumBannerAfterVideo);
    void CloseRewardVideoNotification();
    void ShowCrossPermotion_Interstitial();
    void HideAllBannersOn_CpInterstitial();
    void Close_CP_Interstitial(engine::ObjectRef Panel);

    // ---- Banners and medium rectangles ---------------------------------------------------------
    bool IsSmallBannerReady() override;
    bool IsMediumBannerReady() override;
    void LoadSmallBanner() override;
    void LoadMediumBanner() override;
    void Create_SmallBannerView();
    void Create_MediumBannerView();
    void BindSmallBannerEvents();
    void BindMediumBannerEvents();
    void ShowSmallBanner(AdPosition pos) override;
    void ShowMediumBanner(AdPosition pos) override;
    // Requests to have the view on screen, with the fallbacks; handlers of SM_ShowEvent and MRec_ShowEvent.
    void ShowSmallBanner();
    void ShowMediumBanner();
    void chk_top();
    void chk_btn_sml();
    void chk_btn_adp();
    void HideSmallBannerEvent() override;
    void HideMediumBannerEvent() override;
    void ShowCrossPermotion_SmallBanner();
    void ShowCrossPermotion_MediumBanner();
    void Hide_CP_SmallBanner();
    void Hide_CP_MediumBanner();
    void Btn_Create_Bottom();
    void Btn_Create_Bottom_Ab();
    void Btn_Create_Show();
    void Btn_Create_Show_Ab();
    void Btn_Show_Bottom(AdPosition pos);
    void Btn_Show_Bottom_Ab();
    void Btn_Hide_Bottom();
    void Btn_Hide_Bottom_Ab();
    // The bottom banners' handlers in the sender-and-arguments form; attached to nothing.
    void HandleAdLoaded();
    void HandleAdFailedToLoad();

    // ---- App-open ads, single scheme -----------------------------------------------------------
    void Btn_App_Load();
    void Btn_App_Show();
    void Btn_Skip_AppOpen();
    void Btn_Skip_Ads_AppOpen();
    void Btn_App_Open_Check();
    void Btn_AppOpen_Start();
    void Btn_AppOpen_End();
    void LoadAppOpenAd() override;
    void ShowAppOpenAd() override;
    void DestroyAd();
    void RegisterAppOpenEvents(const std::shared_ptr<engine::sdk::AppOpenAd>& Openad);
    bool IsAppOpenAdAvailable();
    void showLoading() override;
    void hideLoading();
    void SHowBannerAfterAppOpenAd() override;

    // ---- The reward request steps (gameplay/reward_request.hpp) --------------------------------
    float LoadStep() final;
    void ShowStep(RewardUserDelegate reward) final;
    bool AnalyticsOn() const final;

private:
    engine::sdk::PrimaryAds& network() const { return *network_; }
    engine::sdk::UserConsent& consent() const { return *consent_; }
    bool online();
    void bindInterstitialEvents(const std::shared_ptr<engine::sdk::InterstitialAd>& ad);
    void bindRewardedEvents(const std::shared_ptr<engine::sdk::RewardedAd>& ad);
    // Runs `step` on the main thread through the network's executor, while the manager exists.
    void queue(std::function<void()> step);
    // Log lines from whichever thread the caller runs on: written at once on the main thread,
    // handed to it from any other, in order.
    void say(std::string line);
    void sayError(std::string line);

    // Set at creation, before any callback can run; read from the network's threads.
    engine::sdk::PrimaryAds* network_ = nullptr;
    engine::sdk::UserConsent* consent_ = nullptr;
    engine::Log* log_ = nullptr;
    std::thread::id mainThread_;
    engine::Handle<AdmobAdsManager> self_;
    // Ends in the destroyed event: no callback of the networks reaches the manager after it.
    engine::sdk::Lifeline lifeline_;

    static std::mutex notifyMutex_;
    static RewardUserDelegate notifyReward_;
};

void registerAdmobAdsManagerTypes();
