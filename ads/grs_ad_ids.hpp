#pragma once
// Routing switches for whole ad kinds. Nothing in the game changes them; they stay as a single place
// to turn a kind off for a build.
struct GRS_AdIDs {
    static inline bool IfUseSmallBanner = true;
    static inline bool IfUseMRec = true;
    static inline bool IfUseInetstitial = true;
    static inline bool IfUseInterinsidegameplay = true;
    // In-game cross-promotion panels stand in for banners and interstitials that did not load.
    static inline bool UseCrossPermotion = false;
};
