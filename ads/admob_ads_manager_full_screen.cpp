// Interstitials and rewarded videos of the primary network: loads, shows, the alternation with the
// third network, the reward hand-off, the loading panel's ready signal and the cross-promotion
// interstitial.
#include <cstdio>
#include <string>

#include "ads/admob_ads_manager.hpp"
#include "ads/grs_ad_ids.hpp"
#include "ads/logging.hpp"
#include "ads/nova_ads_manager.hpp"
#include "ads/reward_video_loading.hpp"
#include "core/preference_keys.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"

namespace sdk = engine::sdk;

namespace {
// The amount is printed in micros, millionths of the currency unit, without conversion: 2500
// micros in EUR give "Rewarded ad paid 2500 EUR."
std::string paidText(std::string_view format, const sdk::AdValue& value) {
    return std::string(format) + " ad paid " + std::to_string(value.valueMicros) + " " + value.currencyCode + ".";
}
}  // namespace

// ---- Interstitial ------------------------------------------------------------------------------

bool AdmobAdsManager::IsInterstitialAdReady() {
    // The slot is read once and that ad is both tested and asked, so a change of the slot in
    // between cannot turn a passed null test into a null call.
    const auto ad = interstitial.get();
    return ad && ad->canShowAd();
}

void AdmobAdsManager::LoadInterstitial() {
    // Both the manager's own switches and the game-wide GRS_AdIDs ones have to agree. A ready ad
    // or a pending request ends the call, so repeated calls are harmless.
    if (!ADMOB_ID.Int_Allow || Skip_Int || !isAdmobInitialized || IsInterstitialAdReady() ||
        iAdStatus == AdLoadingStatus::Loading || !GRS_AdIDs::IfUseInetstitial || !GRS_AdIDs::IfUseInterinsidegameplay ||
        !online())
        return;
    // An ad found here can no longer be shown, or the test above would have returned; it is
    // destroyed before its successor is requested.
    if (interstitial.get()) DestroyInterAd();
    iAdStatus = AdLoadingStatus::Loading;
    network().loadInterstitial(
        ADMOB_ID.ADMOB_INTERTITIAL_AD_ID, sdk::AdRequest{},
        lifeline_.wrap([this](std::shared_ptr<sdk::InterstitialAd> ad, std::optional<sdk::AdError> error) {
            // The state is written in the callback itself, not in a queued step as for app-open
            // ads, so it is current before the next frame.
            if (error) {
                iAdStatus = AdLoadingStatus::NoInventory;
                Interstitial_Loaded = false;
                sayError("Interstitial ad failed to load an ad with error : " + error->message);
                return;
            }
            if (!ad) {
                iAdStatus = AdLoadingStatus::NotLoaded;
                Interstitial_Loaded = false;
                sayError("Unexpected error: Interstitial load event fired with null ad and null error.");
                return;
            }
            queue([this, info = ad->responseInfo()] { say("Interstitial ad loaded with response : " + info); });
            interstitial.set(ad);
            bindInterstitialEvents(ad);
            iAdStatus = AdLoadingStatus::Loaded;
            Interstitial_Loaded = true;
        }));
}

void AdmobAdsManager::bindInterstitialEvents(const std::shared_ptr<sdk::InterstitialAd>& ad) {
    ad->onPaid(lifeline_.wrap([this](sdk::AdValue value) { say(paidText("Interstitial", value)); }));
    ad->onImpressionRecorded(lifeline_.wrap([this] { say("Interstitial ad recorded an impression."); }));
    ad->onClicked(lifeline_.wrap([this] { say("Interstitial ad was clicked."); }));
    ad->onFullScreenContentOpened(lifeline_.wrap([this] {
        // The ad is used up once it opens, so it stops counting as loaded here and not at the
        // close.
        iAdStatus = AdLoadingStatus::NotLoaded;
        isAdPlaying = true;
        Interstitial_Loaded = false;
        queue([this] { say(Logging::Kv("Admob:iad:Displayed")); });
    }));
    // The clean-up forgets the ad that closed only: a newer one may have been loaded meanwhile.
    const std::weak_ptr<sdk::InterstitialAd> closing = ad;
    ad->onFullScreenContentClosed(lifeline_.wrap([this, closing] {
        isAdPlaying = false;
        queue([this, closing] {
            iAdStatus = AdLoadingStatus::NotLoaded;
            if (const auto ad = closing.lock()) {
                // Destroyed while the locked pointer still holds it, then dropped from the slot.
                // No reload follows, unlike for app-open ads; the next ad needs a call to
                // LoadInterstitial.
                ad->destroy();
                interstitial.forget(ad);
            }
            Interstitial_Loaded = false;
            say(Logging::Kv("Admob:iad:Closed"));
        });
    }));
    ad->onFullScreenContentFailed(lifeline_.wrap([this](sdk::AdError error) {
        sayError("Interstitial ad failed to open full screen content with error : " + error.message);
    }));
}

void AdmobAdsManager::DestroyInterAd() {
    if (const auto ad = interstitial.take()) {
        say("Destroying interstitial ad.");
        ad->destroy();
    }
}

void AdmobAdsManager::ShowInterstitial() {
    if (!ADMOB_ID.Int_Allow || Skip_Int) return;
    // xyz_int holds whose turn it is: 0 for this network, otherwise the third one. _Name keeps
    // each request here whatever the turn.
    if (xyz_int == 0 || _Name) {
        if (!isAdmobInitialized) {
            // This request is spent on another attempt at initialization; the turn does not pass.
            TryingtoInitializedAgain();
            return;
        }
        if (!GRS_AdIDs::IfUseInetstitial || !GRS_AdIDs::IfUseInterinsidegameplay) return;
        say(Logging::Kv(online() ? "Admob:iad:ShowCall_H_Ecpm" : "Admob:iad:ShowCall:Offline"));
        const auto ad = interstitial.get();
        if (!ad) {
            say("Interstitial in null");
        } else if (ad->canShowAd()) {
            say(Logging::Kv("Admob:iad:WillDisplay"));
            // Raised before show(), because the ad may send the game to the background; onAppPause
            // uses it to skip the app-open ad on the return.
            ForeGroundedAD = true;
            ad->show();
            InterstitialShowd = true;
        } else {
            say("Interstitial Not Loaded");
        }
        // The turn passes even if no ad was ready. From 0 with _Name unset, requests go here (0
        // becomes 1), to the third network (back to 0), then here again. With _Name set the value
        // still flips, but without effect.
        xyz_int = xyz_int == 0 ? 1 : 0;
        return;
    }
    // The third network's turn. The turn passes first: a scene without that network's manager
    // reports it for this request, and the next request is the primary network's again.
    xyz_int = 0;
    Nova_Ads_Manager::Instance->Btn_Int_Show();
}

// ---- Rewarded ----------------------------------------------------------------------------------

bool AdmobAdsManager::IsRewardedAdReady() {
    const auto ad = rewardBasedVideo.get();
    return ad && ad->canShowAd();
}

void AdmobAdsManager::LoadRewardedVideo() {
    // The status stays Loading until the queued step below has stored the ad, so a call made in
    // between does not send a second request.
    if (!ADMOB_ID.Rew_Allow || Skip_Rew || !isAdmobInitialized || IsRewardedAdReady() ||
        rAdStatus == AdLoadingStatus::Loading || !online())
        return;
    say(Logging::Kv("Admob:rad:LoadRequest"));
    // Clears out an ad that can no longer be shown. The close handler leaves it in the slot, so
    // this is where a watched ad is destroyed.
    if (rewardBasedVideo.get()) DestroyRewardAd();
    rAdStatus = AdLoadingStatus::Loading;
    network().loadRewarded(
        ADMOB_ID.ADMOB_REWARDED_AD_ID, sdk::AdRequest{},
        lifeline_.wrap([this](std::shared_ptr<sdk::RewardedAd> ad, std::optional<sdk::AdError> error) {
            if (error) {
                queue([this] { say("Reward video Failed to Load. No Fill"); });
                rAdStatus = AdLoadingStatus::NoInventory;
                return;
            }
            if (!ad) {
                rAdStatus = AdLoadingStatus::NotLoaded;
                sayError("Unexpected error: Rewarded load event fired with null ad and null error.");
                return;
            }
            // The ad counts as ready only once this step has run, at the next frame.
            queue([this, ad] {
                say(Logging::Kv("Admob:rad:Loaded"));
                rewardBasedVideo.set(ad);
                bindRewardedEvents(ad);
                rAdStatus = AdLoadingStatus::Loaded;
                // Raised last, when the ad, its handlers and the status are in place, so a
                // listener can show the ad at once.
                if (!RewardVideoLoadedEvent.empty()) RewardVideoLoadedEvent.raise();
            });
        }));
}

void AdmobAdsManager::bindRewardedEvents(const std::shared_ptr<sdk::RewardedAd>& ad) {
    ad->onPaid(lifeline_.wrap([this](sdk::AdValue value) { say(paidText("Rewarded", value)); }));
    ad->onImpressionRecorded(lifeline_.wrap([this] { say("Rewarded ad recorded an impression."); }));
    ad->onClicked(lifeline_.wrap([this] { say("Rewarded ad was clicked."); }));
    ad->onFullScreenContentOpened(lifeline_.wrap([this] {
        isAdPlaying = true;
        rAdStatus = AdLoadingStatus::NotLoaded;
        queue([this] { say(Logging::Kv("Admob:RewardVideo :Displayed")); });
    }));
    ad->onFullScreenContentClosed(lifeline_.wrap([this] {
        isAdPlaying = false;
        // Neither empties the slot nor starts a load; IsRewardedAdReady relies on canShowAd() to
        // turn down a spent ad.
        rAdStatus = AdLoadingStatus::NotLoaded;
        say(Logging::Kv("Admob:rad:Closed_H_Ecpm"));
    }));
    ad->onFullScreenContentFailed(lifeline_.wrap([this](sdk::AdError error) {
        rAdStatus = AdLoadingStatus::NotLoaded;
        say(Logging::Kv("Admob:rad:FailedToShow"));
        sayError("Rewarded ad failed to open full screen content with error : " + error.message);
    }));
}

void AdmobAdsManager::DestroyRewardAd() {
    if (const auto ad = rewardBasedVideo.take()) {
        say("Destroying rewarded ad.");
        ad->destroy();
    }
}

void AdmobAdsManager::ShowRewardedVideo(RewardUserDelegate _delegate) {
    // With rewarded ads not allowed, the callback is not run; with Skip_Rew set, the player gets
    // the reward without a video.
    if (!ADMOB_ID.Rew_Allow) return;
    if (Skip_Rew) {
        if (_delegate) _delegate();
        return;
    }
    if (xyz_rwd != 0 && !_Name) {
        // The third network's turn; it passes first, as for interstitials.
        xyz_rwd = 0;
        Nova_Ads_Manager::Instance->Btn_Rew_Show();
        if (_delegate) _delegate();
        return;
    }
    say(Logging::Kv("Admob:rad:ShowCall"));
    // Stored before show(), since the reward handler fetches it through NotifyReward(). It is
    // stored even if no ad turns out to be ready.
    setNotifyReward(std::move(_delegate));
    const auto ad = rewardBasedVideo.get();
    if (ad && ad->canShowAd()) {
        say(Logging::Kv("Admob:rad:WillDisplay"));
        ForeGroundedAD = true;
        // The reward arrives on the network's thread; the reward operation runs on the main thread,
        // once per reward earned, with the callback that was current when it was earned.
        ad->show(lifeline_.wrap([this](sdk::AdReward reward) {
            queue([this, notify = NotifyReward(), reward] {
                if (notify) notify();
                char amount[32];
                // %g drops needless zeros: 10.0 is written as 10 and 0.5 as 0.5. The buffer size
                // bounds the write.
                std::snprintf(amount, sizeof amount, "%g", reward.amount);
                say("Rewarded ad granted a reward: " + std::string(amount) + " " + reward.type);
            });
        }));
        RewardVideoShowed = true;
        // Cleared once a video has been started, and written only if it was 1; a request without a
        // ready ad leaves it set.
        if (world().prefs().getInt(PrefKeys::Showing2XRewarded, 0) == 1)
            world().prefs().setInt(PrefKeys::Showing2XRewarded, 0);
    } else {
        say("Rewarded ad is not ready yet.");
    }
    // Flips as for interstitials, ready ad or not, so a missing ad here sends the next request to
    // the third network unless _Name is set.
    xyz_rwd = xyz_rwd == 0 ? 1 : 0;
}

void AdmobAdsManager::RewardAdReadytoShow() {
    say("RewardVideoReady");
    // The loading panel may be absent from the scene; the signal is then dropped.
    if (Reward_Video_Loading* panel = Reward_Video_Loading::ins.get()) {
        say("RewardVideoReady///");
        panel->Loading_Time = 0.5f;
    }
}

void AdmobAdsManager::ShowRewardedVideoBtnEvent() {
    ShowRewardedVideo(engine::whileAlive(this, [](AdmobAdsManager& ads) { ads.EventGiveReward(); }));
}

void AdmobAdsManager::EventGiveReward() { say("Reward Successfully Given!"); }

void AdmobAdsManager::ShowRewardVideo2x(bool ShowMediumBannerAfterVideo) {
    // The hide also clears isMRecShowing, so a rectangle that loads during the video does not
    // raise its show event. The static flag below remembers to bring it back.
    if (ShowMediumBannerAfterVideo) HideMediumBannerEvent();
    RewardLoadingPanel->setActive(true);
    if (ShowMediumBannerAfterVideo) Reward_Video_Loading::ShowMRECAfterVideo = true;
}

void AdmobAdsManager::CloseRewardVideoNotification() {
    if (Reward_Video_Loading* panel = Reward_Video_Loading::ins.get()) panel->MessagePanel->setActive(false);
    // Checked apart from the panel, so the rectangle returns even if the panel is gone. Clearing
    // the flag makes the return happen once per request.
    if (Reward_Video_Loading::ShowMRECAfterVideo) {
        ShowMediumBanner();
        Reward_Video_Loading::ShowMRECAfterVideo = false;
    }
}

// ---- Cross-promotion interstitial --------------------------------------------------------------

void AdmobAdsManager::ShowCrossPermotion_Interstitial() {
    if (!GRS_AdIDs::UseCrossPermotion) return;
    // The early returns come before anything is hidden or stopped, so a missing panel cannot leave
    // the game at time scale 0.
    if (CPInterstitial.empty()) {
        say("No CP_Interstitial available.");
        return;
    }
    HideAllBannersOn_CpInterstitial();
    // While a placeholder is up, the wish for the real banner is withdrawn, so an ad that loads
    // now does not raise its show event behind the panel. Close_CP_Interstitial restores it.
    if (isCP_MRec_Showing) isMRecShowing = false;
    if (isCP_SM_Showing) isSmallBannerShowing = false;
    const int index = (CP_Interstitial_lastShownIndex + 1) % static_cast<int>(CPInterstitial.size());
    engine::at(CPInterstitial, index, "CPInterstitial")->setActive(true);
    CP_Interstitial_lastShownIndex = index;
    // Game time stands still until Close_CP_Interstitial sets the scale back to 1.
    world().setTimeScale(0);
}

void AdmobAdsManager::HideAllBannersOn_CpInterstitial() {
    // Hides the view but leaves isSmallBannerShowing set, which tells Close_CP_Interstitial what
    // to bring back. Placeholders are left alone.
    if (isSmallBannerShowing && !isCP_SM_Showing && SmallBanner) SmallBanner->hide();
    if (isMRecShowing && !isCP_MRec_Showing && MediumBanner) MediumBanner->hide();
}

void AdmobAdsManager::Close_CP_Interstitial(engine::ObjectRef Panel) {
    Panel->setActive(false);
    world().setTimeScale(1);
    // Tested before the flags are restored below. If a placeholder was up when the panel opened,
    // the flag is false here, so the banner is not rebuilt and the rotation does not advance; the
    // restored flag then lets a later load replace the placeholder.
    if (isSmallBannerShowing) ShowSmallBanner();
    if (isCP_MRec_Showing) isMRecShowing = true;
    if (isCP_SM_Showing) isSmallBannerShowing = true;
    // The real rectangle was hidden without losing its flag, so showing the view again is enough.
    // With a placeholder standing in, this step is skipped.
    if (isMRecShowing && !isCP_MRec_Showing && MediumBanner) {
        MediumBanner->show();
        MediumBanner->setPosition(sdk::BannerAnchor::BottomLeft);
    }
}
