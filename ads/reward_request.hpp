#pragma once
// The reward request pattern shared by every reward button: a load step, a wait of the returned
// number of seconds, then a show step that hands the button's own reward operation to the manager that
// serves rewarded videos. The reward runs only when earned; without a manager nothing is granted.
#include "ads/mediation_handler.hpp"

namespace RewardRequest {

// Load step: with the primary network, asks it for a rewarded video and returns 6 s; with the mediation
// network (`Ads_Googel_Max`) returns 0.1 s. Without a primary manager nothing is asked and 6 s is returned.
float Load();

// Show step: `Ads_Googel_Max` set -> MaxAdsManager::Btn_LS_Rew, otherwise the primary manager's
// ShowRewardedVideo. A missing manager grants nothing.
void Show(RewardUserDelegate reward);

// The primary manager exists and its analytics switch is on.
bool AnalyticsOn();

}  // namespace RewardRequest
