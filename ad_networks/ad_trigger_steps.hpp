#pragma once
// The steps both ad triggers (LoadAds, LoadAdsWithCoruteen) share. Each does nothing while the
// primary ad manager does not exist.
namespace ad_triggers {

// The top banner, when not loaded yet.
void loadTopBanner();
// The medium rectangle, when not loaded yet.
void loadMediumBanner();
// An interstitial from the primary network, unless shows go to the mediation manager.
void loadInterstitial();
// An interstitial from the mediation manager when shows go to it, else from the primary manager.
void showInterstitial();

}  // namespace ad_triggers
