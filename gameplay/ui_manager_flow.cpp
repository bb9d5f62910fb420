// The HUD's pause and navigation buttons, the level-complete sequence and the double reward.
#include <algorithm>

#include "core/game_manager.hpp"
#include "engine/runtime/world.hpp"
#include "gameplay/game_play_handler.hpp"
#include "gameplay/reward_request.hpp"
#include "gameplay/ui_manager.hpp"

// ---- Pause and navigation -------------------------------------------------------------------------

void UIManager::SetCarSoundShown(bool shown) { GamePlayHandler::instance->CarSound->setActive(shown); }

// Stopping the world's time is undone by OnClickResumeGame, OnClickHomeBtn and onRestrat, which
// each set the scale back to 1; a further way out of the pause panel has to do the same.
void UIManager::OnClickShowPausePanel() {
    AdLoadingPanel->setActive(false);
    OnStopTimer(1);
    SetMusicbg(PauseClip);
    SetCarSoundShown(false);
    PausePanel->setActive(true);
    world().setTimeScale(0);
}

void UIManager::OnClickResumeGame() {
    OnStopTimer(0);
    // The car sound returns only if CarSoundCheck is set, since pausing hid it without recording
    // whether it was on.
    if (GamePlayHandler::instance->CarSoundCheck) SetCarSoundShown(true);
    SetMusicbg(GameplayMusic);
    PausePanel->setActive(false);
    world().setTimeScale(1);
}

void UIManager::OnClickHomeBtn() {
    // Going home during an unfinished level keeps the current level, because TempLevelUp acts only
    // once IsLevelCompleted is set.
    TempLevelUp();
    world().setTimeScale(1);
    world().loadSceneAsync("MainMenu");
}

void UIManager::onRestrat() {
    world().setTimeScale(1);
    world().loadSceneAsync("Gameplay");
}

void UIManager::OnClickNextBtn() {
    TempLevelUp();
    world().loadSceneAsync("Gameplay");
}

// Moves to the next of the levels 0 to 9 and wraps at the end: 8 becomes 9, 9 becomes 0. `level`
// is a reference, so the write lands in the GameManager directly.
void UIManager::TempLevelUp() {
    if (!IsLevelCompleted || !GameManager::instance) return;
    int& level = GameManager::instance->CurrentLevel;
    level = level < 9 ? level + 1 : 0;
}

void UIManager::StartTimer() {
    // The latch is not cleared when the timer stops, so later calls do not restart it.
    if (TimerStartOneTime) return;
    timerForAD->object().setActive(true);
    timerForAD->StopTimer = false;
    TimerStartOneTime = true;
}

void UIManager::OnStopTimer(int value) { timerForAD->OnStopTimer(value); }

// ---- Level complete -------------------------------------------------------------------------------

void UIManager::ShowLevelComplete() {
    // Completion can be reported more than once; this guard keeps the reward routine from being
    // started again. The two cues, at 0.5 s and 1.5 s, both fall within the 3 s that
    // LevelCompleted waits before showing the panel.
    if (IsLevelCompleted) return;
    OnStopTimer(1);
    AdLoadingPanel->setActive(false);
    HideCurrentControlsUI();
    EffectPlay("LevelCompleteEffect", 0.5f);
    EffectPlay("LevelCompleteEffect2", 1.5f);
    SetCarSoundShown(false);
    startRoutine(LevelCompleted());
    IsLevelCompleted = true;
    LevelCompleteAdInter->setActive(true);
}

engine::Routine UIManager::LevelCompleted() {
    MusicStopEffectVolume();
    co_await engine::WaitSeconds{3};
    SetReward();
    SetMusicbg(PauseClip);
    startRoutine(RaiseVolume(0.45f, 0.09f));
    LevelCompeletPanel->setActive(true);
    WalkingPeople->setActive(false);
    // Level 9 is the last before TempLevelUp wraps to 0, so finishing it raises no progress.
    if (GameManager::instance && GameManager::instance->CurrentLevel <= 8)
        LevelUpdate(GameManager::instance->CurrentLevel);
    if (RewardRequest::AnalyticsOn() && GameManager::instance)
        world().analytics().logEvent("LevelCompleted_" + std::to_string(GameManager::instance->CurrentLevel));
    GamePlayHandler::instance->LevelCompleteDisableAllItems();
}

// Replaying an earlier level changes nothing: with a stored selection of 5, index 2 is ignored and
// index 5 raises it to 6. The caller must have checked that GameManager::instance exists.
void UIManager::LevelUpdate(int index) {
    GameManager& progress = *GameManager::instance;
    if (index >= progress.CurrentLevelSelection())
        progress.setCurrentLevelSelection(addSaturated(progress.CurrentLevelSelection(), 1));
}

void UIManager::SetReward() {
    if (GameManager::instance) GameManager::instance->addCoins(LevelReward);
    // Read after addCoins, so that the total is taken once the reward has been credited.
    TotalReward = GameManager::StoredCoins(world().prefs());
    startRoutine(AnimateEffect(LevelReward, LevelRewardText));
}

// Counts 0 -> Totalvalue in steps of 20 a frame. The first count (the level reward) waits 2.6 s and
// then hands over to the count of the total, which waits 0.1 s.
engine::Routine UIManager::AnimateEffect(int Totalvalue, engine::Handle<engine::Text> TargetText) {
    int counter = 0;
    co_await engine::WaitSeconds{LevelRewardCheck ? 0.1f : 2.6f};
    // A value of 50 is shown as 20, 40, 50, the last step being clipped by min. A value of 0 skips
    // the loop and leaves the text as it was, but the hand-over below still happens.
    while (counter < Totalvalue) {
        counter = addSaturated(counter, 20);
        TargetText->setText(std::to_string(std::min(counter, Totalvalue)));
        co_await engine::NextFrame{};
    }
    if (LevelRewardCheck) co_return;
    LevelRewardCheck = true;
    // TotalReward is read here, when the first count ends, not when it began.
    startRoutine(AnimateEffect(TotalReward, TotalScoreText));
}

void UIManager::OnClickWatchVideoDoubleReward() { startRoutine(ShowRewardedAd()); }

engine::Routine UIManager::ShowRewardedAd() {
    // Load() returns how long to wait before the video is shown.
    Timer_xXx = RewardRequest::Load();
    co_await engine::WaitSeconds{Timer_xXx};
    RewardRequest::Show(engine::whileAlive(engine::Handle<UIManager>(this), [](UIManager& ui) { ui.DoubleReward(); }));
}

// The doubled total replaces the balance instead of being added to it, so SetReward must have
// filled TotalReward first: 120 becomes 240.
void UIManager::DoubleReward() {
    TotalReward = addSaturated(TotalReward, TotalReward);
    if (GameManager::instance) GameManager::instance->setCoins(TotalReward);
    if (TotalReward < 40) {
        LevelRewardCheck = true;
        TotalReward = 50;
    }
    startRoutine(AnimateEffect(TotalReward, TotalScoreText));
}
