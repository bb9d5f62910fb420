#pragma once
// The fuel timer: a countdown of driving time shown as a gauge in the HUD. Below the low-fuel
// threshold an alarm starts and a pointing hand shows (once per crossing of the threshold); at zero
// the game pauses and the fuel dialog offers a rewarded refill, a restart, or carrying on after the
// ad-loading overlay. The dialog opens by itself once per scene; a button can also open it early.
//
// The HUD (UIManager) starts the timer by activating this component's object and clearing
// `StopTimer`, and forwards pauses to `OnStopTimer`; the level controller pauses it during cut-scenes
// and once no target is left. Every refill also fills the current car's own tank and switches its
// fuel consumption off (the car's fuel stop).
//
// Waits of the dialog's buttons run on real time, and so does the refill animation, because the
// game is paused (time scale 0) while the dialog is open.
#include <memory>

#include "engine/media/animation.hpp"
#include "engine/media/audio.hpp"
#include "engine/media/ui.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/routine.hpp"
#include "gameplay/fuel_timer.hpp"

class TimerForAD : public FuelTimer {
public:
    // Tuning.
    float SetMaxValue = 120;  // full fuel, seconds of driving
    float SettimeValue = 90;  // low-fuel threshold, seconds left

    // State.
    float timeValue = 0;              // seconds left
    bool HandAlarm = false;           // fuel is above the threshold: arms the one-time alarm
    bool FulePanelShowCheck = false;  // the empty-tank dialog has been shown (once per scene)
    bool StartTimer = false;          // set by the first refill; later pauses also switch TimerObj
    bool ActvierTimerCheck = false;   // cleared by OnResumeTimer
    float Timer_xXx = 0;              // seconds between asking for a rewarded video and showing it

    // Scene references.
    engine::Handle<engine::Slider> FuleSliderGameplay;  // HUD gauge; its value is the driving time used
    engine::ObjectRef FuleFuleImageGameplay;            // HUD gauge group
    engine::Handle<engine::Image> FuleFillImage;        // filled during a refill
    engine::Handle<engine::Animator> FuleImage;         // fuel icon's animator (LowFule)
    engine::ObjectRef TimerObj;                         // timer display
    engine::Handle<engine::Text> TimerText;             // remaining time
    engine::ObjectRef HandIndicator;                    // pointing hand
    engine::Handle<engine::Button> AlarmBtn;
    engine::Handle<engine::Animator> Alarm_Anim;
    engine::Handle<engine::AudioSource> AlarmSound;
    engine::ObjectRef FulePanel;         // the fuel dialog
    engine::ObjectRef FuleRemaingPanel;  // its variant when opened early
    engine::ObjectRef FuleEndPanel;      // its variant when the tank is empty
    engine::ObjectRef RewardPanel;       // refill done
    engine::ObjectRef InnerPanel;        // the dialog's choice area
    engine::ObjectRef AdLoadingPanel;    // ad-loading overlay

    // Full tank, gauge reset, gauge group shown, hand hidden; paused until the HUD starts it.
    void onEnabled() override;
    // The countdown (game time): alarm below the threshold, empty-tank dialog at zero.
    void onUpdate() override;

    // 1 pauses, 0 resumes. Above the threshold the gauge group hides while paused; below it the
    // timer display does, once a refill has happened.
    void OnStopTimer(int value) override;

    // Buttons of the fuel dialog and the HUD.
    void OnClickRemainingFuleBtn();      // open the dialog early (pauses the game)
    void OnClickWatchVideoFuelReward();  // rewarded video; RefillFule when earned
    void RefillFule();                   // the reward: animate the refill, then a full, paused timer
    void OnClickRefillFuel();            // continue after a refill
    void OnClickCrossFulePanelBtn();     // close without refilling
    void SkipFulePanel();                // carry on after 7.5 s of the ad-loading overlay
    void OnClickRestartBtn();            // restart the level 5 s (real time) after the overlay shows

    // Small switches wired in the scene.
    void RewardbtnShow(bool value);         // FulePanel active
    void LowFule(bool value);               // FuleImage's animator enabled
    void ActiveAlarmSyste(bool value);      // alarm button, animator and sound
    void ResetSliderValue(float EndValue);  // gauge: minimum 0, value 0, maximum EndValue
    void DisplayTime(float Timetodisplay);  // TimerText: max(t, 0) rounded, two digits at least
    void OnResumeTimer(bool value);         // StopTimer = value, TimerObj hidden

private:
    engine::Routine ShowRewardedAd();
    engine::Routine SkipAfterLoading();
    engine::Routine RestartAfterLoading();
    // The player's current car: tank capacity and level 1, consumption off.
    void CarFuelStop();
    // Alarm off, full tank, gauge from 0, gauge group shown, countdown running, overlay hidden.
    void ResetTimer();
    // Engine sound and HUD music back after the dialog.
    void RestoreSounds();
    // Takes the dialog away and resumes the game (close and the end of skip).
    void CloseDialog();
};

// Registers TimerForAD with its scene fields and button operations.
void registerTimerForADTypes();
