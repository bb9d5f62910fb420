#pragma once
// The mediation ad manager as reward buttons see it: its class-wide instance and its rewarded request.
#include "ads/mediation_handler.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"

class MaxAdsManager : public engine::Component {
public:
    static engine::Handle<MaxAdsManager> Instance;
    // Rewarded request: `obj` is the caller's reward operation, called once when the reward is earned.
    virtual void Btn_LS_Rew(RewardUserDelegate obj) = 0;
};
