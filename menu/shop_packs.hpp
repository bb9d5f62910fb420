#pragma once
// The coin shop's eight daily packs, in index order. Pack i takes i videos (packs 0 and 1 take one),
// and each can be claimed once a day.
#include <array>
#include <optional>
#include <string_view>

struct ShopPack {
    std::string_view value;  // what the pack's button passes
    int coins;
    int videos;
    std::string_view wonMessage;
    std::string_view remainingTail;  // after "you have remaining " and the count (packs 2 to 7)
};

inline constexpr std::array<ShopPack, 8> kShopPacks{{
    {"coins500", 500, 1, "you have won 500 coins", ""},
    {"coins1500", 1500, 1, "you have won 1500 coins", ""},
    {"coins2500", 2500, 2, "you have won 2500 coins", " watch vdieo to win 2500 coins"},
    {"coins4500", 4500, 3, "you have won 4500 coins", " watch vdieo to win 4500 coins"},
    {"coins6500", 6500, 4, "you have won 6500 coins", " watch vdieo to win 6500 coins"},
    {"coins7500", 7500, 5, "you have won 7500 coins", " watch vdieo to win 7500 coins"},
    {"coins10k", 10000, 6, "you have won 10k coins", " watch vdieo to win 10k coins"},
    {"coins15k", 15000, 7, "you have won 15k coins", " watch vdieo to win 15k coins"},
}};

// The index of the pack a button value names.
inline std::optional<int> shopPackIndex(std::string_view value) {
    for (std::size_t i = 0; i < kShopPacks.size(); ++i)
        if (kShopPacks[i].value == value) return static_cast<int>(i);
    return std::nullopt;
}
