#include "gameplay/ui_manager.hpp"

#include <algorithm>
#include <utility>

#include "ads/reward_request.hpp"
#include "core/game_manager.hpp"
#include "core/preference_keys.hpp"
#include "engine/reflection.hpp"
#include "engine/world.hpp"
#include "gameplay/game_play_handler.hpp"

engine::Handle<UIManager> UIManager::instance;

namespace {

engine::TweenRef scaleTo(const engine::ObjectRef& panel, float to, float seconds) {
    return panel->world().tweens().scale(panel, to, seconds);
}

// A finger on the button no longer counts, and it forgets its feedback and slow start.
void releasePedal(const engine::Handle<engine::PedalButton>& pedal) {
    pedal->held = false;
    pedal->pressFeedback = false;
    pedal->slowStart = false;
}

// The byte length of each prefix of whole UTF-8 characters, from the empty one to the whole text.
std::vector<std::size_t> characterPrefixes(const std::string& text) {
    std::vector<std::size_t> ends{0};
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool continuation = (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
        if (!continuation && i > 0) ends.push_back(i);
    }
    if (!text.empty()) ends.push_back(text.size());
    return ends;
}

}  // namespace

void UIManager::onCreated() { instance = this; }

void UIManager::onEnabled() {
    LevelStartFade({});
    SetMusicbg(GameplayMusic);
    GearSystem->setActive(false);
}

void UIManager::onFirstFrame() {
    if (CanvesControls) GetVeh_ControlsScriptsData();
}

// ---- Control sets ---------------------------------------------------------------------------------

void UIManager::Tps_ControlActive() {
    isCurrentCarControls = false;
    HandBreak->held = true;
    TouchControl->setEnabled(true);
    if (TPS_ControlsPanel) {
        scaleTo(TPS_ControlsPanel, 0, 0.01f);
        TPS_ControlsPanel->setActive(true);
    }
    const engine::Handle<UIManager> self(this);
    const auto shown = engine::whileAlive(self, [](UIManager& ui) {
        ui.HandBreak->held = false;
        ui.CurrentLevelObj->setActive(true);
    });
    const auto growOnFoot = engine::whileAlive(self, [shown](UIManager& ui) {
        ui.Veh_ControlsScriptActive(false);
        if (!ui.TPS_ControlsPanel) return shown();
        ui.TPS_ControlsPanel->setActive(true);
        scaleTo(ui.TPS_ControlsPanel, 1, 0.7f).then(shown);
    });
    if (!Veh_ControlsPanel) return growOnFoot();
    world().log().info("UIP_Top C");
    // Shrinks over 0.7 s, and once more (already at 0) over 0.7 s before the on-foot panel grows.
    scaleTo(Veh_ControlsPanel, 0, 0.7f).then(engine::whileAlive(self, [self, growOnFoot](UIManager& ui) {
        scaleTo(ui.Veh_ControlsPanel, 0, 0.7f).then(engine::whileAlive(self, [growOnFoot](UIManager& again) {
            again.Veh_ControlsPanel->setActive(false);
            growOnFoot();
        }));
    }));
}

void UIManager::Veh_ControlActive() {
    if (!dashboardInputs || !dashboardDisplay || !mobileButtons) GetVeh_ControlsScriptsData();
    if (!dashboardInputs || !dashboardDisplay || !mobileButtons)
        world().log().warning("UIP_Veh: the dashboard components are missing on CanvesControls; the car "
                              "controls cannot drive");
    isCurrentCarControls = true;
    world().log().info("UIP_Veh");
    if (Veh_ControlsPanel) scaleTo(Veh_ControlsPanel, 0, 0.01f);
    Veh_ControlsScriptActive(true);
    const engine::Handle<UIManager> self(this);
    const auto shown = engine::whileAlive(self, [](UIManager& ui) {
        if (ui.TPS_ControlsPanel) ui.TPS_ControlsPanel->setActive(false);
        ui.CurrentLevelObj->setActive(true);
    });
    const auto growCar = engine::whileAlive(self, [shown](UIManager& ui) {
        if (!ui.Veh_ControlsPanel) return shown();
        ui.Veh_ControlsPanel->setActive(true);
        scaleTo(ui.Veh_ControlsPanel, 1, 1.2f).then(shown);
    });
    if (!TPS_ControlsPanel) return growCar();
    scaleTo(TPS_ControlsPanel, 0, 0.7f).then(growCar);
}

void UIManager::Veh_ControlsScriptActive(bool value) {
    if (dashboardInputs) dashboardInputs->setEnabled(value);
    if (dashboardDisplay) dashboardDisplay->setEnabled(value);
    if (mobileButtons) mobileButtons->setEnabled(value);
    TouchControl->setEnabled(!value);
}

void UIManager::GetVeh_ControlsScriptsData() {
    if (!CanvesControls) return;
    dashboardInputs = CanvesControls->getComponentInChildren<engine::DashboardInputs>(true);
    dashboardDisplay = CanvesControls->getComponentInChildren<engine::DashboardDisplay>(true);
    mobileButtons = CanvesControls->getComponentInChildren<engine::MobileButtons>(true);
}

void UIManager::Show_Veh_Control() {
    world().log().info("UIP_Show");
    const auto handBack = [] { GamePlayHandler::instance->ResumeCarControler(); };
    if (!Veh_ControlsPanel) return handBack();
    scaleTo(Veh_ControlsPanel, 1, 1).then(handBack);
}

void UIManager::Hide_Veh_Control() {
    StopCarInput();
    CurrentLevelObj->setActive(false);
    world().log().info("UIP_Hide");
    if (Veh_ControlsPanel) scaleTo(Veh_ControlsPanel, 0, 0.3f);
}

void UIManager::Hide_TPS_Control(float value) {
    CurrentLevelObj->setActive(false);
    if (TPS_ControlsPanel) scaleTo(TPS_ControlsPanel, value, 0.5f);
}

void UIManager::HideCurrentControlsUI() {
    if (isCurrentCarControls)
        Hide_Veh_Control();
    else
        Hide_TPS_Control(0.5f);  // the on-foot panel stays visible at half size
}

void UIManager::ActiveCurrentControlsUI() {
    if (isCurrentCarControls)
        Show_Veh_Control();
    else
        Tps_ControlActive();
}

void UIManager::ResetCarUI() {
    world().log().info("UIP_Reset");
    if (Veh_ControlsPanel) {
        scaleTo(Veh_ControlsPanel, 1, 1).then(engine::whileAlive(engine::Handle<UIManager>(this), [](UIManager& ui) {
            const std::vector<engine::SceneObject*> parts = ui.Veh_ControlsPanel->children();
            scaleTo(engine::at(parts, 1, "Veh_ControlsPanel children")->ref(), 0, 0.3f);
            engine::at(parts, 0, "Veh_ControlsPanel children")->setActive(true);
        }));
    }
    Show_Veh_Control();
}

void UIManager::StopCarInput() {
    releasePedal(GasInput);
    releasePedal(LeftTurnInput);
    releasePedal(RightTurnInput);
}

void UIManager::ResumeCarInput() {
    for (const engine::Handle<engine::PedalButton>* pedal : {&BreakInput, &GasInput, &LeftTurnInput, &RightTurnInput}) {
        engine::PedalButton& button = pedal->required();
        button.transform().setLocalScale({1, 1, 1});
        button.held = false;
        button.pressFeedback = true;
        button.slowStart = true;
    }
}

void UIManager::OnStopCarUseHandBreak(bool value) { HandBreak->held = value; }

void UIManager::SetSttingBtn(int value, bool valueActive) {
    if (value == 1)
        EnterCarBtnwithFadeSystem->setActive(valueActive);
    else if (value == 0)
        EnterCarBtn->setActive(valueActive);
}

void UIManager::ActiveAndDeactivateSkipBtn(bool value) {
    SkipBtn->setActive(value);
    if (!value) FadeImage->object().setActive(false);
}

void UIManager::ActivePetrolFillingUIShow(bool value) {
    if (PetrolFilling) PetrolFilling->setActive(value);
}

void UIManager::ActiveJoystickIndicator(bool Value) { JoySticIndicator->setActive(Value); }

void UIManager::ActiveSwipIndicator(bool Value) {
    SwiptIndicatorMark->setActive(Value);
    if (!Value) return;
    world().prefs().setInt(PrefKeys::SwipIndi, 1);
    JoySticIndicator->setActive(false);
}

void UIManager::OFFIndicators() {
    JoySticIndicator->setActive(false);
    SwiptIndicatorMark->setActive(false);
}

// ---- Fades and the objective ----------------------------------------------------------------------

// Black at once, held for 0.7 s, then 2 s back to clear and the image hidden. The hold is a tween of
// its own from black to black: an alpha tween would start from the alpha it finds, which is still
// clear in the frame the fade begins, and turn the hold into a slow fade-in.
void UIManager::LevelStartFade(engine::ObjectRef hideWhenShown) {
    engine::Tweens& tweens = world().tweens();
    engine::tweenAlpha(tweens, *FadeImage, 1, 0.01f);
    FadeImage->object().setActive(true);
    if (hideWhenShown) hideWhenShown->setActive(false);
    const engine::Handle<engine::Image> fade = FadeImage;
    tweens.value(fade->object().ref(), 1, 1, 0.7f, [fade](float alpha) { fade->setAlpha(alpha); }).then([fade] {
        engine::tweenAlpha(fade->world().tweens(), *fade, 0, 2).then([fade] { fade->object().setActive(false); });
    });
}

void UIManager::HideObj() {
    SoundSource->stop();
    SoundSource->playOneShot(BtnClickSound);
    SoundSource->play();
    LevelStartFade(ObjectivePanel);
    GamePlayHandler::instance->ActiveTraffic();
}

void UIManager::ObjectivePanelShow() {
    ObjectivePanel->setActive(true);
    startRoutine(ShowObjectiveText());
}

engine::Routine UIManager::ShowObjectiveText() {
    co_await engine::WaitSeconds{0.7f};
    SoundSource->playOneShot(TextTypingS);
    const std::string objective = GamePlayHandler::instance->GetObjective();
    for (const std::size_t length : characterPrefixes(objective)) {
        ObjectiveText->setText(objective.substr(0, length));
        co_await engine::WaitSeconds{DelayTyping};
    }
    SoundSource->stop();
}

void UIManager::OnShowFadeOnOffEffect(float duration) { startRoutine(FadeEffect(duration)); }

engine::Routine UIManager::FadeEffect(float duration) {
    engine::Tweens& tweens = world().tweens();
    engine::tweenAlpha(tweens, *FadeImage, 0, 0.01f);
    co_await engine::WaitSeconds{0.2f};
    FadeImage->object().setActive(true);
    co_await engine::WaitSeconds{0.2f};
    engine::tweenAlpha(tweens, *FadeImage, 1, duration - 0.5f);
    co_await engine::WaitSeconds{duration};
    const engine::Handle<engine::Image> fade = FadeImage;
    engine::tweenAlpha(tweens, *FadeImage, 0, 1).then([fade] { fade->object().setActive(false); });
}

void UIManager::ActiveCutCameMidLevelEffect() {
    HideCurrentControlsUI();
    startRoutine(FadeEffect(1));
}

// ---- Sound cues and music -------------------------------------------------------------------------

void UIManager::EffectPlay(std::string value, float DelayTime) {
    const std::pair<const char*, const std::shared_ptr<engine::AudioClip>*> cues[] = {
        {"LevelCompleteEffect", &LevelCompleteClip}, {"LevelCompleteEffect2", &LevelCompleteClip2},
        {"CheckPoint", &CheckPointHit},              {"CarEnter", &CarEnterSound},
        {"CarDoorOpen", &CarDoorOpenSound},          {"CarDoorClose", &CarDoorCloseSound},
    };
    if (value == "carhorn") {
        startRoutine(PlayEffect(engine::at(CarHorns, 0, "CarHorns"), DelayTime));
        return;
    }
    for (const auto& [name, clip] : cues)
        if (value == name) {
            startRoutine(PlayEffect(*clip, DelayTime));
            return;
        }
}

engine::Routine UIManager::PlayEffect(std::shared_ptr<engine::AudioClip> clip, float DelayTime) {
    co_await engine::WaitSeconds{DelayTime};
    SoundSource->playOneShot(clip);
}

void UIManager::CarHorn() { SoundSource->playOneShot(engine::at(CarHorns, HornIndex, "CarHorns")); }

void UIManager::SetMusicbg(std::shared_ptr<engine::AudioClip> clip) {
    MusicSource->setClip(std::move(clip));
    MusicSource->play();
}

void UIManager::StartSlowEffectVolume() {
    if (StartGameplayMusic) return;
    StartGameplayMusic = true;
    startRoutine(RaiseVolume(0.45f, 0.09f));
}

void UIManager::StartSlowEffectVolumeDirect() { startRoutine(RaiseVolume(0.6f, 0.1f)); }

void UIManager::MusicStopEffectVolume() { startRoutine(LowerVolume()); }

void UIManager::MusicVolumeSet(float value) { MusicSource->setVolume(value); }

engine::Routine UIManager::RaiseVolume(float ceiling, float perSecond) {
    while (MusicSource->volume() < ceiling) {
        MusicSource->setVolume(MusicSource->volume() + perSecond * world().time().deltaTime);
        co_await engine::NextFrame{};
    }
}

engine::Routine UIManager::LowerVolume() {
    constexpr float floor = 0.01f;
    while (MusicSource->volume() > floor) {
        MusicSource->setVolume(StopMusic ? floor : MusicSource->volume() - 0.1f * world().time().deltaTime);
        co_await engine::NextFrame{};
    }
}

// ---- Pause and navigation -------------------------------------------------------------------------

void UIManager::SetCarSoundShown(bool shown) { GamePlayHandler::instance->CarSound->setActive(shown); }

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
    if (GamePlayHandler::instance->CarSoundCheck) SetCarSoundShown(true);
    SetMusicbg(GameplayMusic);
    PausePanel->setActive(false);
    world().setTimeScale(1);
}

void UIManager::OnClickHomeBtn() {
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

void UIManager::TempLevelUp() {
    if (!IsLevelCompleted || !GameManager::instance) return;
    int& level = GameManager::instance->CurrentLevel;
    level = level < 9 ? level + 1 : 0;
}

void UIManager::StartTimer() {
    if (TimerStartOneTime) return;
    timerForAD->object().setActive(true);
    timerForAD->StopTimer = false;
    TimerStartOneTime = true;
}

void UIManager::OnStopTimer(int value) { timerForAD->OnStopTimer(value); }

// ---- Level complete -------------------------------------------------------------------------------

void UIManager::ShowLevelComplete() {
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
    if (GameManager::instance && GameManager::instance->CurrentLevel <= 8)
        LevelUpdate(GameManager::instance->CurrentLevel);
    if (RewardRequest::AnalyticsOn() && GameManager::instance)
        world().analytics().logEvent("LevelCompleted_" + std::to_string(GameManager::instance->CurrentLevel));
    GamePlayHandler::instance->LevelCompleteDisableAllItems();
}

void UIManager::LevelUpdate(int index) {
    GameManager& progress = *GameManager::instance;
    if (index >= progress.CurrentLevelSelection())
        progress.setCurrentLevelSelection(addSaturated(progress.CurrentLevelSelection(), 1));
}

void UIManager::SetReward() {
    if (GameManager::instance) GameManager::instance->addCoins(LevelReward);
    TotalReward = world().prefs().getInt(PrefKeys::TotalCoins, 0);
    startRoutine(AnimateEffect(LevelReward, LevelRewardText));
}

// Counts 0 -> Totalvalue in steps of 20 a frame. The first count (the level reward) waits 2.6 s and
// then hands over to the count of the total, which waits 0.1 s.
engine::Routine UIManager::AnimateEffect(int Totalvalue, engine::Handle<engine::Text> TargetText) {
    int counter = 0;
    co_await engine::WaitSeconds{LevelRewardCheck ? 0.1f : 2.6f};
    while (counter < Totalvalue) {
        counter = addSaturated(counter, 20);
        TargetText->setText(std::to_string(std::min(counter, Totalvalue)));
        co_await engine::NextFrame{};
    }
    if (LevelRewardCheck) co_return;
    LevelRewardCheck = true;
    startRoutine(AnimateEffect(TotalReward, TotalScoreText));
}

void UIManager::OnClickWatchVideoDoubleReward() { startRoutine(ShowRewardedAd()); }

engine::Routine UIManager::ShowRewardedAd() {
    Timer_xXx = RewardRequest::Load();
    co_await engine::WaitSeconds{Timer_xXx};
    RewardRequest::Show(engine::whileAlive(engine::Handle<UIManager>(this), [](UIManager& ui) { ui.DoubleReward(); }));
}

void UIManager::DoubleReward() {
    TotalReward = addSaturated(TotalReward, TotalReward);
    if (GameManager::instance) GameManager::instance->setCoins(TotalReward);
    if (TotalReward < 40) {
        LevelRewardCheck = true;
        TotalReward = 50;
    }
    startRoutine(AnimateEffect(TotalReward, TotalScoreText));
}

void registerUIManagerTypes() {
    engine::registerComponent<UIManager>("UIManager")
        .field("TPS_ControlsPanel", &UIManager::TPS_ControlsPanel)
        .field("Veh_ControlsPanel", &UIManager::Veh_ControlsPanel)
        .field("GearSystem", &UIManager::GearSystem)
        .field("EnterCarBtn", &UIManager::EnterCarBtn)
        .field("EnterCarBtnwithFadeSystem", &UIManager::EnterCarBtnwithFadeSystem)
        .field("SkipBtn", &UIManager::SkipBtn)
        .field("PetrolFilling", &UIManager::PetrolFilling)
        .field("SwiptIndicatorMark", &UIManager::SwiptIndicatorMark)
        .field("JoySticIndicator", &UIManager::JoySticIndicator)
        .field("LevelCompeletPanel", &UIManager::LevelCompeletPanel)
        .field("PausePanel", &UIManager::PausePanel)
        .field("CurrentLevelObj", &UIManager::CurrentLevelObj)
        .field("WalkingPeople", &UIManager::WalkingPeople)
        .field("ObjectivePanel", &UIManager::ObjectivePanel)
        .field("LevelCompleteAdInter", &UIManager::LevelCompleteAdInter)
        .field("AdLoadingPanel", &UIManager::AdLoadingPanel)
        .field("FuleImage", &UIManager::FuleImage)
        .field("TouchControl", &UIManager::TouchControl)
        .field("HandBreak", &UIManager::HandBreak)
        .field("GasInput", &UIManager::GasInput)
        .field("BreakInput", &UIManager::BreakInput)
        .field("LeftTurnInput", &UIManager::LeftTurnInput)
        .field("RightTurnInput", &UIManager::RightTurnInput)
        .field("CanvesControls", &UIManager::CanvesControls)
        .field("CurrentLevel", &UIManager::CurrentLevel)
        .field("LevelRewardText", &UIManager::LevelRewardText)
        .field("TotalScoreText", &UIManager::TotalScoreText)
        .field("ObjectiveText", &UIManager::ObjectiveText)
        .field("FadeImage", &UIManager::FadeImage)
        .field("timerForAD", &UIManager::timerForAD)
        .field("MusicSource", &UIManager::MusicSource)
        .field("SoundSource", &UIManager::SoundSource)
        .field("GameplayMusic", &UIManager::GameplayMusic)
        .field("PauseClip", &UIManager::PauseClip)
        .field("LevelCompleteClip", &UIManager::LevelCompleteClip)
        .field("LevelCompleteClip2", &UIManager::LevelCompleteClip2)
        .field("CarEnterSound", &UIManager::CarEnterSound)
        .field("CheckPointHit", &UIManager::CheckPointHit)
        .field("CarDoorOpenSound", &UIManager::CarDoorOpenSound)
        .field("CarDoorCloseSound", &UIManager::CarDoorCloseSound)
        .field("BtnClickSound", &UIManager::BtnClickSound)
        .field("TextTypingS", &UIManager::TextTypingS)
        .field("CarHorns", &UIManager::CarHorns)
        .field("HornIndex", &UIManager::HornIndex)
        .field("DelayTyping", &UIManager::DelayTyping)
        .field("LevelReward", &UIManager::LevelReward)
        .field("IsLevelCompleted", &UIManager::IsLevelCompleted)
        .field("isCurrentCarControls", &UIManager::isCurrentCarControls)
        .field("ObjectivePanelShowAlready", &UIManager::ObjectivePanelShowAlready)
        .field("TimerStartOneTime", &UIManager::TimerStartOneTime)
        .field("TotalReward", &UIManager::TotalReward)
        .field("LevelRewardCheck", &UIManager::LevelRewardCheck)
        .field("StartGameplayMusic", &UIManager::StartGameplayMusic)
        .field("StopMusic", &UIManager::StopMusic)
        .field("Timer_xXx", &UIManager::Timer_xXx)
        .op("Tps_ControlActive", &UIManager::Tps_ControlActive)
        .op("Veh_ControlActive", &UIManager::Veh_ControlActive)
        .op("Veh_ControlsScriptActive", &UIManager::Veh_ControlsScriptActive)
        .op("GetVeh_ControlsScriptsData", &UIManager::GetVeh_ControlsScriptsData)
        .op("Show_Veh_Control", &UIManager::Show_Veh_Control)
        .op("Hide_Veh_Control", &UIManager::Hide_Veh_Control)
        .op("Hide_TPS_Control", &UIManager::Hide_TPS_Control)
        .op("HideCurrentControlsUI", &UIManager::HideCurrentControlsUI)
        .op("ActiveCurrentControlsUI", &UIManager::ActiveCurrentControlsUI)
        .op("ResetCarUI", &UIManager::ResetCarUI)
        .op("StopCarInput", &UIManager::StopCarInput)
        .op("ResumeCarInput", &UIManager::ResumeCarInput)
        .op("OnStopCarUseHandBreak", &UIManager::OnStopCarUseHandBreak)
        .op("ActiveAndDeactivateSkipBtn", &UIManager::ActiveAndDeactivateSkipBtn)
        .op("ActivePetrolFillingUIShow", &UIManager::ActivePetrolFillingUIShow)
        .op("ActiveJoystickIndicator", &UIManager::ActiveJoystickIndicator)
        .op("ActiveSwipIndicator", &UIManager::ActiveSwipIndicator)
        .op("OFFIndicators", &UIManager::OFFIndicators)
        .op("HideObj", &UIManager::HideObj)
        .op("ObjectivePanelShow", &UIManager::ObjectivePanelShow)
        .op("OnShowFadeOnOffEffect", &UIManager::OnShowFadeOnOffEffect)
        .op("ActiveCutCameMidLevelEffect", &UIManager::ActiveCutCameMidLevelEffect)
        .op("CarHorn", &UIManager::CarHorn)
        .op("StartSlowEffectVolume", &UIManager::StartSlowEffectVolume)
        .op("StartSlowEffectVolumeDirect", &UIManager::StartSlowEffectVolumeDirect)
        .op("MusicStopEffectVolume", &UIManager::MusicStopEffectVolume)
        .op("MusicVolumeSet", &UIManager::MusicVolumeSet)
        .op("OnClickShowPausePanel", &UIManager::OnClickShowPausePanel)
        .op("OnClickResumeGame", &UIManager::OnClickResumeGame)
        .op("OnClickHomeBtn", &UIManager::OnClickHomeBtn)
        .op("onRestrat", &UIManager::onRestrat)
        .op("OnClickNextBtn", &UIManager::OnClickNextBtn)
        .op("TempLevelUp", &UIManager::TempLevelUp)
        .op("StartTimer", &UIManager::StartTimer)
        .op("OnStopTimer", &UIManager::OnStopTimer)
        .op("ShowLevelComplete", &UIManager::ShowLevelComplete)
        .op("LevelUpdate", &UIManager::LevelUpdate)
        .op("SetReward", &UIManager::SetReward)
        .op("OnClickWatchVideoDoubleReward", &UIManager::OnClickWatchVideoDoubleReward)
        .op("DoubleReward", &UIManager::DoubleReward);
}
