#pragma once
// Every key of the preference store. Keys are built by plain concatenation: a decimal index without
// leading zeros, or a car's CarName. Absent int keys read 0; the mode-unlock strings read "false".
#include <string>
#include <string_view>

namespace PrefKeys {

inline constexpr std::string_view TotalCoins = "TotalCoins";
inline constexpr std::string_view TotalLevelUnlock = "TotalLevelUnlock";
inline constexpr std::string_view TotalModeUnlock = "TotalModeUnlock";
inline constexpr std::string_view PravicyPolicy = "PravicyPolicy";
inline constexpr std::string_view Music0 = "Music0";
inline constexpr std::string_view carsound = "carsound";
inline constexpr std::string_view TodayDate = "TodayDate";
inline constexpr std::string_view ShopPackOneTime = "ShopPackOneTime";  // + pack index 0..7
inline constexpr std::string_view ShopVideoCounts[] = {"coins500check",  "coins1500check", "coins2500check",
                                                       "coins4500check", "coins6500check", "coins7500check",
                                                       "coins10kcheck",  "coins15kcheck"};
inline constexpr std::string_view oneTimeModeset = "oneTimeModeset";
inline constexpr std::string_view unlockModeCHeck = "unlockModeCHeck";  // + mode index 0..2, "true"/"false"
inline constexpr std::string_view UnlockModeTwocheckcount = "UnlockModeTwocheckcount";
inline constexpr std::string_view UnlockModeThreecheckcount = "UnlockModeThreecheckcount";
inline constexpr std::string_view LoadReward = "LoadReward";
inline constexpr std::string_view OneTime = "OneTime";                    // + car name
inline constexpr std::string_view UnlockColor = "UnlockColor";            // + paint index + car name
inline constexpr std::string_view UnlockRim = "UnlockRim";                // + rim index + car name
inline constexpr std::string_view SelectColorIndex = "SelectColorIndex";  // + car name
inline constexpr std::string_view SelectedRimIndex = "SelectedRimIndex";  // + car name
inline constexpr std::string_view Star = "Star";
inline constexpr std::string_view SwipIndi = "SwipIndi";
inline constexpr std::string_view GDPRConsentAd = "GDPRConsentAd";
// Read by the game but written by nothing, so they always read their default.
inline constexpr std::string_view PrivecyPolicyShow = "PrivecyPolicyShow";
inline constexpr std::string_view CurrentLevelSelection0 = "0CurrentLevelSelection";
inline constexpr std::string_view Showing2XRewarded = "Showing2XRewarded";

inline std::string indexed(std::string_view prefix, int index) { return std::string(prefix) + std::to_string(index); }
inline std::string named(std::string_view prefix, std::string_view carName) {
    return std::string(prefix) + std::string(carName);
}
inline std::string indexedNamed(std::string_view prefix, int index, std::string_view carName) {
    return indexed(prefix, index) + std::string(carName);
}

}  // namespace PrefKeys
