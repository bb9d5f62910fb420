#pragma once
// Remote-configurable ad constants kept with their shipped values. No code reads or changes them.
#include <string_view>

struct Constantss {
    static constexpr std::string_view adsRemoteConfigStatus = "1";
    static constexpr bool isGamePaused = false;
    static constexpr bool isAdPlaying = false;
    static constexpr bool showInterstitial = true;
};
