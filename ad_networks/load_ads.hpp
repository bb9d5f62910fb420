#pragma once
// An ad trigger on a scene object: when the object is enabled it loads and shows a top banner, a
// medium rectangle or an interstitial after fixed delays of game time (timed calls), and hides the
// medium rectangle again when the object is disabled. Designers pick what it does with its flags.
// Nothing happens while the primary ad manager does not exist.
#include "engine/runtime/component.hpp"

class LoadAds : public engine::Component {
public:
    bool BannerShowCall = false;      // load and show the top banner
    bool BigBannerShowCall = false;   // load and show the medium rectangle; hide it when disabled
    bool InterstitalShow = false;     // show an interstitial
    bool isLoadInter = false;         // ask for an interstitial load
    bool HideBigBannerStart = false;  // hide the medium rectangle when enabled

    void onEnabled() override;
    void onDisabled() override;

    void ADs_StartBanner();
    void ADs_StartBigBanner();
    void ADs_InterstitialShow();
    void loadbann();
    void Bigloadbann();
    void load_int();
    void show_int();
    void HideBigBanner();
    void bann();
    void Bigbann();
};

void registerLoadAdsTypes();
