#include "gameplay/skip_cut_scene.hpp"

#include "engine/media/animation.hpp"
#include "engine/media/audio.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"
#include "gameplay/game_play_handler.hpp"
#include "gameplay/number_text.hpp"
#include "gameplay/reward_request.hpp"
#include "gameplay/ui_manager.hpp"

void SkipCutScene::onEnabled() {
    invoke("TrafficOff", 1);
    if (!isInvoking("PlayGame")) {
        invoke("PlayGame", CutScenLength);
        world().log().info("Duration " + numberText(CutSceneLine->duration));
    }
}

void SkipCutScene::onFirstFrame() {
    if (OffBgSound) UIManager::instance->MusicSource->setVolume(0);
}

void SkipCutScene::TrafficOff() {
    if (const engine::ObjectRef holder = GamePlayHandler::instance->TrafficHolder) holder->setActive(false);
}

void SkipCutScene::OnCompleteCutScene() {
    if (const engine::ObjectRef holder = GamePlayHandler::instance->TrafficHolder) holder->setActive(true);
}

void SkipCutScene::PlayGame() {
    OnCompleteCutScene();
    world().log().info("play Now");
}

void SkipCutScene::SkipCutSceneFun() {
    world().setTimeScale(1);
    ThanksPanel->setActive(true);
    invoke("GiveReward", 2);
    cancelInvoke("PlayGame");
    cancelInvoke("TrafficOff");
}

void SkipCutScene::Watch_Now() { SkipCutSceneFun(); }

void SkipCutScene::GiveReward() {
    PlayGame();
    OnSkipCutScene.raise(world());
    // Full volume; the audio source caps the 4.5 asked for at 1.
    UIManager::instance->MusicSource->setVolume(4.5f);
}

void SkipCutScene::OnClickWatchVideoDoubleReward() { startRoutine(ShowRewardedAd()); }

engine::Routine SkipCutScene::ShowRewardedAd() {
    load_rew();
    co_await engine::WaitSeconds{Timer_xXx};
    show_rew();
}

void SkipCutScene::load_rew() { Timer_xXx = RewardRequest::Load(); }

void SkipCutScene::show_rew() {
    RewardRequest::Show(engine::whileAlive(this, [](SkipCutScene& skip) { skip.Temp(); }));
}

void SkipCutScene::OnClick() {}
void SkipCutScene::Reward() {}
void SkipCutScene::Temp() {}

void registerSkipCutSceneTypes() {
    engine::registerComponent<SkipCutScene>("SkipCutScene")
        .field("OffBgSound", &SkipCutScene::OffBgSound)
        .field("CutSceneLine", &SkipCutScene::CutSceneLine)
        .field("CutSceneOffOnCompletion", &SkipCutScene::CutSceneOffOnCompletion)
        .field("CutScenLength", &SkipCutScene::CutScenLength)
        .field("DummyValue", &SkipCutScene::DummyValue)
        .field("OnSkipCutScene", &SkipCutScene::OnSkipCutScene)
        .field("ThanksPanel", &SkipCutScene::ThanksPanel)
        .field("Timer_xXx", &SkipCutScene::Timer_xXx)
        .op("TrafficOff", &SkipCutScene::TrafficOff)
        .op("PlayGame", &SkipCutScene::PlayGame)
        .op("OnCompleteCutScene", &SkipCutScene::OnCompleteCutScene)
        .op("SkipCutSceneFun", &SkipCutScene::SkipCutSceneFun)
        .op("Watch_Now", &SkipCutScene::Watch_Now)
        .op("GiveReward", &SkipCutScene::GiveReward)
        .op("OnClickWatchVideoDoubleReward", &SkipCutScene::OnClickWatchVideoDoubleReward)
        .op("load_rew", &SkipCutScene::load_rew)
        .op("show_rew", &SkipCutScene::show_rew)
        .op("OnClick", &SkipCutScene::OnClick)
        .op("Reward", &SkipCutScene::Reward)
        .op("Temp", &SkipCutScene::Temp);
}
