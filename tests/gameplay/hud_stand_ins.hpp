#pragma once
// Stand-ins for what the level flow reaches through its own interfaces and the game fills from higher
// folders: the fuel timer (gameplay/fuel_timer.hpp) and the manager that serves rewarded videos
// (gameplay/reward_request.hpp). The HUD and level-controller tests see only these.
#include <utility>

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"
#include "gameplay/fuel_timer.hpp"
#include "gameplay/reward_request.hpp"

namespace hudtest {

// A fuel timer that only counts down: the seconds left fall with game time while it is not paused.
class FakeFuelTimer : public FuelTimer {
public:
    float timeValue = 120;

    void onUpdate() override {
        if (!StopTimer) timeValue -= world().time().deltaTime;
    }
    void OnStopTimer(int value) override { StopTimer = value != 0; }
};

// What a stand-in ad manager remembers: the rewarded-video loads asked for and the reward handed to
// its last show, which the test runs to "earn" it.
class RewardRecorder {
public:
    int loads = 0;
    RewardUserDelegate pendingReward;

    // The player watched the video to the end.
    bool earn() {
        if (!pendingReward) return false;
        auto reward = std::move(pendingReward);
        pendingReward = nullptr;
        reward();
        return true;
    }
};

// The rewarded-video manager as reward buttons see it. Like the game's primary manager, it asks for
// the show 6 s after its own load, or 0.1 s after the request when shows go to the mediation network
// (`Ads_Googel_Max`), which these worlds do not have.
class FakeAdManager : public RewardRequest::Provider, public RewardRecorder {
public:
    bool Check_Firebase = false;  // the analytics switch
    bool Ads_Googel_Max = false;

    float LoadStep() override {
        if (Ads_Googel_Max) return 0.1f;
        ++loads;
        return 6;
    }
    void ShowStep(RewardUserDelegate reward) override {
        if (!Ads_Googel_Max) pendingReward = std::move(reward);
    }
    bool AnalyticsOn() const override { return Check_Firebase; }

    // Serves the reward requests from now on, as the game's manager does when it starts.
    void plugIn() { RewardRequest::provider = this; }
};

inline void registerStandInTypes() {
    engine::registerComponent<FakeFuelTimer>("FakeFuelTimer");
    engine::registerComponent<FakeAdManager>("FakeAdManager");
}

}  // namespace hudtest
