/*
 * Checks and applies the ads and consent lines of a scenario script through the same functions.
 * checkSdkLine passes a null world down, and the values are then only tried, ad and consent
 * settings on throwaway objects; applySdkLine passes the real world, and the same walk over the
 * words changes its ad and consent systems. adsLine settles the network and format, then sends
 * each setting to startSetting or adSetting. The helpers return a message, empty when there is no
 * problem, and a line stops at its first problem.
 */
#include "app/scenario/sdk_settings.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>

#include "engine/runtime/world.hpp"
#include "engine/sdk/consent.hpp"
#include "engine/sdk/mediation_ads.hpp"
#include "engine/sdk/primary_ads.hpp"
#include "engine/sdk/third_ads.hpp"

namespace app {
namespace {

using namespace engine::sdk;

// One KEY=VALUE word split in two. The key is never empty, but the value may be.
struct Setting {
    std::string key;
    std::string value;
};

// The kind of ad a line is about: a format of a network, or its start-up.
struct Target {
    std::string network;
    std::string format;  // "start" for the network's start-up
};

// The formats each network accepts, which adsLine checks before anything else uses them. The code
// further down relies on that check, so a new network or format also needs its branch in
// startSetting, adSetting or primaryFormat.
const std::map<std::string, std::vector<std::string>> kFormats = {
    {"primary", {"interstitial", "rewarded", "appopen", "banner", "start"}},
    {"mediation", {"interstitial", "rewarded", "start"}},
    {"third", {"ads", "start"}}};

// Puts commas between the words and `last` before the final one: interstitial, rewarded and start
// with "or" give "interstitial, rewarded or start". Two words get no comma, and one word stands
// alone.
std::string joined(const std::vector<std::string>& words, const char* last) {
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i)
        out += (i == 0 ? "" : i + 1 == words.size() ? std::string(" ") + last + " " : ", ") + words[i];
    return out;
}

// Splits at the first '=', so a=b=c gives the key a and the value b=c. A word without '=', or with
// nothing before it, gives nullopt.
std::optional<Setting> settingOf(const Token& t) {
    const auto eq = t.text.find('=');
    if (eq == std::string::npos || eq == 0) return std::nullopt;
    return Setting{t.text.substr(0, eq), t.text.substr(eq + 1)};
}

std::optional<AdapterStatusMap> adaptersOf(std::string_view text) {
    AdapterStatusMap adapters;
    // The <= lets the loop see an empty entry at the end, so "A:Ready," and an empty text are
    // refused. With "A:Ready,B:NotReady", 18 characters long, start goes 0, 8, 19 and the loop
    // ends.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        const std::string_view entry = text.substr(start, comma - start);
        const auto colon = entry.find(':');
        // The name ends at the first colon, so it cannot contain one. The state must match
        // exactly, including capitals.
        if (colon == std::string_view::npos || colon == 0) return std::nullopt;
        const std::string_view state = entry.substr(colon + 1);
        if (state != "Ready" && state != "NotReady") return std::nullopt;
        adapters.push_back({std::string(entry.substr(0, colon)),
                            state == "Ready" ? AdapterState::Ready : AdapterState::NotReady, std::string(state)});
        start = comma + 1;
    }
    return adapters;
}

// Checks (world == nullptr) or applies one start-up setting.
std::string startSetting(engine::World* world, const std::string& network, const Setting& s) {
    const std::string shown = s.key + "=" + s.value;
    if (s.key == "latency") {
        // The value is parsed before the world is looked at, so checking and applying refuse the
        // same texts.
        const auto seconds = parseSeconds(s.value);
        if (!seconds) return shown + ": expected seconds such as 2s";
        if (!world) return "";
        // One of these three tests matches, because adsLine has already looked the network up in
        // kFormats.
        if (network == "primary") world->system<PrimaryAds>().setStartupLatency(*seconds);
        if (network == "mediation") world->system<MediationAds>().setStartupLatency(*seconds);
        if (network == "third") world->system<ThirdAds>().setStartupLatency(*seconds);
        return "";
    }
    if (s.key == "adapters" && network == "primary") {
        const auto adapters = adaptersOf(s.value);
        if (!adapters) return shown + ": expected NAME:Ready or NAME:NotReady, separated by commas";
        if (world) world->system<PrimaryAds>().setAdapters(*adapters);
        return "";
    }
    if (s.key == "fail" && network == "third") {
        if (s.value != "yes" && s.value != "no") return shown + ": expected fail=yes or fail=no";
        if (world) world->system<ThirdAds>().setInitializationFails(s.value == "yes");
        return "";
    }
    return "unknown start-up setting \"" + s.key + "\" of the " + network + " network (expected latency" +
           (network == "primary" ? " or adapters"
            : network == "third" ? " or fail"
                                 : "") +
           ")";
}

// Covers the primary formats of kFormats except start, which goes to startSetting instead.
// adSetting dereferences the result without a test, so the two lists must be kept in step.
std::optional<AdFormat> primaryFormat(const std::string& format) {
    if (format == "interstitial") return AdFormat::Interstitial;
    if (format == "rewarded") return AdFormat::Rewarded;
    if (format == "appopen") return AdFormat::AppOpen;
    if (format == "banner") return AdFormat::Banner;
    return std::nullopt;
}

// Checks (world == nullptr) or applies one ad setting of the target.
std::string adSetting(engine::World* world, const Target& target, const std::string& unit, const Setting& s) {
    std::string error;
    if (!world) {
        // A fresh object takes the setting and is thrown away, so each setting is judged alone and
        // nothing carries over to the next. The network plays no part in this check.
        AdBehaviour probe;
        return probe.set(s.key, s.value, error) ? "" : error;
    }
    if (target.network == "primary")
        world->system<PrimaryAds>().configure(*primaryFormat(target.format), unit, s.key, s.value, error);
    else if (target.network == "mediation")
        world->system<MediationAds>().configure(
            target.format == "rewarded" ? MediationFormat::Rewarded : MediationFormat::Interstitial, unit, s.key,
            s.value, error);
    else
        world->system<ThirdAds>().configure(unit, s.key, s.value, error);
    return error;
}

// Reads the network and format, then handles the settings from left to right. When a world is
// given, settings before a problem have already been applied.
std::string adsLine(engine::World* world, const std::vector<Token>& args) {
    const std::string usage = "ads NETWORK FORMAT [unit=ID] SETTING... (see docs/scenarios.md)";
    if (args.size() < 3) return "expected " + usage;
    const auto formats = kFormats.find(args[0].text);
    if (formats == kFormats.end())
        return "unknown ad network \"" + args[0].text + "\" (expected primary, mediation or third)";
    const Target target{args[0].text, args[1].text};
    if (std::find(formats->second.begin(), formats->second.end(), target.format) == formats->second.end())
        return "the " + target.network + " network has no \"" + target.format + "\" (expected " +
               joined(formats->second, "or") + ")";
    std::string unit;
    for (std::size_t i = 2; i < args.size(); ++i) {
        const auto s = settingOf(args[i]);
        if (!s) return "expected KEY=VALUE, not \"" + args[i].text + "\"";
        // unit= names the ad unit for the settings after it on the line, and a later unit=
        // replaces it. For start it is not special and goes to startSetting, which refuses it as
        // unknown.
        if (s->key == "unit" && target.format != "start") {
            if (s->value.empty()) return "unit=: expected the unit's id";
            unit = s->value;
            continue;
        }
        const std::string problem =
            target.format == "start" ? startSetting(world, target.network, *s) : adSetting(world, target, unit, *s);
        if (!problem.empty()) return problem;
    }
    return "";
}

std::string consentLine(engine::World* world, const std::vector<Token>& args) {
    if (args.empty()) return "expected consent SETTING... (see docs/scenarios.md)";
    for (const Token& t : args) {
        const auto s = settingOf(t);
        if (!s) return "expected KEY=VALUE, not \"" + t.text + "\"";
        std::string error;
        ConsentBehaviour probe;
        // With a world the setting goes to its consent system; without one the throwaway object
        // tries it. Both report success as true and fill in `error` otherwise.
        if (!(world ? world->system<UserConsent>().configure(s->key, s->value, error)
                    : probe.set(s->key, s->value, error)))
            return error;
    }
    return "";
}

}  // namespace

// Returns the problem as text, or an empty text if there is none. A verb other than ads is treated
// as consent, so callers must pass one of the two, as parseCommand does.
std::string checkSdkLine(const std::string& verb, const std::vector<Token>& args) {
    return verb == "ads" ? adsLine(nullptr, args) : consentLine(nullptr, args);
}

// Meant for a line that has passed checkSdkLine: the message from the walk is not passed on, so a
// problem found only here goes unreported.
void applySdkLine(engine::World& world, const std::string& verb, const std::vector<Token>& args) {
    if (verb == "ads")
        adsLine(&world, args);
    else
        consentLine(&world, args);
}

}  // namespace app
