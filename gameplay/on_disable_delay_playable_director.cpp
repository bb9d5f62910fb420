/*
 * Runs a timed hand-over around a timeline: enabling the component shows the timeline and starts
 * one routine, which takes the car and the controls away and later returns them. Each step goes
 * through the GamePlayHandler and UIManager singletons, so both must exist before the component is
 * enabled. The routine keeps its own clock from the timeline's duration and does not ask the
 * timeline whether it has finished.
 */
#include "gameplay/on_disable_delay_playable_director.hpp"

#include "engine/media/animation.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/scene_object.hpp"
#include "gameplay/game_play_handler.hpp"
#include "gameplay/ui_manager.hpp"

void OnDisableDelayPlayableDirector::onEnabled() {
    // Without a timeline no routine starts, so StartCutCam can use CutCam unchecked.
    if (!CutCam) return;
    CutCam->object().setActive(true);
    startRoutine(StartCutCam());
}

void OnDisableDelayPlayableDirector::ResetCarPos() {
    if (PlayerPos) GamePlayHandler::instance->SetCarPos(PlayerPos);
}

engine::Routine OnDisableDelayPlayableDirector::StartCutCam() {
    CutCamLength = CutCam->duration;
    // The controller keeps a fresh copy of this sequence that never runs, so a skip leaves this one
    // going on to hand the car back itself.
    GamePlayHandler::instance->SetSkipData(StartCutCam(), CutCam);
    GamePlayHandler::instance->StopCar();
    if (isMusicOFF)
        UIManager::instance->MusicVolumeSet(0);
    else
        UIManager::instance->MusicStopEffectVolume();
    co_await engine::WaitSeconds{1};

    UIManager::instance->HideCurrentControlsUI();
    UIManager::instance->ActiveAndDeactivateSkipBtn(true);
    // The 4 covers the waits that follow plus the first second: a 20 s timeline waits 1 + 16 + 2 +
    // 1 = 20 s with the car reset, and 18 s without it.
    co_await engine::WaitSeconds{CutCamLength - 4};

    if (IsCarPosReset) {
        ResetCarPos();
        // The car is still held during these two seconds after being moved.
        co_await engine::WaitSeconds{2};
    }

    GamePlayHandler::instance->ResumeCarControler();
    UIManager::instance->ActiveCurrentControlsUI();
    // Must test the same flag as the start of the routine, since each branch undoes its own way of
    // lowering the music.
    if (isMusicOFF)
        UIManager::instance->MusicVolumeSet(0.45f);
    else
        UIManager::instance->StartSlowEffectVolume();
    co_await engine::WaitSeconds{1};

    UIManager::instance->ActiveAndDeactivateSkipBtn(false);
    CutCam->object().setActive(false);
}

void registerOnDisableDelayPlayableDirectorTypes() {
    engine::registerComponent<OnDisableDelayPlayableDirector>("OnDisableDelayPlayableDirector")
        .field("CutCam", &OnDisableDelayPlayableDirector::CutCam)
        .field("CutCamLength", &OnDisableDelayPlayableDirector::CutCamLength)
        .field("IsCarPosReset", &OnDisableDelayPlayableDirector::IsCarPosReset)
        .field("isMusicOFF", &OnDisableDelayPlayableDirector::isMusicOFF)
        .field("PlayerPos", &OnDisableDelayPlayableDirector::PlayerPos)
        .op("ResetCarPos", &OnDisableDelayPlayableDirector::ResetCarPos);
}
