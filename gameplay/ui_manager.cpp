// The HUD's life and its control sets: swaps, hiding and showing, pedals, get-in and skip buttons.
#include "gameplay/ui_manager.hpp"

#include "core/preference_keys.hpp"
#include "engine/runtime/world.hpp"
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

}  // namespace

void UIManager::onCreated() {
    instance = this;
    hud = this;
}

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
        world().log().warning(
            "UIP_Veh: the dashboard components are missing on CanvesControls; the car "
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
