/*
 * Counts driving time down frame by frame and turns the thresholds it crosses into HUD changes, an
 * alarm and a dialog that freezes the game. StopTimer is the gate for the countdown: while it is
 * true, onUpdate does nothing, and pauses, dialog buttons and the refill all work through it. The
 * dialog paths share a second piece of state, the world's time scale, which is 0 while the dialog
 * waits for a choice; whichever way the dialog is left has to put back time scale, countdown,
 * sounds and car input between its steps.
 */
#include "missions/timer_for_ad.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ads/admob_ads_manager.hpp"
#include "engine/kits/vehicle/car_controller.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"
#include "gameplay/game_play_handler.hpp"
#include "gameplay/reward_request.hpp"
#include "gameplay/ui_manager.hpp"

void TimerForAD::onEnabled() {
    StopTimer = true;
    timeValue = SetMaxValue;
    FuleSliderGameplay->setMinValue(0);
    FuleSliderGameplay->setMaxValue(SetMaxValue);
    FuleFuleImageGameplay->setActive(true);
    HandIndicator->setActive(false);
}

void TimerForAD::onUpdate() {
    if (StopTimer) return;
    const float dt = world().time().deltaTime;
    // The gauge counts up while timeValue counts down by the same dt, so after a reset their sum
    // stays at SetMaxValue. With the defaults 120 and 90, this branch runs for the first 30
    // seconds and keeps the alarm armed; after 10 seconds the gauge shows 10 and timeValue is 110.
    if (timeValue > SettimeValue) {
        timeValue -= dt;
        FuleSliderGameplay->setValue(FuleSliderGameplay->value() + dt);
        HandAlarm = true;
    } else if (timeValue > 0) {
        // The last step can overshoot: 0.01 left minus a dt of 0.02 gives -0.01. DisplayTime shows
        // that as 00, and the next frame takes the branch below, which sets the value to exactly
        // 0.
        timeValue -= dt;
        FuleSliderGameplay->setValue(FuleSliderGameplay->value() + dt);
        // Disarming on the first low frame keeps the later ones from showing the hand again after
        // something else has hidden it.
        if (HandAlarm) {
            Alarm_Anim->setEnabled(true);
            HandAlarm = false;
            HandIndicator->setActive(true);
        }
    } else {
        StopTimer = true;
        timeValue = 0;
        TimerObj->setActive(false);
        HandIndicator->setActive(false);
        // Nothing here clears FulePanelShowCheck again, so a second run down to zero only stops
        // the timer and hides its display and the hand; the game goes on without a dialog.
        if (!FulePanelShowCheck) {
            FuleEndPanel->setActive(true);
            FulePanel->setActive(false);  // off and on again, so its opening animations restart
            FulePanel->setActive(true);
            FulePanelShowCheck = true;
            UIManager::instance->StopCarInput();
            FuleFuleImageGameplay->setActive(false);
            UIManager::instance->MusicSource->setEnabled(false);
            GamePlayHandler::instance->CarSound->setActive(false);
            world().setTimeScale(0);
        }
    }
    // The remaining time follows the countdown on every counting frame, so the timer display is
    // always current without any scene wiring.
    DisplayTime(timeValue);
}

void TimerForAD::OnStopTimer(int value) {
    const bool paused = value != 0;
    StopTimer = paused;
    // The time left decides which display follows the pause. With the default threshold of 90, a
    // pause at 100 hides the gauge group, while one at 80 hides TimerObj if StartTimer is set and
    // otherwise changes no display.
    if (timeValue >= SettimeValue)
        FuleFuleImageGameplay->setActive(!paused);
    else if (StartTimer)
        TimerObj->setActive(!paused);
}

void TimerForAD::OnClickRemainingFuleBtn() {
    StopTimer = true;
    world().setTimeScale(0);
    // The variant is chosen before FulePanel comes on, so the dialog never appears with the
    // empty-tank content. FulePanelShowCheck stays untouched, so opening early does not use up the
    // automatic dialog.
    FuleRemaingPanel->setActive(true);
    FuleEndPanel->setActive(false);
    FulePanel->setActive(true);
    UIManager::instance->StopCarInput();
    UIManager::instance->MusicSource->setEnabled(false);
    GamePlayHandler::instance->CarSound->setActive(false);
    CarFuelStop();
}

void TimerForAD::OnClickWatchVideoFuelReward() { startRoutine(ShowRewardedAd()); }

engine::Routine TimerForAD::ShowRewardedAd() {
    // Without an ads manager the button has no effect: the dialog stays open and the game stays
    // paused.
    if (!AdmobAdsManager::Instance) co_return;
    Timer_xXx = RewardRequest::Load();
    co_await engine::WaitRealSeconds{Timer_xXx};
    RewardRequest::Show(engine::whileAlive(this, [](TimerForAD& timer) { timer.RefillFule(); }));
}

void TimerForAD::RefillFule() {
    HandIndicator->setActive(false);
    FuleRemaingPanel->setActive(false);
    FuleEndPanel->setActive(false);
    RewardPanel->setActive(true);
    InnerPanel->setActive(false);
    // Input comes back here because OnClickRefillFuel, the step that leaves the dialog after a
    // refill, does not restore it. The time scale and the sounds wait for that button.
    UIManager::instance->ResumeCarInput();
    // The dialog keeps the game paused, so the refill animates on real time.
    engine::tweenFill(world().tweens(), *FuleFillImage, 0.5f, 1.5f)
        .realTime()
        .then(engine::whileAlive(this, [](TimerForAD& timer) {
            timer.FuleImage->setEnabled(false);
            engine::tweenFill(timer.world().tweens(), *timer.FuleFillImage, 1, 1)
                .realTime()
                .then(engine::whileAlive(&timer, [](TimerForAD& refilled) {
                    // Runs after both fill steps. The order matters: ResetTimer clears StopTimer,
                    // so it has to be set again afterwards, or the countdown would be released
                    // before the player continues.
                    refilled.StartTimer = true;
                    refilled.CarFuelStop();
                    refilled.ResetTimer();
                    refilled.StopTimer = true;  // the countdown waits for the continue button
                }));
        }));
}

void TimerForAD::ResetTimer() {
    Alarm_Anim->setEnabled(false);
    timeValue = SetMaxValue;
    ResetSliderValue(SetMaxValue);
    FuleFuleImageGameplay->setActive(true);
    StopTimer = false;
    AdLoadingPanel->setActive(false);
}

void TimerForAD::OnClickRefillFuel() {
    StopTimer = false;
    RestoreSounds();
    world().setTimeScale(1);
    FulePanel->setActive(false);
}

void TimerForAD::OnClickCrossFulePanelBtn() { CloseDialog(); }

// Closing refills nothing. If timeValue is 0, the next onUpdate stops the countdown again, and
// since the empty-tank dialog has been shown, it does not reopen.
void TimerForAD::CloseDialog() {
    StopTimer = false;
    world().setTimeScale(1);
    FulePanel->setActive(false);
    UIManager::instance->ResumeCarInput();
    RestoreSounds();
}

void TimerForAD::SkipFulePanel() {
    FulePanel->setActive(false);
    startRoutine(SkipAfterLoading());
}

engine::Routine TimerForAD::SkipAfterLoading() {
    UIManager::instance->StopCarInput();
    AdLoadingPanel->setActive(true);
    // The game runs again from the start of the overlay, but car input stays off for the first 5
    // seconds and the countdown stays stopped until CloseDialog, 2.5 seconds later.
    world().setTimeScale(1);
    RestoreSounds();
    co_await engine::WaitRealSeconds{5};
    CarFuelStop();
    UIManager::instance->ResumeCarInput();
    co_await engine::WaitRealSeconds{2.5f};
    TimerObj->setActive(true);
    AdLoadingPanel->setActive(false);
    CloseDialog();
}

void TimerForAD::OnClickRestartBtn() {
    AdLoadingPanel->setActive(true);
    startRoutine(RestartAfterLoading());
}

engine::Routine TimerForAD::RestartAfterLoading() {
    // Time scale, sounds and input are not changed on this path before onRestrat is called.
    co_await engine::WaitRealSeconds{5};
    UIManager::instance->onRestrat();
}

void TimerForAD::RewardbtnShow(bool value) { FulePanel->setActive(value); }

void TimerForAD::LowFule(bool value) { FuleImage->setEnabled(value); }

void TimerForAD::ActiveAlarmSyste(bool value) {
    // This is the one place here that switches the alarm sound; crossing the threshold in onUpdate
    // starts only the animator.
    AlarmBtn->interactable = value;
    Alarm_Anim->setEnabled(value);
    AlarmSound->setEnabled(value);
}

void TimerForAD::ResetSliderValue(float EndValue) {
    FuleSliderGameplay->setMinValue(0);
    // The value returns to 0 before the maximum changes, so a smaller EndValue cannot leave it
    // above the new range.
    FuleSliderGameplay->setValue(0);
    FuleSliderGameplay->setMaxValue(EndValue);
}

void TimerForAD::DisplayTime(float Timetodisplay) {
    char text[32];
    // Rounds to the nearest second, halves upward: 89.5 gives "90", 7.2 gives "07", 0.4 gives
    // "00", and 120 keeps its three digits. 32 bytes hold any long long.
    std::snprintf(text, sizeof text, "%02lld", std::llround(std::max(Timetodisplay, 0.0f)));
    TimerText->setText(text);
}

void TimerForAD::OnResumeTimer(bool value) {
    // The argument is the stop flag itself: true halts the countdown and false lets it run. The
    // timer display is hidden either way.
    StopTimer = value;
    TimerObj->setActive(false);
    ActvierTimerCheck = false;
}

// Without a current car (the player is on foot) there is no tank to fill.
void TimerForAD::CarFuelStop() {
    if (engine::CarController* car = GamePlayHandler::instance->CurrentPlayerCar.get()) car->fuelStop();
}

// The engine sound comes back only when the player wants it (the level controller's car-sound
// choice), as after a pause: the dialog must not undo a player's car-sound switch.
void TimerForAD::RestoreSounds() {
    UIManager::instance->MusicSource->setEnabled(true);
    GamePlayHandler& level = *GamePlayHandler::instance;
    if (level.CarSoundCheck) level.CarSound->setActive(true);
}

void registerTimerForADTypes() {
    engine::registerComponent<TimerForAD>("TimerForAD")
        .field("SetMaxValue", &TimerForAD::SetMaxValue)
        .field("SettimeValue", &TimerForAD::SettimeValue)
        .field("timeValue", &TimerForAD::timeValue)
        .field("StopTimer", &TimerForAD::StopTimer)
        .field("HandAlarm", &TimerForAD::HandAlarm)
        .field("FulePanelShowCheck", &TimerForAD::FulePanelShowCheck)
        .field("StartTimer", &TimerForAD::StartTimer)
        .field("ActvierTimerCheck", &TimerForAD::ActvierTimerCheck)
        .field("Timer_xXx", &TimerForAD::Timer_xXx)
        .field("FuleSliderGameplay", &TimerForAD::FuleSliderGameplay)
        .field("FuleFuleImageGameplay", &TimerForAD::FuleFuleImageGameplay)
        .field("FuleFillImage", &TimerForAD::FuleFillImage)
        .field("FuleImage", &TimerForAD::FuleImage)
        .field("TimerObj", &TimerForAD::TimerObj)
        .field("TimerText", &TimerForAD::TimerText)
        .field("HandIndicator", &TimerForAD::HandIndicator)
        .field("AlarmBtn", &TimerForAD::AlarmBtn)
        .field("Alarm_Anim", &TimerForAD::Alarm_Anim)
        .field("AlarmSound", &TimerForAD::AlarmSound)
        .field("FulePanel", &TimerForAD::FulePanel)
        .field("FuleRemaingPanel", &TimerForAD::FuleRemaingPanel)
        .field("FuleEndPanel", &TimerForAD::FuleEndPanel)
        .field("RewardPanel", &TimerForAD::RewardPanel)
        .field("InnerPanel", &TimerForAD::InnerPanel)
        .field("AdLoadingPanel", &TimerForAD::AdLoadingPanel)
        .op("OnStopTimer", &TimerForAD::OnStopTimer)
        .op("OnClickRemainingFuleBtn", &TimerForAD::OnClickRemainingFuleBtn)
        .op("OnClickWatchVideoFuelReward", &TimerForAD::OnClickWatchVideoFuelReward)
        .op("RefillFule", &TimerForAD::RefillFule)
        .op("OnClickRefillFuel", &TimerForAD::OnClickRefillFuel)
        .op("OnClickCrossFulePanelBtn", &TimerForAD::OnClickCrossFulePanelBtn)
        .op("SkipFulePanel", &TimerForAD::SkipFulePanel)
        .op("OnClickRestartBtn", &TimerForAD::OnClickRestartBtn)
        .op("RewardbtnShow", &TimerForAD::RewardbtnShow)
        .op("LowFule", &TimerForAD::LowFule)
        .op("ActiveAlarmSyste", &TimerForAD::ActiveAlarmSyste)
        .op("ResetSliderValue", &TimerForAD::ResetSliderValue)
        .op("DisplayTime", &TimerForAD::DisplayTime)
        .op("OnResumeTimer", &TimerForAD::OnResumeTimer);
}
