#pragma once
// The ad-manager interface every ad placement talks to. The primary manager implements it; scene
// components that hold a MediationHandler find that manager.
#include <atomic>
#include <functional>

#include "gameplay/reward_request.hpp"

enum class AdLoadingStatus { NotLoaded = 0, Loading = 1, Loaded = 2, NoInventory = 3 };

// Banner anchor positions of the primary network.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

class MediationHandler : public RewardRequest::Provider {
public:
    virtual bool IsRewardedAdReady() = 0;
    virtual bool IsMediumBannerReady() = 0;
    virtual bool IsSmallBannerReady() = 0;
    virtual bool IsInterstitialAdReady() = 0;
    virtual void LoadSmallBanner() = 0;
    virtual void LoadMediumBanner() = 0;
    virtual void LoadInterstitial() = 0;
    virtual void LoadRewardedVideo() = 0;
    virtual void LoadAppOpenAd() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void ShowSmallBanner(AdPosition pos) = 0;
    virtual void ShowMediumBanner(AdPosition pos) = 0;
    virtual void HideSmallBannerEvent() = 0;
    virtual void HideMediumBannerEvent() = 0;
    virtual void ShowRewardedVideo(RewardUserDelegate _delegate) = 0;
    virtual void ShowAppOpenAd() = 0;
    virtual void SHowBannerAfterAppOpenAd() = 0;
    virtual void showLoading() = 0;

    void ShowSbanner(AdPosition pos) { ShowSmallBanner(pos); }
    void ShowMbanner(AdPosition pos) { ShowMediumBanner(pos); }
    void hideSmallBanner() { HideSmallBannerEvent(); }
    void hideMediumBanner() { HideMediumBannerEvent(); }

    // Load status per format, shared by all code; SDK callbacks write them from their own thread.
    static std::atomic<AdLoadingStatus> iAdStatus, smallBannerStatus, smallAdaptiveBannerStatus, smallSmartBannerStatus,
        mediumBannerStatus, vAdStatus, rAdStatus, riAdStatus, aoAdStatus;
};
