/*
 * Plays a scripted sequence as one coroutine, started each time the component is switched on. It
 * works through UIManager::instance and GamePlayHandler::instance, so both must be set by then.
 * The timeline is registered for skipping by writing straight into the controller's fields. Scene
 * references are tested before use: without a timeline, the skip registration and the wait for its
 * length drop out, but the fade and the car stop still happen.
 */
#include "gameplay/after_midle_timeline.hpp"

#include "engine/media/animation.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/scene_object.hpp"
#include "gameplay/game_play_handler.hpp"
#include "gameplay/ui_manager.hpp"

void AfterMidleTimeline::onEnabled() {
    if (StartcurrentTimeline) StartcurrentTimeline->object().setActive(false);
    startRoutine(StartTimeline());
}

// The call to itself further down is no endless recursion: it only creates a suspended coroutine,
// whose body does not run until something resumes it.
engine::Routine AfterMidleTimeline::StartTimeline() {
    if (isHideInStart) UIManager::instance->HideCurrentControlsUI();
    GamePlayHandler::instance->StopCar();
    UIManager::instance->OnShowFadeOnOffEffect(2.5f);
    co_await engine::WaitSeconds{2};

    if (StartcurrentTimeline) StartcurrentTimeline->object().setActive(true);
    if (DisableinStart) DisableinStart->setActive(false);
    if (cutcame) cutcame->setActive(true);
    if (StartcurrentTimeline) {
        GamePlayHandler& controller = *GamePlayHandler::instance;
        controller.PetralFilling = true;
        controller.CheckSkipBtn = true;
        controller.ActiveControlsVeh = true;
        // A fresh copy that never runs: a skip leaves this sequence to finish on its own.
        controller.CurrentCutCamFuntion.emplace(StartTimeline());
        controller.CutCamObject = StartcurrentTimeline;
        // With a duration of 10 and delayFtime of 3, the timeline appears at 2 s and this wait
        // ends at 12 s. cutcame then goes off at 12 s, or at 15 s when ActiveEndOftheTimeline is
        // set.
        co_await engine::WaitSeconds{StartcurrentTimeline->duration};
    }

    if (ChangeTask) GamePlayHandler::instance->CarActivation();
    if (!ActiveEndOftheTimeline) {
        if (cutcame) cutcame->setActive(false);
        co_return;
    }
    co_await engine::WaitSeconds{delayFtime};

    UIManager::instance->ResetCarUI();
    if (cutcame) cutcame->setActive(false);
}

void registerAfterMidleTimelineTypes() {
    engine::registerComponent<AfterMidleTimeline>("AfterMidleTimeline")
        .field("StartcurrentTimeline", &AfterMidleTimeline::StartcurrentTimeline)
        .field("DisableinStart", &AfterMidleTimeline::DisableinStart)
        .field("cutcame", &AfterMidleTimeline::cutcame)
        .field("delayFtime", &AfterMidleTimeline::delayFtime)
        .field("isHideInStart", &AfterMidleTimeline::isHideInStart)
        .field("ActiveEndOftheTimeline", &AfterMidleTimeline::ActiveEndOftheTimeline)
        .field("ChangeTask", &AfterMidleTimeline::ChangeTask);
}
