// The primary manager's start-up: creation order, the logger switch, the analytics event, the
// network's initialisation and its retry, the first load batch, the connection check and the reward
// notice. The formats live in admob_ads_manager_*.cpp, the consent flow in admob_ads_manager_consent.cpp.
#include "ads/admob_ads_manager.hpp"

#include <string>

#include "ads/logging.hpp"
#include "ads/max_ads_manager.hpp"
#include "ads/reward_video_loading.hpp"
#include "engine/media/ui.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"

engine::Handle<AdmobAdsManager> AdmobAdsManager::Instance;
std::atomic<bool> AdmobAdsManager::ForeGroundedAD{false};
std::atomic<bool> AdmobAdsManager::isAdPlaying{false}, AdmobAdsManager::Interstitial_Loaded{false},
    AdmobAdsManager::InterstitialShowd{false}, AdmobAdsManager::RewardVideoShowed{false};
std::atomic<bool> AdmobAdsManager::isSmallBannerLoaded{false}, AdmobAdsManager::isSmallBannerShowing{false},
    AdmobAdsManager::isMediumBannerLoaded{false}, AdmobAdsManager::isMRecShowing{false};
SM_Showdelegate AdmobAdsManager::SM_ShowEvent;
MRec_Showdelegate AdmobAdsManager::MRec_ShowEvent;
RewardAdLoaded AdmobAdsManager::RewardVideoLoadedEvent;
std::atomic<int> AdmobAdsManager::xyz_int{0}, AdmobAdsManager::xyz_rwd{0};
std::mutex AdmobAdsManager::notifyMutex_;
RewardUserDelegate AdmobAdsManager::notifyReward_;

namespace {
// Above this many megabytes the class-wide ad flags start from a clean state.
constexpr int kAdMemoryMB = 1200;
}  // namespace

void AdmobAdsManager::setNotifyReward(RewardUserDelegate reward) {
    const std::lock_guard lock(notifyMutex_);
    notifyReward_ = std::move(reward);
}

// Hands out a copy, so the caller runs the callback outside the lock and the callback may itself
// store a new one. The copy is empty until a show request has set one, so callers must allow for
// that.
RewardUserDelegate AdmobAdsManager::NotifyReward() {
    const std::lock_guard lock(notifyMutex_);
    return notifyReward_;
}

// The first manager of a run starts the ad layer's class-wide state afresh. In the game that is the
// state the process began with; a later world of the same process (a test, the next scenario file)
// does not inherit the statuses and flags of the one before.
void AdmobAdsManager::startClassWideState() {
    for (std::atomic<AdLoadingStatus>* status :
         {&iAdStatus, &smallBannerStatus, &smallAdaptiveBannerStatus, &smallSmartBannerStatus, &mediumBannerStatus,
          &vAdStatus, &rAdStatus, &riAdStatus, &aoAdStatus})
        *status = AdLoadingStatus::NotLoaded;
    // A new class-wide flag has to join this list, or its value carries over from one world to the
    // next within the same process.
    for (std::atomic<bool>* flag : {&ForeGroundedAD, &isAdPlaying, &Interstitial_Loaded, &InterstitialShowd,
                                    &RewardVideoShowed, &isSmallBannerLoaded, &isSmallBannerShowing,
                                    &isMediumBannerLoaded, &isMRecShowing, &Reward_Video_Loading::ShowMRECAfterVideo})
        *flag = false;
    xyz_int = 0;
    xyz_rwd = 0;
    // Drops the stored callback along with whatever it captured, so a reward from an earlier world
    // cannot be handed out in this one.
    setNotifyReward(nullptr);
    SM_ShowEvent.clear();
    MRec_ShowEvent.clear();
    RewardVideoLoadedEvent.clear();
}

// ---- Events ------------------------------------------------------------------------------------

void AdmobAdsManager::onCreated() {
    network_ = &world().system<engine::sdk::PrimaryAds>();
    consent_ = &world().system<engine::sdk::UserConsent>();
    log_ = &world().log();
    // The creating thread counts as the main thread from here on. say and sayError compare against
    // this id and use log_ and network_, so these members must be set before the first log line
    // and before the consent flow starts.
    mainThread_ = std::this_thread::get_id();
    self_ = this;
    // Has to come before the assignment below, which would make Instance non-null and skip the
    // reset. While an earlier manager is alive, a second one leaves the shared flags alone and
    // only takes over Instance.
    if (!Instance) startClassWideState();
    Instance = this;
    RewardRequest::provider = this;
    world().keepAcrossLoads(object());
    GetGDPR_Consent();
    const int memory = world().device().systemMemoryMB();
    // Exactly 1200 MB already takes the else branch, which does nothing but log; the start of the
    // network in onFirstFrame does not depend on this test.
    if (memory > kAdMemoryMB) {
        say(Logging::Kv("System Memory is greater than 1024, Showing Ads- Memory Size_") + std::to_string(memory));
        Interstitial_Loaded = false;
        isSmallBannerLoaded = false;
        isMediumBannerLoaded = false;
        isMRecShowing = false;
        isSmallBannerShowing = false;
        canShowAppOpen = true;
    } else {
        say(Logging::Kv("System Memory is less than or equal to 1024, Not Showing Ads"));
    }
    // ADMOB_ID is a working copy: first_load changes its app-open switches without touching the
    // configured sets. It must be chosen before Init, whose completion leads to those loads.
    ADMOB_ID = ID_Test ? TestAdmob_ID : AndroidAdmob_ID;
    Btn_Name();
}

void AdmobAdsManager::onEnabled() {
    world().log().setEnabled(!Nova_Logger);
    // Scheduled whether or not FB_Chk is set; Btn_FireBase reads that switch when the timer fires.
    invoke("Btn_FireBase", FB_Timer);
}

void AdmobAdsManager::onFirstFrame() {
    // These events outlive a single manager, so old handlers are cleared before the new one is
    // added; otherwise a request could be served twice. Handlers that others added before this
    // frame are lost too. Init comes last so that all three handlers are in place before an ad can
    // finish loading.
    SM_ShowEvent.clear();
    SM_ShowEvent.add(engine::whileAlive(this, [](AdmobAdsManager& ads) { ads.ShowSmallBanner(); }));
    MRec_ShowEvent.clear();
    MRec_ShowEvent.add(engine::whileAlive(this, [](AdmobAdsManager& ads) { ads.ShowMediumBanner(); }));
    RewardVideoLoadedEvent.clear();
    RewardVideoLoadedEvent.add(engine::whileAlive(this, [](AdmobAdsManager& ads) { ads.RewardAdReadytoShow(); }));
    Init();
}

void AdmobAdsManager::onUpdate() { Btn_Internet(); }

void AdmobAdsManager::onDestroyed() { lifeline_.end(); }

// ---- Start-up ----------------------------------------------------------------------------------

void AdmobAdsManager::Init() {
    say(Logging::Kv("Admob:Start_Initializing"));
    // The adapters' states arrive on the network's thread; the first load batch makes banner views
    // and scene objects, so the whole completion runs on the main thread.
    network().initialize(lifeline_.wrap([this](engine::sdk::AdapterStatusMap adapters) {
        queue([this, adapters = std::move(adapters)] {
            say(Logging::Kv("Admob:Initialized"));
            for (const engine::sdk::AdapterStatus& adapter : adapters) {
                // An adapter that is not ready is only logged. If no ready adapter passes the name
                // test in MediationAdapterConsent, isAdmobInitialized stays false and a later
                // retry remains possible.
                if (adapter.state == engine::sdk::AdapterState::NotReady) {
                    say(Logging::Kv("Adapter: ") + adapter.description + " not ready.Name=" + adapter.className);
                } else {
                    say(Logging::Kv("Adapter: ") + adapter.className + " is initialized.");
                    MediationAdapterConsent(adapter.className);
                }
            }
        });
    }));
}

// Catches only what Init throws during the call itself; the completion runs later on the main
// thread, outside this try block.
void AdmobAdsManager::initAdmob() {
    try {
        Init();
    } catch (const std::exception&) {
        say("E_Admob_Initialization");
    }
}

void AdmobAdsManager::TryingtoInitializedAgain() {
    if (isAdmobInitialized || !online() || !trytoInitializeOnceMore) return;
    // Closed before Init, so repeated calls start nothing more until CanTryAgain opens it 20 s
    // later. Calls at 0 s and 5 s give one attempt; a call at 21 s gives another if the device is
    // online and the network is still not initialised.
    trytoInitializeOnceMore = false;
    Init();
    invoke("CanTryAgain", 20);
}

void AdmobAdsManager::CanTryAgain() { trytoInitializeOnceMore = true; }

void AdmobAdsManager::MediationAdapterConsent(std::string AdapterClassname) {
    // A case-sensitive substring test: a class name ending in ".MobileAds" passes, while other
    // adapters are ignored. A match is what marks the network as ready and starts the first loads.
    if (AdapterClassname.find("MobileAds") == std::string::npos) return;
    say(Logging::Kv("Admob consent is send"));
    isAdmobInitialized = true;
    first_load();
}

void AdmobAdsManager::first_load() {
    // Turns on exactly one of the two switches and leaves the other as configured. This happens
    // ahead of LoadAppOpenAd so that the choice is already in ADMOB_ID.
    if (ADMOB_ID.Appopen_Allow)
        ADMOB_ID.Appopen_Allow_1_Id = true;
    else
        ADMOB_ID.Appopen_Allow_3_Id = true;
    LoadAppOpenAd();
    LoadSmallBanner();
    LoadMediumBanner();
    if (!Skip_Banner_B_Small) Btn_Create_Bottom();
    if (!Skip_Banner_B_Adp) Btn_Create_Bottom_Ab();
    LoadInterstitial();
    LoadRewardedVideo();
}

// Polled from onUpdate, so the notice follows the connection without any event. Code that needs
// the current state, such as the retry, asks the device through online() instead of reading
// Internet.
void AdmobAdsManager::Btn_Internet() {
    if (world().device().reachability() == engine::Reachability::NotReachable) {
        Internet = false;
        if (_Internet) _Internet->setActive(true);
        world().log().warning("Internet == No");
    } else {
        Internet = true;
        if (_Internet) _Internet->setActive(false);
        world().log().warning("Internet == Yes");
    }
}

void AdmobAdsManager::Btn_Name() {
    const std::string zone = world().device().timeZoneStandardName();
    // With ID_Live off the result is true in every zone. With it on, the zone must equal one of
    // the two names exactly: "PKT" gives true with the default names, "UTC" gives false.
    _Name = !ID_Live || zone == _name_Yes || zone == _name_No;
}

void AdmobAdsManager::Btn_FireBase() {
    if (!FB_Chk) return;
    world().analytics().logEvent(FB_Line);
    say("FB:=>" + FB_Line);
}

// _Reward_Text and _Reward_On must both be assigned, because they are used without a test;
// _AppOpen_On may stay empty. The notice is hidden by Btn_Off_Other after _Reward_Timer.
void AdmobAdsManager::Btn_Reward_Done(std::string xXx) {
    _Reward_Text->setText(std::move(xXx));
    _Reward_On->setActive(true);
    invoke("Btn_Off_Other", _Reward_Timer);
}

void AdmobAdsManager::Btn_Off_Other() {
    _Reward_On->setActive(false);
    if (_AppOpen_On) _AppOpen_On->setActive(false);
}

// ---- The reward request steps --------------------------------------------------------------------

// The mediation network (`Ads_Googel_Max`) needs no load step of ours and is asked after 0.1 s; the
// primary network loads now and is asked after 6 s.
float AdmobAdsManager::LoadStep() {
    if (Ads_Googel_Max) return 0.1f;
    LoadRewardedVideo();
    return 6.0f;
}

void AdmobAdsManager::ShowStep(RewardUserDelegate reward) {
    if (!Ads_Googel_Max) {
        ShowRewardedVideo(std::move(reward));
        return;
    }
    // Without a mediation manager the request ends here and the reward callback is destroyed
    // uncalled.
    if (MaxAdsManager* mediation = MaxAdsManager::Instance.get()) mediation->Btn_LS_Rew(std::move(reward));
}

bool AdmobAdsManager::AnalyticsOn() const { return Check_Firebase; }

// ---- Helpers -------------------------------------------------------------------------------------

bool AdmobAdsManager::online() { return world().device().reachability() != engine::Reachability::NotReachable; }

// The handle is tested when the step runs, not when it is queued, because the manager may be
// destroyed in between. That is what lets steps capture a plain this pointer.
void AdmobAdsManager::queue(std::function<void()> step) {
    network_->runOnMainThread([self = self_, step = std::move(step)] {
        if (self) step();
    });
}

void AdmobAdsManager::say(std::string line) {
    // Lines from other threads capture the log pointer rather than the manager, so a line already
    // queued is still written after the manager is gone. A main-thread line is written at once and
    // can therefore appear before one queued earlier from another thread.
    if (std::this_thread::get_id() == mainThread_)
        Logging::Log(*log_, line);
    else
        network_->runOnMainThread([log = log_, line = std::move(line)] { Logging::Log(*log, line); });
}

// Same routing as say, but the line goes straight to the log's error channel instead of through
// Logging::Log.
void AdmobAdsManager::sayError(std::string line) {
    if (std::this_thread::get_id() == mainThread_)
        log_->error(line);
    else
        network_->runOnMainThread([log = log_, line = std::move(line)] { log->error(line); });
}
