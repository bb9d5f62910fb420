#pragma once
// App-open ads in three price tiers: three units ranked high, medium and low, loaded staggered, and a
// show request that shows the highest tier loaded (and loads the ones that are not). Each tier writes
// one status line. It sits on the ad managers' surviving object; the first-loading screen calls it
// directly, the main menu through the primary manager's Btn_App_Load / Btn_App_Show.
//
// The network's load completions arrive on its thread; they are handed to the main thread, where
// the tier flags and the status texts change.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/sdk/lifeline.hpp"
#include "engine/sdk/primary_ads.hpp"

namespace engine {
class Text;
}

class AppOpenManager : public engine::Component {
public:
    // ---- Fields --------------------------------------------------------------------------------
    bool Test_Ads = false;  // every tier uses ADMOB_AppOpen_ID_Test
    bool Skip_Appopen = false;
    bool Appopen_Allow = false;                 // not read
    std::string ADMOB_APP_ID;                   // not read
    std::vector<std::string> ADMOB_AppOpen_ID;  // units of the high, medium and low tiers (three entries)
    std::string ADMOB_AppOpen_ID_Test;
    bool AppOpen_Active = false;  // a load batch started; not read
    float AppOpen_Load = 0;       // seconds from enabling to the first load batch
    bool ForeGroundedAD = false;  // not read: the class-wide flag of the primary manager is used
    engine::Handle<engine::Text> AppOpenHighText, AppOpenMedText, AppOpenLowText;
    std::shared_ptr<engine::sdk::AppOpenAd> HighAppOpen, MedAppOpen, LowAppOpen;  // each tier's ad, or none
    bool isloadHighAppOpen = false, isloadMedAppOpen = false, isloadLowAppOpen = false;
    int TestAppOpenHighCounter = 0, TestAppOpenMedCounter = 0, TestAppOpenLowCounter = 0;

    static engine::Handle<AppOpenManager> Instance;

    // ---- Events --------------------------------------------------------------------------------
    void onCreated() override;
    // The test units when asked for; the first load batch after AppOpen_Load seconds.
    void onEnabled() override;
    // Return to the foreground outside the first two scenes.
    void onAppPause(bool paused) override;
    void onDestroyed() override;

    // ---- Operations ----------------------------------------------------------------------------
    void Btn_App_Load();
    void Btn_App_Show();
    void LoadAllAppOpen();
    void HighAppOpenLoadAd();
    void MedAppOpenLoadAd();
    void LowAppOpenLoadAd();
    void PrioritySettingAppOpen();
    // Shows the tier (0 high, 1 medium, 2 low) when loaded; otherwise starts its load. True when shown.
    bool SwitchAppOpen(int Priority);
    void EventHighAppOpen();
    void EventMedAppOpen();
    void EventLowAppOpen();
    bool isHighAppOpenLoad();
    bool isMedAppOpenLoad();
    bool isLowAppOpenLoad();

private:
    struct Tier;
    static const Tier& tier(int priority);
    void loadTier(int priority);
    void tierLoaded(int priority, bool secondLoad, std::shared_ptr<engine::sdk::AppOpenAd> loaded,
                    const std::optional<engine::sdk::AdError>& error);
    void tierClosed(int priority);
    void writeStatus(const Tier& t, const char* line);

    engine::sdk::Lifeline lifeline_;
};

void registerAppOpenManagerTypes();
