#pragma once
// The reward request pattern shared by every reward button: a load step, a wait of the returned
// number of seconds, then a show step that hands the button's own reward operation to the manager that
// serves rewarded videos. The reward runs only when earned; without a manager nothing is granted.
//
// The ad layer builds on the level flow, so the level flow does not know it: the primary ad manager
// plugs itself in as the `provider` when it starts, and the slot reads empty once it is destroyed.
#include <functional>

#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"

// A reward callback: no arguments, no result. The reward operation of a reward button runs only
// through it, once, when the reward is earned.
using RewardUserDelegate = std::function<void()>;

namespace RewardRequest {

// What the ad layer answers for the pattern's steps.
class Provider : public engine::Component {
public:
    // Asks for a rewarded video; returns the seconds to wait before the show step.
    virtual float LoadStep() = 0;
    // Shows the video; `reward` runs once if the reward is earned.
    virtual void ShowStep(RewardUserDelegate reward) = 0;
    // Whether the game logs its own analytics events.
    virtual bool AnalyticsOn() const = 0;
};

extern engine::Handle<Provider> provider;

// Load step: the provider's answer; without a provider nothing is asked and 6 s is returned.
float Load();
// Show step: the provider's; without one nothing is granted.
void Show(RewardUserDelegate reward);
// A provider exists and its analytics switch is on.
bool AnalyticsOn();

}  // namespace RewardRequest
