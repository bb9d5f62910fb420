#pragma once
// The ad trigger whose delays are routines that wait in real time, so a panel shown while the game
// is paused (time scale 0) still shows its ads: the top banner after 1 s, the medium rectangle after
// 1 s, an interstitial after 4.5 s. Its routines stop when its object is deactivated. Nothing happens
// while the primary ad manager does not exist.
#include "engine/runtime/component.hpp"
#include "engine/runtime/routine.hpp"

class LoadAdsWithCoruteen : public engine::Component {
public:
    bool BannerShowCall = false;
    bool BigBannerShowCall = false;
    bool InterstitalShow = false;
    bool isLoadInter = false;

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
    // The routines: wait `delay` seconds of real time, then show.
    void bann(float delay);
    void Bigbann(float delay);
    void ShowInter(float delay);

private:
    engine::Routine after(float delay, void (*step)(LoadAdsWithCoruteen&));
};

void registerLoadAdsWithCoruteenTypes();
