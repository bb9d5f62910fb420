#pragma once
// The rewarded-video loading panel: while its bar fills, a rewarded video is fetched; when the bar
// is full the video is shown (or a message says why not) and the panel switches itself off. The bar
// fills in `Loading_Time` seconds of real time; the primary manager shortens that to half a second
// when a video arrives (its RewardVideoLoadedEvent).
#include <string>

#include "ads/reward_video_loading.hpp"
#include "engine/media/ui.hpp"
#include "engine/runtime/handle.hpp"

namespace ad_networks {

class Reward_Video_Loading final : public ::Reward_Video_Loading {
public:
    // ---- Fields (Loading_Time and MessagePanel come with the panel's base) -----------------------
    bool check = false;    // the panel has finished its run
    int rewardnumber = 0;  // 0: the health message, other values: the coins message
    engine::Handle<engine::Image> Bar;
    engine::Handle<engine::Text> Notification;

    // ---- Events ----------------------------------------------------------------------------------
    void onEnabled() override;
    void onUpdate() override;

    // ---- Operations ------------------------------------------------------------------------------
    void load_rew();
    void show_rew();
    // The reward operation handed to the managers: the notice and the message; grants nothing itself.
    void Chk_Coins();

private:
    void tell(const std::string& text);
};

}  // namespace ad_networks

void registerRewardVideoLoadingTypes();
