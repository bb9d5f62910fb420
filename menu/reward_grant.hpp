#pragma once
// A rewarded video that grants something of the scene's choosing: `Ask` runs the reward request
// pattern (the load step, its wait, the show step) and `onRewarded` is raised once when the player has
// watched the video to its end; a video not watched to the end raises nothing. The show step is a
// timed call, so it comes also when the object was switched off during the wait.
#include "engine/runtime/component.hpp"
#include "engine/scene/binding.hpp"

class RewardGrant : public engine::Component {
public:
    engine::SceneEvent onRewarded;

    void Ask();
    void ShowVideo();
};

void registerRewardGrantTypes();
