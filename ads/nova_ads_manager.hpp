#pragma once
// The third ad network's manager as the primary and mediation managers see it: every second
// interstitial and rewarded request goes to it while the time-zone switch says so.
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"

class Nova_Ads_Manager : public engine::Component {
public:
    static engine::Handle<Nova_Ads_Manager> Instance;
    virtual void Btn_Int_Show() = 0;
    virtual void Btn_Rew_Show() = 0;
};
