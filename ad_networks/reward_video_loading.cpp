/*
 * Runs a waiting panel that ends in a rewarded video or in a message. Enabling resets the bar and
 * picks its fill time from the ad state and the connection. Each update then advances the bar, and
 * the update that completes it makes the one decision of the run. A show request goes to either
 * the primary or the mediation manager, carrying a callback that leads back to Chk_Coins. The
 * check flag closes the run until the panel is enabled again.
 */
#include "ad_networks/reward_video_loading.hpp"

#include "ad_networks/max_ads_manager.hpp"
#include "ads/admob_ads_manager.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"

namespace ad_networks {

namespace {
const char* const kCoinsAdded = "CONGRATULATIONS YOUR REWARDED COINS HAS BEEN ADDED \n ";
const char* const kNoInternet = "INTERNET CONNECTION FAILED \n PLEASE CHECK YOUR INTERNET CONNECTION";
const char* const kNotAvailable = "Reward Video Not AVAILABLE  \n PLEASE TRY AGAIN ";
}  // namespace

void Reward_Video_Loading::tell(const std::string& text) {
    if (engine::Text* notification = Notification.get()) notification->setText(text);
}

void Reward_Video_Loading::onEnabled() {
    ins = this;
    check = false;
    Loading_Time = 8;
    if (engine::Image* bar = Bar.get()) bar->setFillAmount(0);
    world().setTimeScale(1);
    AdmobAdsManager* ads = AdmobAdsManager::Instance.get();
    // With no manager the 8 seconds set above stand; onUpdate still fills the bar and, if there is
    // still none, ends in a message.
    if (!ads) return;
    std::string text;
    if (ads->IsRewardedAdReady()) {
        text = kCoinsAdded;
    } else if (world().device().reachability() != engine::Reachability::NotReachable) {
        load_rew();
        // Under mediation load_rew has requested nothing, so the bar runs for just 0.1 s; a
        // primary load gets 8 s.
        Loading_Time = ads->Ads_Googel_Max ? 0.1f : 8.0f;
        return;
    } else {
        text = kNoInternet;
    }
    Loading_Time = 0.5f;
    tell(text);
}

void Reward_Video_Loading::onUpdate() {
    if (check) return;
    engine::Image& bar = Bar.required();
    // Adds this frame's share: 0.02 s adds 0.0025 at a Loading_Time of 8, but 0.04 at 0.5. The
    // divisor is read anew each frame, so shortening it midway speeds up the rest without
    // restarting the bar.
    if (bar.fillAmount() < 1) bar.setFillAmount(bar.fillAmount() + world().time().realDeltaTime / Loading_Time);
    if (bar.fillAmount() < 1) return;
    AdmobAdsManager* ads = AdmobAdsManager::Instance.get();
    if (ads && ads->IsRewardedAdReady()) {
        show_rew();
        object().setActive(false);
        check = true;
        return;
    }
    tell(ads ? kNotAvailable : kNoInternet);
    if (engine::SceneObject* panel = MessagePanel.get()) panel->setActive(true);
    object().setActive(false);
    check = true;
}

void Reward_Video_Loading::load_rew() {
    AdmobAdsManager* ads = AdmobAdsManager::Instance.get();
    if (ads && !ads->Ads_Googel_Max) ads->LoadRewardedVideo();
}

void Reward_Video_Loading::show_rew() {
    AdmobAdsManager* ads = AdmobAdsManager::Instance.get();
    if (!ads) return;
    // The reward may come after the panel is gone: it then does nothing.
    RewardUserDelegate reward = [self = engine::Handle<Reward_Video_Loading>(this)] {
        if (Reward_Video_Loading* panel = self.get()) panel->Chk_Coins();
    };
    if (!ads->Ads_Googel_Max) {
        ads->ShowRewardedVideo(std::move(reward));
        return;
    }
    // With no mediation manager the callback is dropped uncalled, and onUpdate closes the panel
    // all the same.
    if (::MaxAdsManager* mediation = ::MaxAdsManager::Instance.get()) mediation->Btn_LS_Rew(std::move(reward));
}

void Reward_Video_Loading::Chk_Coins() {
    if (AdmobAdsManager* ads = AdmobAdsManager::Instance.get())
        ads->Btn_Reward_Done("You Have Got Successfully Coins.");
    world().log().info("Reward is given");
    tell("CONGRATULATIONS YOUR REWARDED COINS HAS BEEN ADDED ");
    if (engine::SceneObject* panel = MessagePanel.get()) panel->setActive(true);
    // Only 0 goes on to replace the coins text just set; a rewardnumber of 3, say, leaves it in
    // place.
    if (rewardnumber != 0) return;
    tell("Health is refilled start your mission");
    if (engine::SceneObject* panel = MessagePanel.get()) panel->setActive(true);
}

}  // namespace ad_networks

void registerRewardVideoLoadingTypes() {
    using ad_networks::Reward_Video_Loading;
    engine::registerComponent<Reward_Video_Loading>("Reward_Video_Loading")
        .field("check", &Reward_Video_Loading::check)
        .field("rewardnumber", &Reward_Video_Loading::rewardnumber)
        .field("Bar", &Reward_Video_Loading::Bar)
        .field("Loading_Time", &Reward_Video_Loading::Loading_Time)
        .field("MessagePanel", &Reward_Video_Loading::MessagePanel)
        .field("Notification", &Reward_Video_Loading::Notification)
        .op("load_rew", &Reward_Video_Loading::load_rew)
        .op("show_rew", &Reward_Video_Loading::show_rew)
        .op("Chk_Coins", &Reward_Video_Loading::Chk_Coins);
}
