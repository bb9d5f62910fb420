#pragma once
// The scenario lines that set how the SDK stand-ins behave (docs/scenarios.md):
//
//   ads primary interstitial|rewarded|appopen|banner [unit=ID] SETTING...
//   ads primary start [latency=S] [adapters=NAME:Ready,NAME:NotReady,...]
//   ads mediation interstitial|rewarded [unit=ID] SETTING...
//   ads mediation start latency=S
//   ads third ads [unit=NAME] SETTING...
//   ads third start [latency=S] [fail=yes|no]
//   consent SETTING...
//
// An ad SETTING is one of engine/sdk/ad_behaviour.hpp's, a consent one of engine/sdk/consent.hpp's.
// A line is checked whole when the script is read, and applied when it runs.
#include <string>
#include <vector>

#include "app/scenario/script.hpp"

namespace engine {
class World;
}

namespace app {

// What is wrong with an `ads` or `consent` line (its words after the verb), or "" when nothing is.
std::string checkSdkLine(const std::string& verb, const std::vector<Token>& args);

// Applies a line that checkSdkLine passed.
void applySdkLine(engine::World& world, const std::string& verb, const std::vector<Token>& args);

}  // namespace app
