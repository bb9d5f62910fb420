#pragma once
// How a simulated ad network answers: whether a load fills, how long it takes, whether a show fails,
// and what the simulated user does with an ad on screen. Tests, scenarios and the window's player
// set these; every stand-in network reads them when a request is made.
#include <optional>
#include <string>
#include <string_view>

namespace engine::sdk {

// What a load request gets back: an ad, a "no fill" error, or (a fault of the network) neither.
enum class Fill { Ad, NoFill, Empty };

// The simulated user: watches the ad to its end, or presses its close control early. A real player
// can press the close control of any ad on screen as well.
enum class UserAction { Watch, Close };

struct AdBehaviour {
    Fill fill = Fill::Ad;
    double latency = 0.5;    // seconds from a request to its answer
    bool showFails = false;  // a show request reports "failed to open" instead of opening
    UserAction user = UserAction::Watch;
    double closeAfter = 1;        // seconds into the ad at which a closing user presses close
    double length = 5;            // seconds the ad plays before it ends by itself
    long long paidMicros = 1500;  // the value each impression earns, in millionths of the currency
    std::string currency = "USD";
    double rewardAmount = 1;  // what a rewarded ad watched to its end earns
    std::string rewardType = "Reward";
    double refresh = 0;  // banners: seconds between the network's own reloads of a loaded view; 0: none

    // Sets one behaviour from text, as scenarios write it:
    //   fill=yes|no|empty   latency=2s   show=ok|fail   user=watch|close   close=1.5s   length=5s
    //   paid=MICROS   currency=CODE   reward=AMOUNT   rewardtype=NAME   refresh=30s
    // Seconds are written with or without the trailing "s". A bad key or value changes nothing,
    // returns false and says what was wrong in `error`.
    bool set(std::string_view key, std::string_view value, std::string& error);
};

// Seconds written as "2", "2s" or "0.5s": finite and not negative; nothing otherwise.
std::optional<double> parseSeconds(std::string_view text);

}  // namespace engine::sdk
