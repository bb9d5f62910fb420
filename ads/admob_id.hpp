#pragma once
// One set of ad-unit ids of the primary network with the per-format switches that go with it. The
// manager keeps three sets (live, other platform, test) and uses one of them, chosen at creation.
// All values are scene configuration.
#include <string>

struct AdmobId {
    std::string ADMOB_APP_ID;  // the network takes the app id from the build; the manager does not read it
    bool Top_Allow = false;    // not read
    std::string ADMOB_BANNER_AD_ID_Top;
    bool MedBan_Allow = false;  // not read
    std::string ADMOB_MEDIUMBANNER_AD_ID;
    bool Small_CR_Allow = false;  // the small bottom-right banner
    std::string ADMOB_BANNER_AD_ID_Small_CR;
    bool Bottom_Allow = false;  // the adaptive bottom banner
    std::string ADMOB_BANNER_AD_ID_Bottom;
    // true: the manager's own app-open unit; false: the three tiers of AppOpenManager.
    bool Appopen_Allow = false;
    bool Appopen_Allow_1_Id = false;  // which scheme the first load batch found; not read
    bool Appopen_Allow_3_Id = false;
    std::string ADMOB_APP_OPEN_AD_ID;
    bool Int_Allow = false;
    std::string ADMOB_INTERTITIAL_AD_ID;
    bool Rew_Allow = false;
    std::string ADMOB_REWARDED_AD_ID;
};

void registerAdmobIdTypes();
