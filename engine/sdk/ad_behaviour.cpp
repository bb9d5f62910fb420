/*
 * Turns textual key=value settings into the fields that describe how a simulated ad behaves, such
 * as whether it fills, how long it takes and what it pays. AdBehaviour::set picks the branch for
 * the key, parses the whole value and stores it only once it has passed its checks. A refused
 * setting therefore leaves the fields as they were and puts a message in error, while success
 * leaves error untouched. Calls are independent, so keys may come in any order and a repeated key
 * overwrites its earlier value.
 */
#include "engine/sdk/ad_behaviour.hpp"

#include <charconv>
#include <cmath>

namespace engine::sdk {

std::optional<double> parseSeconds(std::string_view text) {
    // At most one suffix goes: "2s" and "2" both give 2.0, but "2ms" becomes "2m" and is refused
    // below because parsing stops at the m.
    if (text.ends_with('s')) text.remove_suffix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars accepts a numeric prefix, so end must reach the end of the text. It also reads
    // "inf" and "nan", hence the finite check.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0)
        return std::nullopt;
    return value;
}

bool AdBehaviour::set(std::string_view key, std::string_view value, std::string& error) {
    const std::string shown = std::string(key) + "=" + std::string(value);
    const auto seconds = [&](double& into) {
        const auto parsed = parseSeconds(value);
        if (!parsed) error = shown + ": expected seconds such as 2s or 0.5s";
        if (parsed) into = *parsed;
        return parsed.has_value();
    };
    if (key == "fill") {
        if (value == "yes") return fill = Fill::Ad, true;
        if (value == "no") return fill = Fill::NoFill, true;
        if (value == "empty") return fill = Fill::Empty, true;
        error = shown + ": expected fill=yes, fill=no or fill=empty";
        return false;
    }
    if (key == "show") {
        // The comma operator stores the comparison's result in showFails, then returns true even
        // for "fail", since the setting itself was valid.
        if (value == "ok" || value == "fail") return showFails = value == "fail", true;
        error = shown + ": expected show=ok or show=fail";
        return false;
    }
    if (key == "user") {
        if (value == "watch") return user = UserAction::Watch, true;
        if (value == "close") return user = UserAction::Close, true;
        error = shown + ": expected user=watch or user=close";
        return false;
    }
    if (key == "latency") return seconds(latency);
    if (key == "close") return seconds(closeAfter);
    if (key == "length") return seconds(length);
    if (key == "refresh") return seconds(refresh);
    if (key == "paid") {
        long long micros = 0;
        // Integer parsing stops at a decimal point, so "0.0015" is refused; a number too large for
        // long long is reported through ec.
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), micros);
        if (value.empty() || ec != std::errc() || end != value.data() + value.size() || micros < 0) {
            error = shown + ": expected a whole number of millionths, such as paid=1500";
            return false;
        }
        paidMicros = micros;
        return true;
    }
    if (key == "reward") {
        double amount = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), amount);
        if (value.empty() || ec != std::errc() || end != value.data() + value.size() || !std::isfinite(amount) ||
            amount < 0) {
            error = shown + ": expected an amount that is not negative, such as reward=10";
            return false;
        }
        rewardAmount = amount;
        return true;
    }
    if (key == "rewardtype") {
        if (value.empty()) {
            error = shown + ": expected a reward type";
            return false;
        }
        rewardType = std::string(value);
        return true;
    }
    if (key == "currency") {
        if (value.empty()) {
            error = shown + ": expected a currency code";
            return false;
        }
        currency = std::string(value);
        return true;
    }
    // Keep this list in step with the branches above when adding a key.
    error = "unknown ad setting \"" + std::string(key) +
            "\" (expected fill, latency, show, user, close, length, paid, currency, reward, rewardtype or refresh)";
    return false;
}

}  // namespace engine::sdk
