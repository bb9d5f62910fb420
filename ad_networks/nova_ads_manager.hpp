#pragma once
// The third ad network's manager: loads one interstitial unit and one rewarded unit at start, shows
// a unit when the primary or the mediation manager hands it every second request, and loads that
// unit again one second after each show. It grants nothing itself: its callers grant the reward
// when they ask it to show a rewarded video.
//
// It is the network's start-up, load and show listener. The network calls it on its own thread;
// each callback only writes a log line, which is handed to the main thread.
#include <atomic>
#include <string>

#include "ads/nova_ads_manager.hpp"
#include "engine/sdk/lifeline.hpp"
#include "engine/sdk/third_ads.hpp"

namespace ad_networks {

class Nova_Ads_Manager final : public ::Nova_Ads_Manager,
                               public engine::sdk::ThirdInitializationListener,
                               public engine::sdk::ThirdLoadListener,
                               public engine::sdk::ThirdShowListener {
public:
    // ---- Fields (game id and unit names are the scene's configuration) ---------------------------
    bool Skip_Ads = false;  // show requests are ignored
    bool Test = false;      // test mode of the network's start-up
    std::string Game;       // the game id in use, from Android
    std::string Android, IOS;
    std::string andIID, iosIID, intID;              // interstitial units; intID is the one in use
    std::string andRID, iosRID, rewID;              // rewarded units; rewID is the one in use
    std::atomic<bool> rad{false};                   // a rewarded load or show was issued
    bool Test_Ads = false, ForeGroundedAD = false;  // not read

    // ---- Events ----------------------------------------------------------------------------------
    void onCreated() override;
    void onEnabled() override;
    void onDestroyed() override;

    // ---- Operations ------------------------------------------------------------------------------
    void Btn_Int_Show() override;
    void Btn_Rew_Show() override;
    void InitializeAds();
    void LoadInt();
    void LoadRew();
    void ShowInt();
    void ShowRew();
    void Btn_Int_Load();
    void Btn_Rew_Load();
    void Int_ID();
    void Rew_ID();
    void Btn_On();
    void Btn_Off();

    // ---- Listener callbacks (the network's thread) -----------------------------------------------
    void OnInitializationComplete() override;
    void OnInitializationFailed(engine::sdk::ThirdInitializationError error, const std::string& message) override;
    void OnAdLoaded(const std::string& unit) override;
    void OnAdFailedToLoad(const std::string& unit, engine::sdk::ThirdLoadError error,
                          const std::string& message) override;
    void OnShowFailure(const std::string& unit, engine::sdk::ThirdShowError error, const std::string& message) override;
    void OnShowStart(const std::string& unit) override;
    void OnShowClick(const std::string& unit) override;
    void OnShowComplete(const std::string& unit, engine::sdk::ThirdShowCompletionState state) override;

private:
    engine::sdk::ThirdAds& network() const;
    // A log line written on the main thread, while this manager still exists.
    void say(std::string line);
};

}  // namespace ad_networks

void registerNovaAdsManagerTypes();
