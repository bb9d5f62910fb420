#pragma once
// The gameplay HUD: the one HUD controller of the gameplay scene, reached by every other gameplay
// component through `UIManager::instance`; the level controller, walking and driving and the vehicle
// rig, which the HUD builds on, reach it through its hooks (hud_hooks.hpp), which it fills.
//
// It owns the two control sets (on-foot controls and car controls) and swaps them with scale
// tweens when the player gets into or out of a car; runs the full-screen black fade used around
// scripted moments; types out the level objective; plays the gameplay music and the level's short
// sound cues and ramps the music volume; handles pause, resume, home, restart and next; and runs the
// level-complete sequence (sounds, the coin reward, the counting of the reward and the total, the
// level unlock, the analytics event, the rewarded double reward).
//
// Timing: every scale and alpha change is a tween on game time; a "then" step runs when the tween
// before it completes. Delayed steps are routines on game time, so they freeze while the game is
// paused; the music ramps run every frame but change nothing while the frame time is 0.
//
// Absent references: `Veh_ControlsPanel`, `TPS_ControlsPanel`, `PetrolFilling` and `CanvesControls`
// may be missing and their steps are skipped; the others are required.
//
// Sources: ui_manager.cpp (life and control sets), ui_manager_feedback.cpp (fades, objective, cues,
// music), ui_manager_flow.cpp (pause, navigation, level complete, double reward), ui_manager_types.cpp.
#include <memory>
#include <string>
#include <vector>

#include "engine/kits/touch/touch_controls.hpp"
#include "engine/kits/vehicle/dashboard.hpp"
#include "engine/kits/vehicle/pedal_button.hpp"
#include "engine/media/audio.hpp"
#include "engine/media/ui.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/routine.hpp"
#include "engine/services/assets.hpp"
#include "gameplay/fuel_timer.hpp"
#include "gameplay/hud_hooks.hpp"

// CurrentLevel, Veh_ControlsPanel, FuleImage, timerForAD, isCurrentCarControls and
// ObjectivePanelShowAlready are the hooks' fields.
class UIManager : public HudHooks {
public:
    // The HUD of the running scene; set when the component is created.
    static engine::Handle<UIManager> instance;

    // Panels and markers.
    engine::ObjectRef TPS_ControlsPanel;  // on-foot controls (may be absent)
    engine::ObjectRef GearSystem;
    engine::ObjectRef EnterCarBtn, EnterCarBtnwithFadeSystem;  // the two get-in buttons
    engine::ObjectRef SkipBtn;                                 // cut-scene skip
    engine::ObjectRef PetrolFilling;                           // petrol-filling HUD group (may be absent)
    engine::ObjectRef SwiptIndicatorMark, JoySticIndicator;    // swipe and joystick hints
    engine::ObjectRef LevelCompeletPanel, PausePanel;
    engine::ObjectRef CurrentLevelObj;  // level label shown with the controls
    engine::ObjectRef WalkingPeople;    // the level's pedestrians
    engine::ObjectRef ObjectivePanel;
    engine::ObjectRef LevelCompleteAdInter;  // switched on at level completion (interstitial trigger)
    engine::ObjectRef AdLoadingPanel;        // ad-loading overlay

    // Controls.
    engine::Handle<engine::TouchJoystick> TouchControl;  // drives the on-foot character
    engine::Handle<engine::PedalButton> HandBreak, GasInput, BreakInput, LeftTurnInput, RightTurnInput;
    engine::ObjectRef CanvesControls;  // carries the three dashboard components (may be absent)

    // Texts and images.
    engine::Handle<engine::Text> LevelRewardText, TotalScoreText, ObjectiveText;
    engine::Handle<engine::Image> FadeImage;  // full-screen fade; hidden when no fade runs

    // Audio.
    engine::Handle<engine::AudioSource> MusicSource, SoundSource;
    std::shared_ptr<engine::AudioClip> GameplayMusic, PauseClip, LevelCompleteClip, LevelCompleteClip2, CarEnterSound,
        CheckPointHit, CarDoorOpenSound, CarDoorCloseSound, BtnClickSound, TextTypingS;
    std::vector<std::shared_ptr<engine::AudioClip>> CarHorns;
    int HornIndex = 0;

    float DelayTyping = 0.05f;  // seconds between typed characters of the objective
    int LevelReward = 50;       // coins for completing the level

    // Run-time state.
    bool IsLevelCompleted = false;    // the level-complete sequence has begun
    bool TimerStartOneTime = false;   // the fuel timer was started
    int TotalReward = 0;              // the total shown on the level-complete panel
    bool LevelRewardCheck = false;    // the level reward has finished counting
    bool StartGameplayMusic = false;  // the slow music ramp-up has started once
    bool StopMusic = false;           // a passenger boarded: music fade-downs cut to the floor
    float Timer_xXx = 0;              // seconds between asking for a rewarded video and showing it

    void onCreated() override;
    // Level start: the opening fade, the gameplay music, the gear system hidden.
    void onEnabled() override;
    // Finds the dashboard components on CanvesControls.
    void onFirstFrame() override;

    // Control sets.
    void Tps_ControlActive() override;
    void Veh_ControlActive() override;
    void Veh_ControlsScriptActive(bool value);  // dashboard components to value, TouchControl opposite
    void GetVeh_ControlsScriptsData();          // looks the dashboard components up on CanvesControls
    void Show_Veh_Control();                    // grow the car panel, then control back to the car
    void Hide_Veh_Control();                    // release the pedals, shrink the car panel
    void Hide_TPS_Control(float value);         // shrink the on-foot panel to scale value
    void HideCurrentControlsUI();
    void ActiveCurrentControlsUI();
    void ResetCarUI();      // after a mid-level cut-scene
    void StopCarInput();    // a finger on gas or steering no longer counts
    void ResumeCarInput();  // pedal and steering buttons back to normal
    void OnStopCarUseHandBreak(bool value) override;
    void SetSttingBtn(int value, bool valueActive) override;
    void ActiveAndDeactivateSkipBtn(bool value);
    void ActivePetrolFillingUIShow(bool value);
    void ActiveJoystickIndicator(bool Value);
    void ActiveSwipIndicator(bool Value);
    void OFFIndicators();

    // Fades and the objective.
    void HideObj();  // objective panel closed: sounds, fade, traffic starts
    void ObjectivePanelShow() override;
    void OnShowFadeOnOffEffect(float duration);
    void ActiveCutCameMidLevelEffect();

    // Sound cues and music. EffectPlay names: "LevelCompleteEffect", "LevelCompleteEffect2",
    // "CheckPoint", "CarEnter", "CarDoorOpen", "CarDoorClose", "carhorn"; others play nothing.
    void EffectPlay(std::string value, float DelayTime) override;
    void CarHorn();
    void SetMusicbg(std::shared_ptr<engine::AudioClip> clip);  // from the start, keeping the volume
    void StartSlowEffectVolume();                              // to 0.45 at 0.09 per second, first call per scene only
    void StartSlowEffectVolumeDirect();                        // to 0.6 at 0.1 per second
    void MusicStopEffectVolume();                              // to 0.01 at 0.1 per second (at once with StopMusic)
    void MusicVolumeSet(float value);

    // Pause and navigation.
    void OnClickShowPausePanel();
    void OnClickResumeGame();
    void OnClickHomeBtn();
    void onRestrat();
    void OnClickNextBtn();
    void TempLevelUp();  // after completion: the next level index, 9 wraps to 0
    void StartTimer();   // starts the fuel timer, the first time only
    void OnStopTimer(int value);

    // Level complete and the double reward.
    void ShowLevelComplete();
    void LevelUpdate(int index);  // unlocks the next level when index is the highest unlocked
    void SetReward();
    void OnClickWatchVideoDoubleReward();
    void DoubleReward();  // the reward of the double-reward video

private:
    void LevelStartFade(engine::ObjectRef hideWhenShown);
    engine::Routine FadeEffect(float duration);
    engine::Routine ShowObjectiveText();
    engine::Routine PlayEffect(std::shared_ptr<engine::AudioClip> clip, float DelayTime);
    engine::Routine RaiseVolume(float ceiling, float perSecond);
    engine::Routine LowerVolume();
    engine::Routine LevelCompleted();
    engine::Routine AnimateEffect(int Totalvalue, engine::Handle<engine::Text> TargetText);
    engine::Routine ShowRewardedAd();
    void SetCarSoundShown(bool shown);

    engine::Handle<engine::DashboardInputs> dashboardInputs;
    engine::Handle<engine::DashboardDisplay> dashboardDisplay;
    engine::Handle<engine::MobileButtons> mobileButtons;
};

// Registers UIManager with its scene fields and bound operations.
void registerUIManagerTypes();
