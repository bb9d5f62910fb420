// Level controller: the start, mid-level and end cut-scenes, the skip and the rewarded skip.
//
// Each sequence stores a fresh, never-started instance of itself in CurrentCutCamFuntion (see the
// header); the skip drops that instance, which leaves the running sequence going on by itself.
#include "engine/base/errors.hpp"
#include "engine/media/animation.hpp"
#include "engine/runtime/world.hpp"
#include "gameplay/game_play_handler.hpp"
#include "gameplay/reward_request.hpp"
#include "gameplay/ui_manager.hpp"

namespace {

constexpr int kPause = 1;
constexpr int kResume = 0;

}  // namespace

// ---- Start cut-scene ------------------------------------------------------------------------------

void GamePlayHandler::ShowStartCutCam() {
    // The flag is set before the routine starts, so a second call, even while the sequence is
    // still running, does nothing.
    if (OneTimePlayStartCutCam) return;
    OneTimePlayStartCutCam = true;
    startRoutine(StartCurcam());
}

engine::Routine GamePlayHandler::StartCurcam() {
    // StartCurcam() here creates a routine without running its body; if the body ran at once, this
    // line would call itself without end.
    CurrentCutCamFuntion.emplace(StartCurcam());
    CheckSkipBtn = false;
    if (currentLevelData().IsAvailStartCutCam) {
        // Set in both control modes: a skip hands out the vehicle controls (see the skip, step 4).
        CheckSkipBtn = true;
        ActiveControlsVeh = true;
        co_await engine::WaitSeconds{1.5f};
        StartcurrentTimeline = currentLevelData().StartCutCam;
        StartcurrentTimeline->object().setActive(true);
        // CutCamObject is what SpeedUpTimeLine speeds up and hides, so it has to be set before the
        // skip button is shown.
        CutCamObject = StartcurrentTimeline;
        UIManager::instance->ActiveAndDeactivateSkipBtn(true);
        CutCamLength = StartcurrentTimeline->duration;
        co_await engine::WaitSeconds{CutCamLength};
        StartcurrentTimeline->object().setActive(false);
        UIManager::instance->ActiveAndDeactivateSkipBtn(false);
    }
    UIManager* hud = UIManager::instance.get();
    // ActiveControlsVeh is a one-time ticket for the vehicle controls. This sequence still wakes
    // after a skip, so whichever of the two gets to the hand-over first clears the flag and the
    // other leaves the controls alone.
    if (ActiveControlsVeh && hud && !ActiveControlsTPS) {
        hud->OnStopTimer(kResume);
        ActiveControlsVeh = false;
        hud->Veh_ControlActive();
        world().log().info("ddddddddddddddddddddddddddddddd");
    }
    if (ActiveControlsTPS && hud) hud->Tps_ControlActive();
}

// ---- Mid-level cut-scene --------------------------------------------------------------------------

void GamePlayHandler::ShowMidLevelCutCam() { startRoutine(MidLevelCutCam()); }

engine::Routine GamePlayHandler::MidLevelCutCam() {
    CheckSkipBtn = false;
    const Level& level = currentLevelData();
    // With two timelines in MidlvelCutCam, indexes 0 and 1 play and index 2 ends here. The test
    // comes before the timer is paused, because nothing later would resume it. This routine does
    // not move the index on.
    if (!level.IsAvailMidLevelCutCam || currentCutCamIndex >= static_cast<int>(level.MidlvelCutCam.size())) co_return;
    UIManager::instance->OnStopTimer(kPause);
    CurrentCutCamFuntion.emplace(MidLevelCutCam());
    CheckSkipBtn = true;
    UIManager::instance->ActiveCutCameMidLevelEffect();
    StartcurrentTimeline = engine::at(level.MidlvelCutCam, currentCutCamIndex, "MidlvelCutCam");
    StartcurrentTimeline->object().setActive(true);
    CutCamLength = StartcurrentTimeline->duration;
    CutCamObject = StartcurrentTimeline;
    UIManager::instance->ActiveAndDeactivateSkipBtn(true);
    co_await engine::WaitSeconds{CutCamLength};
    StartcurrentTimeline->object().setActive(false);
    UIManager::instance->ActiveAndDeactivateSkipBtn(false);
    UIManager::instance->OnStopTimer(kResume);
}

// ---- End cut-scene --------------------------------------------------------------------------------

void GamePlayHandler::LevelEndCutCam() { startRoutine(EndLevelCutcam()); }

engine::Routine GamePlayHandler::EndLevelCutcam() {
    // SpeedUpTimeLine reads this flag to decide whether a skip must show the level-complete
    // screen, so it is cleared on the path without a cut-scene and set once the end sequence is
    // under way.
    LevelCompleteSkipReward = false;
    if (!currentLevelData().IsAvailEndCutCam) {
        UIManager::instance->ShowLevelComplete();
        co_return;
    }
    UIManager::instance->OnStopTimer(kPause);
    UIManager::instance->MusicStopEffectVolume();
    CurrentCutCamFuntion.emplace(EndLevelCutcam());
    LevelCompleteSkipReward = true;
    co_await engine::WaitSeconds{1.5f};
    UIManager::instance->ActiveAndDeactivateSkipBtn(true);
    StartcurrentTimeline = currentLevelData().EndCutCam;
    StartcurrentTimeline->object().setActive(true);
    // The level-complete screen comes 6 s before the timeline ends; a shorter timeline gives a
    // negative wait, which resumes on the next frame.
    CutCamLength = StartcurrentTimeline->duration - 6;
    CutCamObject = StartcurrentTimeline;
    // A 20 s timeline waits 14 s here, then the level-complete screen shows, and the timeline is
    // hidden 3 s later, at 17 s, so its last 3 s are not seen.
    co_await engine::WaitSeconds{CutCamLength};
    UIManager::instance->ShowLevelComplete();
    co_await engine::WaitSeconds{3};
    StartcurrentTimeline->object().setActive(false);
    UIManager::instance->ActiveAndDeactivateSkipBtn(false);
}

// ---- Skip -----------------------------------------------------------------------------------------

void GamePlayHandler::OnClickSkipBtn() {
    FadeSystemForCutCam->setActive(true);
    startRoutine(SpeedUpTimeLine());
}

// Runs beside the sequence being skipped and does not stop it. With a timeline set, the waits put
// its hiding at 1.5 s, the hand-over at 2.5 s, the end of the fade at 3.1 s and the end of the
// routine at 4.1 s.
engine::Routine GamePlayHandler::SpeedUpTimeLine() {
    CheckSkipBtn = true;
    co_await engine::WaitSeconds{1.1f};

    UIManager::instance->OnStopTimer(kPause);
    if (CutCamObject) {
        // At speed 100 the 0.4 s wait covers about 40 s of timeline, so most of what is left plays
        // out before the object is hidden.
        CutCamObject->speed = 100;
        co_await engine::WaitSeconds{0.4f};
        CutCamObject->object().setActive(false);
    }

    if (UIManager* hud = UIManager::instance.get(); hud && LevelCompleteSkipReward) hud->ShowLevelComplete();
    // CurrentLevel counts from 0, so 8 is the level the HUD shows as 9. This test must come before
    // ActiveControlsVeh is cleared below. The door object then stays active for 2.6 s, until the
    // last line.
    if (CurrentLevel == 8 && ActiveControlsVeh && VanDoor) VanDoor->object().setActive(true);
    co_await engine::WaitSeconds{1};

    UIManager::instance->ActiveAndDeactivateSkipBtn(false);
    CurrentCutCamFuntion.reset();  // the never-started instance: the running sequence goes on
    CutCamLength = 0;
    if (ActiveControlsVeh) {
        if (UIManager* hud = UIManager::instance.get()) {
            hud->OnStopTimer(kResume);
            if (CurrentLevel == 3)
                world().tweens().scale(hud->TPS_ControlsPanel, 1, 0.7f);
            else
                hud->Veh_ControlActive();
        }
        ActiveControlsVeh = false;
        if (CurrentLevel != 3) ResumeCarControler();
        UIManager::instance->MusicVolumeSet(0.45f);
        // On level index 3 ResumeCarControler is not called, so this line is what switches the car
        // sound on there, if the player's setting allows it.
        if (CarSoundCheck && CarSound) CarSound->setActive(true);
        UIManager::instance->OnStopTimer(kResume);
    } else if (PetralFilling) {
        UIManager::instance->OnStopTimer(kResume);
        PetralFilling = false;
        CarActivation();
    }
    co_await engine::WaitSeconds{0.6f};

    if (CutCamObject) CutCamObject->object().setActive(false);
    FadeSystemForCutCam->setActive(false);
    co_await engine::WaitSeconds{1};

    if (VanDoor) VanDoor->object().setActive(false);
}

// ---- Rewarded skip --------------------------------------------------------------------------------

void GamePlayHandler::OnClickWatchVideoSkipCutCamReward() {
    UIManager::instance->OnStopTimer(kPause);
    if (CutCamObject) CutCamObject->pause();
    startRoutine(ShowRewardedAd());
}

engine::Routine GamePlayHandler::ShowRewardedAd() {
    // Load comes first because it fills Timer_xXx, the wait used on the next line.
    load_rew();
    co_await engine::WaitSeconds{Timer_xXx};
    show_rew();
}

void GamePlayHandler::load_rew() { Timer_xXx = RewardRequest::Load(); }

void GamePlayHandler::show_rew() {
    // The reward is the skip itself; without a reward the paused picture waits for its sequence's end.
    RewardRequest::Show(engine::whileAlive(this, [](GamePlayHandler& level) { level.OnClickSkipBtn(); }));
}

// Lets another sequence use the same skip. The routine is moved in and kept, not started, so the
// caller has to run its own instance. ActiveControlsVeh makes the skip finish by handing out the
// vehicle controls.
void GamePlayHandler::SetSkipData(engine::Routine SpecificFun, engine::Handle<engine::TimelinePlayer> playable) {
    CheckSkipBtn = true;
    ActiveControlsVeh = true;
    CurrentCutCamFuntion.emplace(std::move(SpecificFun));
    CutCamObject = playable;
}
