// Level controller: start-up, placement, objective hand-off, the target chain with minimap, path and
// traffic, the completion hand-off and the wheel renderers.
#include <string>

#include "core/game_manager.hpp"
#include "core/preference_keys.hpp"
#include "engine/base/errors.hpp"
#include "engine/kits/character/character.hpp"
#include "engine/kits/minimap/minimap.hpp"
#include "engine/kits/traffic/traffic.hpp"
#include "engine/kits/vehicle/vehicle.hpp"
#include "engine/media/animation.hpp"
#include "engine/media/render.hpp"
#include "engine/physics/physics.hpp"
#include "engine/runtime/world.hpp"
#include "gameplay/game_play_handler.hpp"
#include "gameplay/hud_hooks.hpp"
#include "gameplay/path_draw_to_testination.hpp"
#include "gameplay/player_manager.hpp"
#include "gameplay/reward_request.hpp"

engine::Handle<GamePlayHandler> GamePlayHandler::instance;

namespace {

// Puts `object` at the position and rotation of `place`.
void placeAt(engine::SceneObject& object, const engine::SceneObject& place) {
    object.transform().setPosition(place.transform().position());
    object.transform().setRotation(place.transform().rotation());
}

}  // namespace

engine::Handle<GamePlayHandler> GamePlayHandler::Instance(engine::World& world) {
    if (!instance) {
        engine::SceneObject& bare = world.createObject("GamePlayHandler");
        // Switched off before the component is added, so that onEnabled does not run on a bare
        // handler: it needs TP_Player and the level lists, which this one does not have.
        bare.setActive(false);
        instance = &bare.addComponent<GamePlayHandler>();
    }
    return instance;
}

void GamePlayHandler::onCreated() { instance = this; }

void GamePlayHandler::onEnabled() {
    // Must run first: it settles CurrentLevel, CurrentMode and WheelIndex, and the steps after it
    // depend on the level and mode.
    _Test();
    if (CurrentLevel == 8) {
        CurrentOtherVehicleIndex = 1;
    } else if (CurrentLevel == 7) {
        CurrentOtherVehicleIndex = 2;
    } else if (CurrentLevel == 10) {
        // _Test has already turned a GameManager level above 9 into 0, so 10 gets here from the
        // test value or from the handler's own CurrentLevel.
        CurrentLevel = 0;
        CurrentOtherVehicleIndex = 0;
    } else {
        CurrentOtherVehicleIndex = 0;
    }
    InitializeLevel();
    if (RewardRequest::AnalyticsOn())
        world().analytics().logEvent("GamePlay_LevelStart_" + std::to_string(CurrentLevel));
    // Levels count from 0 in the code and from 1 on screen: index 4 is logged as
    // GamePlay_LevelStart_4 and shown as 5.
    if (HudHooks* hud = HudHooks::hud.get())
        hud->CurrentLevel->setText(std::to_string(CurrentLevel + 1));
    else
        world().log().info("NotCreate");
    // The stored value means 0 = sound on, as the menu and the in-level buttons both write it.
    CarSoundCheck = world().prefs().getInt(PrefKeys::carsound, 0) == 0;
}

void GamePlayHandler::_Test() {
    engine::SceneObject& character = *TP_Player;
    vTP_C = character.getComponent<engine::ThirdPersonController>();
    vTP_Ip = character.getComponent<engine::ThirdPersonInput>();
    vTP_A = character.getComponent<engine::Animator>();
    vTP_R = character.getComponent<engine::RigidBody>();
    // Test values win over the GameManager. With neither, the values already on the handler stay.
    if (IsTesting) {
        CurrentLevel = IsTest_Level;
        CurrentMode = IsTest_Mode;
        WheelIndex = IsTest_Rim;
    } else if (GameManager* manager = GameManager::instance.get()) {
        // The reset is written back to the manager, so a level of 10 becomes 0 for its other
        // readers too.
        if (manager->CurrentLevel > 9) manager->CurrentLevel = 0;
        CurrentLevel = manager->CurrentLevel;
        CurrentMode = manager->CurrentMode;
        WheelIndex = manager->CurrentRimIndex;
    }
    world().log().info("Cnt L:_" + std::to_string(CurrentLevel));
    world().log().info("Cnt M:_" + std::to_string(CurrentMode));
    world().log().info("Cnt R:_" + std::to_string(WheelIndex));
}

Level& GamePlayHandler::currentLevelData() {
    // Looked up afresh on each call and returned for writing: SetDestinationNextTargetOnMap
    // changes NextDetinationIndex in the list itself, so the position in the chain lasts between
    // calls.
    return engine::at(engine::at(GameModes, CurrentMode, "GameModes").GameLevels, CurrentLevel, "GameLevels");
}

void GamePlayHandler::InitializeLevel() {
    // Mode 1 just switches the level object on. Mode 0 also places the character and vehicles, and
    // opens the objective last, since that step may hand out the controls straight away and needs
    // them in place. An unset level object stops all of it.
    if (CurrentMode == 1) {
        ActiveLevel(currentLevelData().CurrentLevel);
    } else if (CurrentMode == 0) {
        if (ActiveLevel(currentLevelData().CurrentLevel)) {
            SetTPSPos();
            SetVehicalePosition();
            ShowObjectivePanel();
        }
    }
}

bool GamePlayHandler::ActiveLevel(engine::ObjectRef CurrentLevel) {
    // The parameter hides the member of the same name: here CurrentLevel is the level's scene
    // object, not its index.
    if (!CurrentLevel) return false;
    CurrentLevel->setActive(true);
    return true;
}

void GamePlayHandler::SetPosinstart() {
    SetTPSPos();
    SetVehicalePosition();
}

void GamePlayHandler::SetTPSPos() {
    const Level& level = currentLevelData();
    if (!level.isTPSActive || !level.TPSStartPosition) return;
    placeAt(*TP_Player, *level.TPSStartPosition);
    TP_Player->setActive(true);
}

void GamePlayHandler::SetVehicalePosition() {
    const Level& level = currentLevelData();
    // Keep the player car first: both setters can write the shared handling preset, and the last
    // one to do so wins.
    if (level.isPlayerCarActive && level.CarStartPosition) SetPlayerCar(level.CarStartPosition);
    if (level.otherVehicleStartPos) setOthervehical(level.otherVehicleStartPos);
}

void GamePlayHandler::SetPlayerCar(engine::ObjectRef CarPos) {
    engine::CarController::setHandlingPreset(engine::HandlingPreset::Arcade);
    // An index outside the list (a scene value, negative too) places no car; the level still starts.
    if (CurrentCarIndex < 0 || CurrentCarIndex >= static_cast<int>(PlayerCar.size())) return;
    engine::CarController& car = *PlayerCar[static_cast<std::size_t>(CurrentCarIndex)];
    // Puts back the speed limit and gear setting that ChangeGear alters, so each placement starts
    // the car from the same values.
    car.maxSpeed = 150;
    car.driveType = engine::DriveType::AllWheels;
    car.semiAutomaticGear = false;
    placeAt(car.object(), *CarPos);
    if (PlayerManager* rig = car.object().getComponent<PlayerManager>()) {
        const Level& level = currentLevelData();
        rig->IsDirtAlready = level.isAlreadyCarDirty;
        if (CurrentLevel == 5) rig->CarIsDirtyOrNot = level.isCarDirtyEffect;
    }
    // Switched on last, so the car appears at its start point with its dirt flags already set.
    car.object().setActive(true);
}

void GamePlayHandler::setOthervehical(engine::ObjectRef CarPos) {
    if (!currentLevelData().isOtherVehicaleActive) return;
    // With two vehicles listed, index 2 ends here, before the preset is changed, so a player car
    // placed earlier keeps Arcade.
    if (CurrentOtherVehicleIndex >= static_cast<int>(PlayerOtherVehicleList.size())) return;
    // The preset is kit-wide: placed after the player car, it applies to both.
    engine::CarController::setHandlingPreset(engine::HandlingPreset::Simulator);
    engine::CarController& vehicle =
        *engine::at(PlayerOtherVehicleList, CurrentOtherVehicleIndex, "PlayerOtherVehicleList");
    placeAt(vehicle.object(), *CarPos);
    vehicle.driveType = engine::DriveType::AllWheels;
    vehicle.semiAutomaticGear = false;
    vehicle.object().setActive(true);
}

void GamePlayHandler::ShowObjectivePanel() {
    HudHooks* hud = HudHooks::hud.get();
    if (!hud) return;
    // The first time, just the panel opens and no control mode is chosen here. Once the HUD has
    // the flag set, a later call goes straight to the level's start mode.
    if (hud->ObjectivePanelShowAlready) {
        ActivePlayerActivationHiraricy(currentLevelData().ActiveControllerStartIndex);
    } else {
        hud->ObjectivePanelShow();
        hud->ObjectivePanelShowAlready = true;
    }
}

std::string GamePlayHandler::GetObjective() { return currentLevelData().ObjectiveTask; }

bool GamePlayHandler::isActiveTPS() { return currentLevelData().isTPSActive; }

bool GamePlayHandler::istrailerAttached() { return currentLevelData().isTrailerAttached; }

void GamePlayHandler::SetMapStaringPosition(engine::ObjectRef StartPoint) {
    // Camera, route and map item are handled separately, so a start point that lacks one still
    // gets the others. StartPoint itself must be set.
    if (auto* mapCamera = StartPoint->getComponent<engine::MinimapCamera>(); mapCamera && MinimapInUI) {
        MinimapInUI->setCamera(mapCamera);
        MinimapInUI->object().setActive(true);
    }
    if (MinimapRoute) MinimapRoute->setStartPoint(StartPoint);
    if (auto* item = StartPoint->getComponent<engine::MinimapItem>()) item->setEnabled(true);
}

void GamePlayHandler::SetDestination(int value) {
    const Level& level = currentLevelData();
    // The marker goes to the level's point, when the level has one.
    const auto place = [](const engine::ObjectRef& marker, const engine::ObjectRef& point) {
        if (point) placeAt(*marker, *point);
    };
    switch (value) {
    case ControlMode::OnFoot: place(PersonDestinationPartical, level.TPSDestinationPoint); break;
    case ControlMode::PlayerCar: place(CarDestinationPartical, level.CarDestinationPoint); break;
    case ControlMode::OtherVehicle: place(othervehiclePartical, level.otherVehicleDestinationPos); break;
    default: break;
    }
}

void GamePlayHandler::SetDestinationNextTargetOnMap() {
    Level& level = currentLevelData();
    SetDestinationOnMap(level.NextDetinationIndex);
    // Moved on after the lookup: starting from 0, the first call shows target 0 and stores 1,
    // which SetSittingButton then reads. The index goes on rising past the end, where
    // SetDestinationOnMap just stops the timer.
    level.NextDetinationIndex += 1;
}

void GamePlayHandler::SetDestinationOnMap(int value) {
    const std::vector<engine::ObjectRef>& targets = currentLevelData().NextDetinationTarget;
    // Past the end of the chain the level has nothing left to reach: the fuel stops running out.
    if (value >= static_cast<int>(targets.size()) || !engine::at(targets, value, "NextDetinationTarget")) {
        HudHooks::hud->timerForAD->OnStopTimer(1);
        return;
    }
    const engine::ObjectRef target = targets[static_cast<std::size_t>(value)];
    if (auto* item = target->getComponent<engine::MinimapItem>(); item && MinimapInUI) {
        MinimapInUI->setTarget(item);
        MinimapInUI->object().setActive(true);
    }
    // For the first target, previous is the target itself, so nothing is hidden and the distance
    // added is 0. With value 2, target 1 is hidden and the straight line from target 1 to target 2
    // is added.
    const engine::ObjectRef previous = targets[static_cast<std::size_t>(value == 0 ? 0 : value - 1)];
    if (previous) {
        if (value != 0) previous->setActive(false);
        CalculateDistance(previous, target);
    }
    if (MinimapRoute) MinimapRoute->setDestinationPoint(target);
    target->setActive(true);
    if (SetPath) {
        // The path's own target object is moved to the new place rather than swapped for the
        // level's target. Setting StartPathDraw also starts the drawing again after a StopCar.
        SetPath->target->transform().setPosition(target->transform().position());
        SetPath->target->setActive(true);
        SetPath->StartPathDraw = true;
    }
}

void GamePlayHandler::CalculateDistance(engine::ObjectRef startPos, engine::ObjectRef EndPos) {
    // Adds to a running total and does not reset it: legs of 100 and 50 give 150.
    DistanceCalculate += engine::distance(startPos->transform().position(), EndPos->transform().position());
}

void GamePlayHandler::SetTrafficPlayerTarget(engine::ObjectRef Target) { TrafficSystem->setPlayer(Target); }

void GamePlayHandler::ActiveTraffic() { TrafficSystem->object().setActive(true); }

void GamePlayHandler::CurrentObjectDisable() {
    // The path object stays active and just its drawing flag is cleared; ResumeCarControler or the
    // next target sets it again.
    if (SetPath) SetPath->StartPathDraw = false;
}

void GamePlayHandler::SetPathTarget(engine::Handle<engine::NavAgent>, engine::ObjectRef Target) {
    if (SetPath) SetPath->target = Target;
}

void GamePlayHandler::SetPathStartingPos() {
    if (!SetPath) return;
    // The path goes off and on again around the change, so that it is enabled with the new target
    // already in place.
    SetPath->object().setActive(false);
    SetPath->target = StartPos;
    SetPath->object().setActive(true);
}

void GamePlayHandler::LevelCompleteDisableAllItems() {
    TrafficHolder->setActive(false);
    Environment->setActive(false);
    // The handle may be empty, since it is filled by setCurrentVehical when a vehicle is taken
    // over.
    if (CurrentPlayerCar) CurrentPlayerCar->object().setActive(false);
    currentLevelData().CurrentLevel->setActive(false);
}

void GamePlayHandler::GetCarWheels(engine::ObjectRef target) {
    auto* renderer = target->getComponent<engine::MeshRenderer>();
    // meshRenderers must have its size beforehand, because slots are filled, not added. Objects
    // without a renderer and calls beyond the last slot are ignored. The line below is logged when
    // slot 3, the fourth, is filled.
    if (!renderer || indexwheels >= static_cast<int>(meshRenderers.size())) return;
    engine::at(meshRenderers, indexwheels, "meshRenderers") = renderer;
    indexwheels += 1;
    if (indexwheels == 4) world().log().info("GetCarWheels");
}

// Despite its name this sets nothing: it gives out the list itself, so a caller's changes show up
// here. Slots that GetCarWheels has not filled keep what they held.
std::vector<engine::Handle<engine::MeshRenderer>>& GamePlayHandler::SetCarWheels() { return meshRenderers; }
