#pragma once
// An intro cut-scene: the traffic is taken out of view while it plays (from 1 s after it is switched
// on until `CutScenLength` seconds), and it offers its own skip, which thanks the player and starts
// play 2 s later, raising OnSkipCutScene.
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/routine.hpp"
#include "engine/scene/binding.hpp"

namespace engine {
class TimelinePlayer;
}

class SkipCutScene : public engine::Component {
public:
    bool OffBgSound = false;
    engine::Handle<engine::TimelinePlayer> CutSceneLine;
    bool CutSceneOffOnCompletion = false;  // not read
    float CutScenLength = 0;               // seconds
    float DummyValue = 0;                  // not read
    engine::SceneEvent OnSkipCutScene;
    engine::ObjectRef ThanksPanel;
    float Timer_xXx = 0;  // seconds between ad load and show

    // Schedules TrafficOff after 1 s and, unless already pending, PlayGame after CutScenLength.
    void onEnabled() override;
    // With OffBgSound: the HUD's music goes silent.
    void onFirstFrame() override;

    void TrafficOff();
    void PlayGame();
    void OnCompleteCutScene();
    void SkipCutSceneFun();
    void Watch_Now();
    void GiveReward();
    // The rewarded-video request of the double-reward button; its reward step (Temp) grants nothing.
    void OnClickWatchVideoDoubleReward();
    engine::Routine ShowRewardedAd();
    void load_rew();
    void show_rew();
    // Bound in scenes; they do nothing.
    void OnClick();
    void Reward();
    void Temp();
};

void registerSkipCutSceneTypes();
