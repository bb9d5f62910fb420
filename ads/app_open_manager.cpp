/*
 * Runs the three tiers through one set of functions: a table of member pointers lets loading,
 * showing and closing work on whichever tier an index names. Timed batches start the loads, and a
 * show pass walks the tiers from the highest down. SDK answers hop from the network's thread to
 * the main one before they touch a flag, a text or an ad pointer. A tier's loaded flag decides
 * whether it may show, while its ad pointer tells a first load from a reload. Closing a shown ad
 * clears the flag and loads that tier again.
 */
#include "ads/app_open_manager.hpp"

#include <array>
#include <string>

#include "ads/admob_ads_manager.hpp"
#include "engine/media/ui.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"

namespace sdk = engine::sdk;

// What sets the three tiers apart: their fields and their lines.
struct AppOpenManager::Tier {
    // Pointers to members rather than to data, so one static table serves any instance; they are
    // applied with this->*.
    std::shared_ptr<sdk::AppOpenAd> AppOpenManager::*ad;
    bool AppOpenManager::*loaded;
    int AppOpenManager::*counter;
    engine::Handle<engine::Text> AppOpenManager::*text;
    const char* alreadyLoaded;
    const char* failedFirst;
    const char* failedSecond;
    const char* loadedText;
    const char* shownText;
    const char* errorFirst;
    const char* errorSecond;
    const char* loadedLine;
    const char* notShown;
    const char* shown;
    const char* closed;
    bool shownCounterCounts;  // the low tier's counter reads 1 once shown
};

const AppOpenManager::Tier& AppOpenManager::tier(int priority) {
    // Row order is the priority: 0 high, 1 medium, 2 low. The same index picks the unit in
    // ADMOB_AppOpen_ID, so both orders must agree. The table is built once, on the first call.
    static const std::array<Tier, 3> tiers{{
        {&AppOpenManager::HighAppOpen, &AppOpenManager::isloadHighAppOpen, &AppOpenManager::TestAppOpenHighCounter,
         &AppOpenManager::AppOpenHighText, "Load already High AppOpen ", "Load Fail High AppOpen ",
         "Load fail High AppOpen ", "Loaded High AppOpen ", "Show High AppOpen ",
         "App Open Failed to load H 1 Ad: ", "App Open Failed to load H 2 Ad: ", "App Open Ad loaded successfully. H",
         "App Open Switch H N", "App Open Switch H Y", "App Open Event H", true},
        {&AppOpenManager::MedAppOpen, &AppOpenManager::isloadMedAppOpen, &AppOpenManager::TestAppOpenMedCounter,
         &AppOpenManager::AppOpenMedText, "Load Already Med AppOpen ", "Load fail Med AppOpen ",
         "Load fail Med AppOpen ", "Loaded Med AppOpen ", "Show Med AppOpen ",
         "App Open Failed to load M 1 Ad: ", "Failed to load M 2 Ad: ", "App Open Ad loaded successfully. M",
         "App Open Switch M N", "App Open Switch M Y", "App Open Event M", true},
        {&AppOpenManager::LowAppOpen, &AppOpenManager::isloadLowAppOpen, &AppOpenManager::TestAppOpenLowCounter,
         &AppOpenManager::AppOpenLowText, "Load already low AppOpen ", "Load fail Low AppOpen ",
         "Load fail Low AppOpen ", "Loaded Low AppOpen ", "Show Low AppOpen ",
         "App Open Failed to load L 1 Ad: ", "App Open Failed to load L 2 Ad: ", "App Open Ad loaded successfully. L",
         "App Open Switch L N", "App Open Switch L Y", "App Open Event L", false},
    }};
    // The index must be 0, 1 or 2. SwitchAppOpen checks its argument before coming here; the load
    // and event operations pass constants.
    return tiers[static_cast<std::size_t>(priority)];
}

engine::Handle<AppOpenManager> AppOpenManager::Instance;

// ---- Events ------------------------------------------------------------------------------------

void AppOpenManager::onCreated() { Instance = this; }

void AppOpenManager::onEnabled() {
    if (Test_Ads) {
        world().log().info("App Open ID Test");
        // Replaces the whole list, whatever its length, with three copies of the test unit, one
        // for each tier index.
        ADMOB_AppOpen_ID.assign(3, ADMOB_AppOpen_ID_Test);
    } else {
        world().log().info("App Open ID Orignal");
    }
    // The call is made by name, so the string has to match the operation registered at the end of
    // this file.
    invoke("LoadAllAppOpen", AppOpen_Load);
}

void AppOpenManager::onAppPause(bool paused) {
    const int scene = world().activeSceneBuildIndex();
    if (paused || scene == 0 || scene == 1) return;
    // Reads and clears the flag in one step. Showing an ad sets it, so the return to the
    // foreground that follows the ad is used up here instead of opening another ad; the return
    // after that one gets through.
    if (AdmobAdsManager::ForeGroundedAD.exchange(false)) return;
    AdmobAdsManager::ForeGroundedAD = true;
    Btn_App_Show();
    world().log().info("App Open Loading On Pause");
    invoke("LoadAllAppOpen", 1);
}

// The load and close callbacks are wrapped by this lifeline, so it ends together with the
// component.
void AppOpenManager::onDestroyed() { lifeline_.end(); }

// ---- Operations --------------------------------------------------------------------------------

void AppOpenManager::Btn_App_Load() { LoadAllAppOpen(); }

void AppOpenManager::Btn_App_Show() {
    if (Skip_Appopen)
        world().log().info("AppOpen_Skip_All 3_ID's");
    else
        PrioritySettingAppOpen();
}

void AppOpenManager::LoadAllAppOpen() {
    if (Skip_Appopen) {
        world().log().info("AppOpen_Skip_All 3_ID's");
        return;
    }
    AppOpen_Active = true;
    world().log().info("App Open Load Yes");
    // The delays count from this call, not from each other. With AppOpen_Load at 2, the requests
    // go out 2, 2.5 and 3.5 seconds after enabling.
    invoke("HighAppOpenLoadAd", 0);
    invoke("MedAppOpenLoadAd", 0.5f);
    invoke("LowAppOpenLoadAd", 1.5f);
}

void AppOpenManager::HighAppOpenLoadAd() { loadTier(0); }
void AppOpenManager::MedAppOpenLoadAd() { loadTier(1); }
void AppOpenManager::LowAppOpenLoadAd() { loadTier(2); }

void AppOpenManager::loadTier(int priority) {
    const Tier& t = tier(priority);
    // A reference to the tier's own pointer, so the reset below empties the member itself.
    std::shared_ptr<sdk::AppOpenAd>& ad = this->*t.ad;
    bool secondLoad = false;
    if (ad) {
        // Protects an ad that is ready or on screen: the flag stays true until the close event, so
        // a batch falling due meanwhile does not destroy it.
        if (this->*t.loaded) {
            writeStatus(t, t.alreadyLoaded);
            return;
        }
        // An ad without the flag has been shown and closed. It is released before its replacement
        // is requested, and the load counts as a second one, which selects other failure lines.
        ++(this->*t.counter);
        ad->destroy();
        ad.reset();
        secondLoad = true;
    } else {
        if (ADMOB_AppOpen_ID.empty()) {
            if (engine::Text* text = (this->*t.text).get()) text->setText("ADMOB_ID.ADMOB_AppOpen_ID 0");
            return;
        }
        // Counts requests, not successes; the early returns above leave it alone.
        ++(this->*t.counter);
    }
    const std::string& unit = engine::at(ADMOB_AppOpen_ID, priority, "ADMOB_AppOpen_ID");
    // The answer arrives on the network's thread; the tier's flag and status text change on the main one.
    world().system<sdk::PrimaryAds>().loadAppOpen(
        unit, sdk::AdRequest{},
        lifeline_.wrap([self = engine::Handle<AppOpenManager>(this), priority, secondLoad,
                        network = &world().system<sdk::PrimaryAds>()](std::shared_ptr<sdk::AppOpenAd> loaded,
                                                                      std::optional<sdk::AdError> error) {
            // Still on the network's thread here, so nothing of the component is touched; the
            // result is only packed up and passed on.
            network->runOnMainThread([self, priority, secondLoad, loaded = std::move(loaded), error] {
                // The handle is resolved on the main thread, at the moment of use, because the
                // component may have gone while the answer was waiting.
                if (AppOpenManager* tiers = self.get()) tiers->tierLoaded(priority, secondLoad, loaded, error);
            });
        }));
}

void AppOpenManager::tierLoaded(int priority, bool secondLoad, std::shared_ptr<sdk::AppOpenAd> loaded,
                                const std::optional<sdk::AdError>& error) {
    const Tier& t = tier(priority);
    // A null ad is what marks failure; the error only adds its message. The tier's pointer stays
    // empty, so the next attempt counts as a first load.
    if (!loaded) {
        this->*t.loaded = false;
        writeStatus(t, secondLoad ? t.failedSecond : t.failedFirst);
        world().log().error(std::string(secondLoad ? t.errorSecond : t.errorFirst) +
                            (error ? error->message : std::string()));
        return;
    }
    this->*t.ad = std::move(loaded);
    this->*t.loaded = true;
    writeStatus(t, t.loadedText);
    if (!secondLoad) world().log().info(t.loadedLine);
}

void AppOpenManager::writeStatus(const Tier& t, const char* line) {
    // The text is optional. With the counter at 2, a loaded high tier reads "Loaded High AppOpen
    // 2".
    if (engine::Text* text = (this->*t.text).get()) text->setText(line + std::to_string(this->*t.counter));
}

void AppOpenManager::PrioritySettingAppOpen() {
    for (int priority = 0; priority < 3; ++priority) {
        // Stops at the first tier shown, and each miss starts that tier's load. With only medium
        // loaded, high begins loading, medium shows and low is not asked.
        if (SwitchAppOpen(priority)) break;
        world().log().info("App Open Show " + std::to_string(priority));
    }
    world().log().info("App Open Loading On After Show");
    // Queued whether or not an ad was shown; tiers still flagged as loaded keep their ad.
    invoke("LoadAllAppOpen", 1);
}

bool AppOpenManager::SwitchAppOpen(int Priority) {
    // Registered as an operation, so the argument can come from outside this class; other values
    // count as not shown.
    if (Priority < 0 || Priority > 2) return false;
    const Tier& t = tier(Priority);
    if (!(this->*t.loaded)) {
        world().log().info(t.notShown);
        loadTier(Priority);
        return false;
    }
    int& counter = this->*t.counter;
    // With the counter at 3, high and medium go to 4, while low goes to 1.
    counter = t.shownCounterCounts ? counter + 1 : 1;
    writeStatus(t, t.shownText);
    AdmobAdsManager::ForeGroundedAD = true;
    const std::shared_ptr<sdk::AppOpenAd>& ad = this->*t.ad;
    // Attached before show() so that the close event finds its handler in place. It takes the same
    // route to the main thread as a load answer.
    ad->onFullScreenContentClosed(lifeline_.wrap(
        [self = engine::Handle<AppOpenManager>(this), Priority, network = &world().system<sdk::PrimaryAds>()] {
            network->runOnMainThread([self, Priority] {
                if (AppOpenManager* tiers = self.get()) tiers->tierClosed(Priority);
            });
        }));
    ad->show();
    world().log().info(t.shown);
    return true;
}

void AppOpenManager::EventHighAppOpen() { tierClosed(0); }
void AppOpenManager::EventMedAppOpen() { tierClosed(1); }
void AppOpenManager::EventLowAppOpen() { tierClosed(2); }

void AppOpenManager::tierClosed(int priority) {
    const Tier& t = tier(priority);
    world().log().info(t.closed);
    // Must come before loadTier, which would otherwise take the ad for a ready one and return
    // without reloading.
    this->*t.loaded = false;
    loadTier(priority);
}

bool AppOpenManager::isHighAppOpenLoad() { return isloadHighAppOpen; }
bool AppOpenManager::isMedAppOpenLoad() { return isloadMedAppOpen; }
bool AppOpenManager::isLowAppOpenLoad() { return isloadLowAppOpen; }

void registerAppOpenManagerTypes() {
    using A = AppOpenManager;
    // The timed calls above look operations up by these strings, so renaming one means changing
    // its invoke too. The range call bounds the field just before it, AppOpen_Load.
    engine::registerComponent<A>("AppOpenManager")
        .field("Test_Ads", &A::Test_Ads)
        .field("Skip_Appopen", &A::Skip_Appopen)
        .field("Appopen_Allow", &A::Appopen_Allow)
        .field("ADMOB_APP_ID", &A::ADMOB_APP_ID)
        .field("ADMOB_AppOpen_ID", &A::ADMOB_AppOpen_ID)
        .field("ADMOB_AppOpen_ID_Test", &A::ADMOB_AppOpen_ID_Test)
        .field("AppOpen_Active", &A::AppOpen_Active)
        .field("AppOpen_Load", &A::AppOpen_Load)
        .range(0, 86400)
        .field("ForeGroundedAD", &A::ForeGroundedAD)
        .field("AppOpenHighText", &A::AppOpenHighText)
        .field("AppOpenMedText", &A::AppOpenMedText)
        .field("AppOpenLowText", &A::AppOpenLowText)
        .field("isloadHighAppOpen", &A::isloadHighAppOpen)
        .field("isloadMedAppOpen", &A::isloadMedAppOpen)
        .field("isloadLowAppOpen", &A::isloadLowAppOpen)
        .field("TestAppOpenHighCounter", &A::TestAppOpenHighCounter)
        .field("TestAppOpenMedCounter", &A::TestAppOpenMedCounter)
        .field("TestAppOpenLowCounter", &A::TestAppOpenLowCounter)
        .op("Btn_App_Load", &A::Btn_App_Load)
        .op("Btn_App_Show", &A::Btn_App_Show)
        .op("LoadAllAppOpen", &A::LoadAllAppOpen)
        .op("HighAppOpenLoadAd", &A::HighAppOpenLoadAd)
        .op("MedAppOpenLoadAd", &A::MedAppOpenLoadAd)
        .op("LowAppOpenLoadAd", &A::LowAppOpenLoadAd)
        .op("PrioritySettingAppOpen", &A::PrioritySettingAppOpen)
        .op("SwitchAppOpen", &A::SwitchAppOpen)
        .op("EventHighAppOpen", &A::EventHighAppOpen)
        .op("EventMedAppOpen", &A::EventMedAppOpen)
        .op("EventLowAppOpen", &A::EventLowAppOpen)
        .op("isHighAppOpenLoad", &A::isHighAppOpenLoad)
        .op("isMedAppOpenLoad", &A::isMedAppOpenLoad)
        .op("isLowAppOpenLoad", &A::isLowAppOpenLoad);
}
