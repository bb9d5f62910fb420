#pragma once
// The HUD as the level controller, walking and driving and the vehicle rig use it: the hooks they
// call while a level runs (the objective panel, the level label, the control-set swaps, the get-in
// buttons, the hand brake, the door sounds, the fuel gauge and timer). The HUD itself (UIManager, ui_manager.hpp)
// builds on all three, so they reach it through this interface: the HUD fills `hud` when it is
// created, and the slot reads empty in a scene without a HUD.
#include <string>

#include "engine/media/ui.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"
#include "gameplay/fuel_timer.hpp"

class HudHooks : public engine::Component {
public:
    static engine::Handle<HudHooks> hud;

    engine::Handle<engine::Text> CurrentLevel;  // level number label
    engine::ObjectRef Veh_ControlsPanel;        // car controls (may be absent); children 0, 1 animate apart
    engine::ObjectRef FuleImage;                // fuel gauge group
    engine::Handle<FuelTimer> timerForAD;
    bool isCurrentCarControls = false;       // the car controls are the current set
    bool ObjectivePanelShowAlready = false;  // the level controller shows the objective once

    // Shows the objective panel and types out the level's objective.
    virtual void ObjectivePanelShow() = 0;
    // Swap to the on-foot / the car control set.
    virtual void Tps_ControlActive() = 0;
    virtual void Veh_ControlActive() = 0;
    // 1: the get-in button with fade, 0: the plain one, set active to valueActive; else nothing.
    virtual void SetSttingBtn(int value, bool valueActive) = 0;
    virtual void OnStopCarUseHandBreak(bool value) = 0;
    // Plays the named sound cue after DelayTime seconds ("CarDoorOpen", "CarDoorClose", ...).
    virtual void EffectPlay(std::string value, float DelayTime) = 0;
};
