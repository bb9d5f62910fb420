// App-open ads, the single scheme: one ad of the manager's own unit, reloaded after every show and
// replaced by a new load once it is four hours old; the dispatch to the tier scheme; the return to
// the foreground.
#include <chrono>
#include <string>

#include "ads/admob_ads_manager.hpp"
#include "ads/app_open_manager.hpp"
#include "ads/logging.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"

namespace sdk = engine::sdk;

namespace {
// The age test in IsAppOpenAdAvailable is strict: an ad loaded at 09:00:00 still counts at
// 12:59:59 and no longer at 13:00:00.
constexpr std::chrono::hours kAppOpenAdLifetime{4};

// The device's clock (which tests and scenarios set) as a point in time.
std::chrono::system_clock::time_point deviceNow(const engine::Device& device) {
    // The local calendar fields are put on the time line without a time-zone conversion, so a
    // result has meaning only against another result of this function, as when
    // IsAppOpenAdAvailable subtracts the load time from the present.
    const engine::LocalDateTime now = device.localDateTime();
    const std::chrono::sys_days day =
        std::chrono::year_month_day{std::chrono::year{now.year}, std::chrono::month{static_cast<unsigned>(now.month)},
                                    std::chrono::day{static_cast<unsigned>(now.day)}};
    return day + std::chrono::hours{now.hour} + std::chrono::minutes{now.minute} + std::chrono::seconds{now.second};
}
}  // namespace

// ---- Dispatch between the schemes --------------------------------------------------------------

void AdmobAdsManager::Btn_App_Load() {
    // Appopen_Allow picks the scheme here and in Btn_App_Show: set, the manager's own single ad is
    // used; clear, the call goes to the tier manager.
    if (ADMOB_ID.Appopen_Allow)
        LoadAppOpenAd();
    else
        AppOpenManager::Instance->LoadAllAppOpen();
}

void AdmobAdsManager::Btn_App_Show() {
    Btn_AppOpen_Start();
    if (ADMOB_ID.Appopen_Allow)
        ShowAppOpenAd();
    else
        AppOpenManager::Instance->Btn_App_Show();
}

// Silences both schemes. A scene may have no tier manager, so its pointer is tested before use.
void AdmobAdsManager::Btn_Skip_AppOpen() {
    Skip_Appopen = true;
    if (AppOpenManager* tiers = AppOpenManager::Instance.get()) tiers->Skip_Appopen = true;
}

// Silences the single scheme but lets the tiers show again, also undoing an earlier
// Btn_Skip_AppOpen for them.
void AdmobAdsManager::Btn_Skip_Ads_AppOpen() {
    Skip_Appopen = true;
    if (AppOpenManager* tiers = AppOpenManager::Instance.get()) tiers->Skip_Appopen = false;
}

// Raises the flag that belongs to the scheme in force. The other flag is left as it was, so a
// change of Appopen_Allow between two calls leaves both raised.
void AdmobAdsManager::Btn_App_Open_Check() {
    if (ADMOB_ID.Appopen_Allow)
        ADMOB_ID.Appopen_Allow_1_Id = true;
    else
        ADMOB_ID.Appopen_Allow_3_Id = true;
}

// Runs before a show of either scheme and again when a loaded ad gets its events; without an
// _AppOpen_On object it does nothing.
void AdmobAdsManager::Btn_AppOpen_Start() {
    if (_AppOpen_On) _AppOpen_On->setActive(false);
}

void AdmobAdsManager::Btn_AppOpen_End() {
    if (_AppOpen_On) _AppOpen_On->setActive(false);
}

// ---- The single scheme -------------------------------------------------------------------------

bool AdmobAdsManager::IsAppOpenAdAvailable() {
    // The network callback fills the slot before the main thread has stamped the load time. Until
    // appopenLoaded says the stamp is there, the mere presence of an ad decides.
    const bool exists = appOpenAd.get() != nullptr;
    if (!appopenLoaded) return exists;
    return exists && deviceNow(world().device()) - AppOpenAdloadTime < kAppOpenAdLifetime;
}

void AdmobAdsManager::LoadAppOpenAd() {
    // An ad that is present and young enough, or a request still on its way, ends the call here,
    // so repeated calls do not stack requests.
    if (!isAdmobInitialized || !ADMOB_ID.Appopen_Allow || IsAppOpenAdAvailable() ||
        aoAdStatus == AdLoadingStatus::Loading || !canShowAppOpen || !online())
        return;
    // An ad still in the slot at this point has outlived kAppOpenAdLifetime. DestroyAd also resets
    // the status to NotLoaded, so it has to run before Loading is set below.
    if (appOpenAd.get()) DestroyAd();
    say(Logging::Kv("Admob:App oppen ad:LoadRequest"));
    aoAdStatus = AdLoadingStatus::Loading;
    network().loadAppOpen(
        ADMOB_ID.ADMOB_APP_OPEN_AD_ID, sdk::AdRequest{},
        lifeline_.wrap([this](std::shared_ptr<sdk::AppOpenAd> ad, std::optional<sdk::AdError> error) {
            if (error) {
                // No retry is started after a failed load; the status leaves Loading, which lets
                // the next LoadAppOpenAd call through.
                queue([this] {
                    aoAdStatus = AdLoadingStatus::NoInventory;
                    say(Logging::Kv("Admob: AppOpenAd:NoInventory "));
                });
                return;
            }
            if (!ad) {
                queue([this] {
                    aoAdStatus = AdLoadingStatus::NotLoaded;
                    say(Logging::Kv("Admob: AppOpen is null Error "));
                });
                sayError("Unexpected error: App open ad load event fired with  null ad and null error.");
                return;
            }
            say("App open ad loaded with response : " + ad->responseInfo());
            appOpenAd.set(ad);
            aoAdStatus = AdLoadingStatus::Loaded;
            // The load time, the loaded flag and the notice belong to the main thread.
            queue([this, ad] {
                // The time is stamped together with the flag, because IsAppOpenAdAvailable reads
                // it once appopenLoaded is true.
                AppOpenAdloadTime = deviceNow(world().device());
                say(Logging::Kv("Admob:aoad:Loaded_"));
                appopenLoaded = true;
                RegisterAppOpenEvents(ad);
            });
        }));
}

void AdmobAdsManager::RegisterAppOpenEvents(const std::shared_ptr<sdk::AppOpenAd>& Openad) {
    Btn_AppOpen_Start();
    Openad->onPaid(lifeline_.wrap([this](sdk::AdValue value) {
        say("App open ad paid " + std::to_string(value.valueMicros) + " " + value.currencyCode + ".");
    }));
    Openad->onImpressionRecorded(lifeline_.wrap([this] { say("App open ad recorded an impression."); }));
    Openad->onClicked(lifeline_.wrap([this] { say("App open ad was clicked."); }));
    Openad->onFullScreenContentOpened(lifeline_.wrap([this] {
        say("App open ad full screen content opened.");
        aoAdStatus = AdLoadingStatus::NoInventory;
        // Blocks a second ShowAppOpenAd while the ad is up. The ad itself stays in the slot until
        // it closes or fails.
        queue([this] { isShowingAppOpenAd = true; });
    }));
    // The clean-up forgets the ad that ended only.
    const std::weak_ptr<sdk::AppOpenAd> shown = Openad;
    // The handler holds the ad weakly: a shared pointer inside the ad's own handler would keep the
    // ad alive through itself.
    Openad->onFullScreenContentClosed(lifeline_.wrap([this, shown] {
        say("App open ad full screen content closed.");
        queue([this, shown] {
            if (const auto ad = shown.lock()) appOpenAd.forget(ad);
            isShowingAppOpenAd = false;
            say(Logging::Kv("Admob:aoad:Closed_"));
            aoAdStatus = AdLoadingStatus::NotLoaded;
            appopenLoaded = false;
            // The reload comes last. With the closed ad still in the slot and less than four hours
            // old, LoadAppOpenAd would take it for available and return.
            LoadAppOpenAd();
        });
    }));
    Openad->onFullScreenContentFailed(lifeline_.wrap([this, shown](sdk::AdError error) {
        // A failed show is cleaned up like a close, then a replacement is requested at once.
        queue([this, shown] {
            if (const auto ad = shown.lock()) appOpenAd.forget(ad);
            aoAdStatus = AdLoadingStatus::NotLoaded;
            say(Logging::Kv("Admob:aoad:FailedToShow"));
            appopenLoaded = false;
            LoadAppOpenAd();
        });
        sayError("App open ad failed to open full screen content with error : " + error.message);
    }));
}

void AdmobAdsManager::DestroyAd() {
    // The ad leaves the slot before it is destroyed, so a later get() does not hand out a
    // destroyed ad.
    if (const auto ad = appOpenAd.take()) {
        say("Destroying app open ad.");
        ad->destroy();
    }
    aoAdStatus = AdLoadingStatus::NotLoaded;
}

void AdmobAdsManager::ShowAppOpenAd() {
    if (Skip_Appopen || !ADMOB_ID.Appopen_Allow || !isAdmobInitialized || !online() || isShowingAppOpenAd ||
        !canShowAppOpen || !appopenLoaded)
        return;
    // The loaded flag and the slot change in separate steps, so a set flag does not replace this
    // null test.
    const auto ad = appOpenAd.get();
    if (!ad) return;
    say(Logging::Kv("Admob:aoad:ShowCall_H_Ecpm"));
    say(Logging::Kv("Admob:aoad:WillDisplay_H_Ecpm"));
    ad->show();
}

void AdmobAdsManager::onAppPause(bool paused) {
    // Acts on the return to the foreground, not on leaving it, and not in the scene with build
    // index 0. The tier scheme gets nothing from here.
    if (paused || !ADMOB_ID.Appopen_Allow || world().activeSceneBuildIndex() == 0) return;
    // ShowInterstitial and ShowRewardedVideo raise this flag before their ad covers the game. The
    // exchange reads and clears it in one step, so the return from such an ad is passed over once
    // and the next return can show an app-open ad.
    if (ForeGroundedAD.exchange(false)) return;
    if (appopenLoaded)
        Btn_App_Show();
    else
        LoadAppOpenAd();
}

void AdmobAdsManager::showLoading() { say(Logging::Kv("Showing loading Screen for App Open AD")); }

void AdmobAdsManager::hideLoading() { say(Logging::Kv("Hiding loading Screen After App Open AD")); }

void AdmobAdsManager::SHowBannerAfterAppOpenAd() {}
