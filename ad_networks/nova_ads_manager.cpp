/*
 * Drives the third network's interstitial and rewarded units. Creation picks the game id and unit
 * names, starts the network and requests both ads; after that, a show request raises the primary
 * manager's ForeGroundedAD flag, shows the unit and queues two timed calls, one to lower the flag
 * and one to load the unit again. The network reports back through the listener methods, which
 * post their log output to the main thread.
 */
#include "ad_networks/nova_ads_manager.hpp"

#include <utility>

#include "ads/admob_ads_manager.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"

namespace ad_networks {

using namespace engine::sdk;

engine::sdk::ThirdAds& Nova_Ads_Manager::network() const { return world().system<ThirdAds>(); }

// The text is moved into the queued step, so it no longer depends on the caller. The handle drops
// the line if the manager is destroyed before the queue runs.
void Nova_Ads_Manager::say(std::string line) {
    world().mainThread().post([self = engine::Handle<Nova_Ads_Manager>(this), line = std::move(line)] {
        if (Nova_Ads_Manager* manager = self.get()) manager->world().log().info(line);
    });
}

// ---- Events --------------------------------------------------------------------------------------

void Nova_Ads_Manager::onCreated() {
    ::Nova_Ads_Manager::Instance = this;
    world().keepAcrossLoads(object());
    // Order matters from here on: InitializeAds passes Game to the network, and LoadInt and
    // LoadRew use intID and rewID, so each value is set before the call that reads it.
    Game = Android;
    InitializeAds();
    intID = andIID;
    LoadInt();
    rewID = andRID;
    rad = true;
    LoadRew();
}

void Nova_Ads_Manager::onEnabled() {
    // Requests both units again 5 s after each enabling, on top of the loads made at creation.
    invoke("Btn_Int_Load", 5);
    invoke("Btn_Rew_Load", 5);
}

// The network was given this object as its listener, so it must let go of the pointer before the
// object disappears.
void Nova_Ads_Manager::onDestroyed() { network().removeListener(this); }

// ---- Operations ----------------------------------------------------------------------------------

void Nova_Ads_Manager::InitializeAds() {
    // Does nothing when the network is already running, for example after an earlier manager
    // started it, or when the platform is not supported.
    if (!network().isInitialized() && network().isSupported()) network().initialize(Game, Test, this);
}

void Nova_Ads_Manager::LoadInt() {
    world().log().info("Loading Ad: " + intID);
    network().load(intID, this);
}

void Nova_Ads_Manager::LoadRew() {
    world().log().info("Loading Ad: " + rewID);
    network().load(rewID, this);
}

void Nova_Ads_Manager::Btn_Int_Load() { LoadInt(); }

void Nova_Ads_Manager::Btn_Rew_Load() {
    rad = true;
    LoadRew();
}

void Nova_Ads_Manager::Int_ID() {
    // Returns to the configured unit before loading, in case intID was changed since creation.
    intID = andIID;
    LoadInt();
}

void Nova_Ads_Manager::Rew_ID() {
    rewID = andRID;
    rad = true;
    LoadRew();
}

void Nova_Ads_Manager::Btn_Int_Show() {
    if (Skip_Ads) return;
    // The flag goes up before the show, and ShowInt queues its lowering, so the two must be used
    // in this order.
    Btn_On();
    ShowInt();
}

void Nova_Ads_Manager::Btn_Rew_Show() {
    if (Skip_Ads) return;
    Btn_On();
    rad = true;
    ShowRew();
}

void Nova_Ads_Manager::ShowInt() {
    world().log().info("Showing Ad: " + intID);
    network().show(intID, this);
    // Counted from the show request: the flag drops at 0.369 s and the next load goes out at 1 s,
    // whether or not the show succeeded.
    invoke("Btn_Off", 0.369f);
    invoke("Btn_Int_Load", 1);
}

void Nova_Ads_Manager::ShowRew() {
    world().log().info("Showing Ad: " + rewID);
    network().show(rewID, this);
    // Same timing as ShowInt, but the reload goes through Btn_Rew_Load, which also sets rad.
    invoke("Btn_Off", 0.369f);
    invoke("Btn_Rew_Load", 1);
}

void Nova_Ads_Manager::Btn_On() { AdmobAdsManager::ForeGroundedAD = true; }

void Nova_Ads_Manager::Btn_Off() { AdmobAdsManager::ForeGroundedAD = false; }

// ---- Listener callbacks --------------------------------------------------------------------------

void Nova_Ads_Manager::OnInitializationComplete() { say("Nova Ads initialization complete"); }

void Nova_Ads_Manager::OnInitializationFailed(ThirdInitializationError error, const std::string& message) {
    say("Nova Ads Initialization Failed: " + errorName(error) + " - " + message);
}

void Nova_Ads_Manager::OnAdLoaded(const std::string&) {
    // Names the rewarded unit whichever unit loaded; read on the main thread, where rewID lives.
    world().mainThread().post([self = engine::Handle<Nova_Ads_Manager>(this)] {
        if (Nova_Ads_Manager* manager = self.get()) manager->world().log().info("Loading Ad: " + manager->rewID);
    });
}

void Nova_Ads_Manager::OnAdFailedToLoad(const std::string& unit, ThirdLoadError error, const std::string& message) {
    // The whole message is built here, on the network's thread, so only a finished string crosses
    // to the main thread.
    say("Error loading Ad Unit: " + unit + ": " + errorName(error) + " - " + message);
}

void Nova_Ads_Manager::OnShowFailure(const std::string& unit, ThirdShowError error, const std::string& message) {
    say("Error showing Ad Unit " + unit + ": " + errorName(error) + " - " + message);
}

void Nova_Ads_Manager::OnShowStart(const std::string&) {}

void Nova_Ads_Manager::OnShowClick(const std::string&) {}

void Nova_Ads_Manager::OnShowComplete(const std::string& unit, ThirdShowCompletionState state) {
    // A skipped video stops here. rad is atomic because this test runs on the network's thread
    // while the main thread sets it.
    if (state != ThirdShowCompletionState::Completed || !rad) return;
    // unit is captured by copy, since the reference may not outlive this callback. The comparison
    // waits for the main thread, where rewID is changed; a completed interstitial passes the first
    // test once rad is set, but is dropped here because its name differs.
    world().mainThread().post([self = engine::Handle<Nova_Ads_Manager>(this), unit] {
        Nova_Ads_Manager* manager = self.get();
        if (manager && unit == manager->rewID) manager->world().log().info("Nova Ads Rewarded Ad Completed");
    });
}

}  // namespace ad_networks

void registerNovaAdsManagerTypes() {
    using ad_networks::Nova_Ads_Manager;
    // Btn_Int_Load, Btn_Rew_Load and Btn_Off are also called by string through invoke, so their op
    // names must match those strings.
    engine::registerComponent<Nova_Ads_Manager>("Nova_Ads_Manager")
        .field("Skip_Ads", &Nova_Ads_Manager::Skip_Ads)
        .field("Test", &Nova_Ads_Manager::Test)
        .field("Game", &Nova_Ads_Manager::Game)
        .field("Android", &Nova_Ads_Manager::Android)
        .field("IOS", &Nova_Ads_Manager::IOS)
        .field("andIID", &Nova_Ads_Manager::andIID)
        .field("iosIID", &Nova_Ads_Manager::iosIID)
        .field("intID", &Nova_Ads_Manager::intID)
        .field("andRID", &Nova_Ads_Manager::andRID)
        .field("iosRID", &Nova_Ads_Manager::iosRID)
        .field("rewID", &Nova_Ads_Manager::rewID)
        .field("Test_Ads", &Nova_Ads_Manager::Test_Ads)
        .field("ForeGroundedAD", &Nova_Ads_Manager::ForeGroundedAD)
        .op("Btn_Int_Show", &Nova_Ads_Manager::Btn_Int_Show)
        .op("Btn_Rew_Show", &Nova_Ads_Manager::Btn_Rew_Show)
        .op("InitializeAds", &Nova_Ads_Manager::InitializeAds)
        .op("LoadInt", &Nova_Ads_Manager::LoadInt)
        .op("LoadRew", &Nova_Ads_Manager::LoadRew)
        .op("ShowInt", &Nova_Ads_Manager::ShowInt)
        .op("ShowRew", &Nova_Ads_Manager::ShowRew)
        .op("Btn_Int_Load", &Nova_Ads_Manager::Btn_Int_Load)
        .op("Btn_Rew_Load", &Nova_Ads_Manager::Btn_Rew_Load)
        .op("Int_ID", &Nova_Ads_Manager::Int_ID)
        .op("Rew_ID", &Nova_Ads_Manager::Rew_ID)
        .op("Btn_On", &Nova_Ads_Manager::Btn_On)
        .op("Btn_Off", &Nova_Ads_Manager::Btn_Off);
}
