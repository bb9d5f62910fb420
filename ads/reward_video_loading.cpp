/*
 * Gives the rewarded-video panel's shared handle and flag their single definitions.
 */
#include "ads/reward_video_loading.hpp"

engine::Handle<Reward_Video_Loading> Reward_Video_Loading::ins;
std::atomic<bool> Reward_Video_Loading::ShowMRECAfterVideo{false};
