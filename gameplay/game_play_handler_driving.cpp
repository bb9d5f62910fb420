// Level controller: walking and driving. Control-mode switches, the get-in and stop-walking
// sequences, holding and releasing the car for scripted moments, and the dashboard buttons.
#include "core/preference_keys.hpp"
#include "engine/base/errors.hpp"
#include "engine/kits/character/character.hpp"
#include "engine/kits/vehicle/vehicle.hpp"
#include "engine/media/animation.hpp"
#include "engine/physics/physics.hpp"
#include "engine/runtime/world.hpp"
#include "gameplay/entry_point_check.hpp"
#include "gameplay/game_play_handler.hpp"
#include "gameplay/hud_hooks.hpp"
#include "gameplay/path_draw_to_testination.hpp"
#include "gameplay/player_manager.hpp"

namespace {

void setCameraShown(engine::Component& camera, bool shown) { camera.object().setActive(shown); }

}  // namespace

// ---- Control modes ------------------------------------------------------------------------------

void GamePlayHandler::ActivePlayerActivationHiraricy(int value) {
    // Each of the three modes calls SetDestinationNextTargetOnMap, which moves the level's target
    // chain on by one, so selecting the same mode twice uses up two targets. Other values change
    // nothing.
    switch (value) {
    case ControlMode::OnFoot:
        HudHooks::hud->isCurrentCarControls = false;
        Activation_TPS_UI_ThirdPerson();
        SetMapStaringPosition(TP_Player);
        SetDestination(ControlMode::OnFoot);
        SetDestinationNextTargetOnMap();
        SetTrafficPlayerTarget(TP_Player);
        break;
    case ControlMode::PlayerCar: driveVehicle(engine::at(PlayerCar, CurrentCarIndex, "PlayerCar"), value, true); break;
    case ControlMode::OtherVehicle:
        driveVehicle(engine::at(PlayerOtherVehicleList, CurrentOtherVehicleIndex, "PlayerOtherVehicleList"), value,
                     false);
        break;
    default: break;
    }
}

void GamePlayHandler::driveVehicle(engine::Handle<engine::CarController> car, int mode, bool withDriver) {
    HudHooks::hud->isCurrentCarControls = true;
    // Must come before the destination calls: when the car has a PlayerManager, this makes its
    // DestinationPath the current SetPath, which SetDestinationNextTargetOnMap then aims. It also
    // gives the car to PlayerVeh_Cam before Activation_Vehicle_UI turns that camera on.
    setCurrentVehical(car);
    SetMapStaringPosition(car->object().ref());
    SetDestination(mode);
    SetDestinationNextTargetOnMap();
    Activation_Vehicle_UI();
    SetTrafficPlayerTarget(car->object().ref());
    if (withDriver) showDriverLater(*car);
    engine::CarController::setActivePlayerVehicle(car);
}

void GamePlayHandler::showDriverLater(const engine::CarController& car) {
    const PlayerManager* rig = car.object().getComponent<PlayerManager>();
    if (rig && rig->Driver) startRoutine(DelayObjectActivation(rig->Driver, true, 3));
}

void GamePlayHandler::Activation_TPS_UI_ThirdPerson() {
    setCameraShown(*TPS_Cam, true);
    setCameraShown(*PlayerVeh_Cam, false);
    if (currentLevelData().IsAvailStartCutCam) {
        // Set before the sequence starts, because StartCurcam reads it at its end to choose the
        // on-foot controls over the vehicle ones.
        ActiveControlsTPS = true;
        if (!OneTimePlayStartCutCam) ShowStartCutCam();  // the on-foot controls come when it ends
    } else {
        HudHooks::hud->Tps_ControlActive();
    }
}

void GamePlayHandler::Activation_Vehicle_UI() {
    setCameraShown(*PlayerVeh_Cam, true);
    setCameraShown(*TPS_Cam, false);
    // If the start cut-scene has not been requested yet, it plays now and StartCurcam hands out
    // the vehicle controls when it ends. Later switches show them at once.
    if (currentLevelData().IsAvailStartCutCam && !OneTimePlayStartCutCam)
        ShowStartCutCam();
    else
        HudHooks::hud->Veh_ControlActive();
}

void GamePlayHandler::setCurrentVehical(engine::Handle<engine::CarController> currentcar) {
    // Without a PlayerManager on the car, CarManager and SetPath keep the values of the vehicle
    // before it, while CurrentPlayerCar and the camera still change.
    if (PlayerManager* rig = currentcar->object().getComponent<PlayerManager>()) {
        const Level& level = currentLevelData();
        CarManager = rig;
        rig->istrailerused = level.isTrailerAttached;
        // The old path is hidden before the new one is shown, so calling this again for the same
        // car ends with its path active.
        if (SetPath) SetPath->object().setActive(false);
        SetPath = rig->DestinationPath;
        if (SetPath) SetPath->object().setActive(true);
        rig->IsDirtAlready = level.isAlreadyCarDirty;
        if (CurrentLevel == 5) rig->CarIsDirtyOrNot = level.isCarDirtyEffect;
    }
    CurrentPlayerCar = currentcar;
    PlayerVeh_Cam->playerCar = currentcar;
}

void GamePlayHandler::CarActivation() {
    // Without a start position the car stays where it is. Unlike driveVehicle, this method leaves
    // the target chain and the control panels alone, so the skip can bring the car back after
    // PetralFilling without using up a target.
    if (const engine::ObjectRef start = currentLevelData().CarStartPosition) SetPlayerCar(start);
    const engine::Handle<engine::CarController> car = engine::at(PlayerCar, CurrentCarIndex, "PlayerCar");
    setCurrentVehical(car);
    SetMapStaringPosition(car->object().ref());
    SetTrafficPlayerTarget(car->object().ref());
    showDriverLater(*car);
    engine::CarController::setActivePlayerVehicle(car);
}

engine::Routine GamePlayHandler::DelayObjectActivation(engine::ObjectRef target, bool value, float delayTime) {
    co_await engine::WaitSeconds{delayTime};
    target->setActive(value);
}

// ---- Getting in and out ---------------------------------------------------------------------------

void GamePlayHandler::playerEnter() {
    // EnterCarCheck blocks a second entry until delayOfExitCar clears it.
    if (!CarEnterpoint || EnterCarCheck) return;
    CarEnterpoint->DoorOpen(TP_Player);
    vTP_C->enterVehicle(engine::VehicleSide::Left);
    EnterCarCheck = true;
    startRoutine(DelayObjectActivation(TPS_Cam->object().ref(), false, 1));
    HudHooks& hud = *HudHooks::hud;
    hud.EffectPlay("CarDoorOpen", 0);
    hud.EffectPlay("CarDoorClose", 1.55f);
    ActivePlayerActivationHiraricy(currentLevelData().ActiveNextControllerIndex);
    PlayerEntered = true;
}

void GamePlayHandler::Btn_Player_Enter() { playerEnter(); }

void GamePlayHandler::Btn_Player_Stop() {
    world().log().info("OTE__Ani Stop");
    vTP_C->setEnabled(false);
    vTP_Ip->setEnabled(false);
    // Both calls go by method name, so the strings must stay in step with Btn_Stop and Btn_Exit.
    // The body becomes kinematic at 1.69 s and is released at 4 s, which holds the character for
    // 2.31 s.
    invoke("Btn_Stop", 1.69f);
    vTP_A->setBool("Stop", true);
    invoke("Btn_Exit", 4);
}

void GamePlayHandler::Btn_Stop() {
    world().log().info("OTE_Ani Stuck");
    vTP_R->isKinematic = true;
    SetSittingButton(false);
}

void GamePlayHandler::Btn_Exit() {
    world().log().info("OTE_Ani Exit");
    vTP_R->isKinematic = false;
    SetSittingButton(false);
}

void GamePlayHandler::delayOfExitCar() {
    TP_Player->setActive(true);
    CarEnterpoint->DoorClose();
    vTP_C->exitVehicle(engine::VehicleSide::Left, CurrentPlayerCar->speed);
    EnterCarCheck = false;
    setCameraShown(*TPS_Cam, true);
    setCameraShown(*PlayerVeh_Cam, false);
}

void GamePlayHandler::SetSittingButton(bool value) {
    // The level's position in its target chain picks which of the two get-in buttons it uses.
    switch (currentLevelData().NextDetinationIndex) {
    // NextDetinationIndex is already one past the target on show, because
    // SetDestinationNextTargetOnMap moves it on after use. Counting from 0, a value of 1 means the
    // first target is out and picks button 0; 2 picks button 1.
    case 2: HudHooks::hud->SetSttingBtn(1, value); break;
    case 1: HudHooks::hud->SetSttingBtn(0, value); break;
    default: break;
    }
}

// ---- Scripted car stops ---------------------------------------------------------------------------

void GamePlayHandler::StopCar() {
    // Holds the car until ResumeCarControler: hand brake on, input off, and a kinematic body so
    // that collisions cannot push it. CurrentPlayerCar must be set here, while the resume accepts
    // an empty one.
    PlayerVeh_Cam->resetCamera();
    HudHooks::hud->OnStopCarUseHandBreak(true);
    engine::CarController& car = *CurrentPlayerCar;
    car.canControl = false;
    car.rigidBody().isKinematic = true;
    car.setSpeed(0);
    if (CarSound) CarSound->setActive(false);
    CurrentObjectDisable();
}

void GamePlayHandler::ResumeCarControler() {
    HudHooks::hud->OnStopCarUseHandBreak(false);
    if (engine::CarController* car = CurrentPlayerCar.get()) {
        car->canControl = true;
        car->rigidBody().isKinematic = false;
        car->setSpeed(0);
        if (CarSound) CarSound->setActive(true);
    }
    if (SetPath) SetPath->StartPathDraw = true;
}

void GamePlayHandler::CarSteeringReset(bool value) {
    engine::CarController& car = *CurrentPlayerCar;
    car.rigidBody().isKinematic = value;
    car.steerAngle = 0;
    car.steerInput = 0;
}

void GamePlayHandler::SetCarPos(engine::ObjectRef car) {
    engine::Transform& moved = CurrentPlayerCar->transform();
    moved.setPosition(car->transform().position());
    moved.setRotation(car->transform().rotation());
}

void GamePlayHandler::ResetBus() {
    engine::CarController& car = *CurrentPlayerCar;
    car.canControl = true;
    car.rigidBody().isKinematic = false;
}

void GamePlayHandler::BusDoorCloseAnim() { CarManager->BusDoorAnim(); }

void GamePlayHandler::EnterPassenggerOpenCarDoor() { CarManager->CarDoorAnimPassenger(); }

// ---- Dashboard ------------------------------------------------------------------------------------

engine::CarController& GamePlayHandler::dashboardCar() { return *engine::at(PlayerCar, CurrentCarIndex, "PlayerCar"); }

void GamePlayHandler::OnStartCarEngin() {
    CurrentPlayerCar->startEngine();
    const std::vector<engine::SceneObject*> panelParts = HudHooks::hud->Veh_ControlsPanel->children();
    // Child 1 of the panel is the part that gets animated, so the order of the children in the
    // scene matters.
    const engine::ObjectRef panelPart = engine::at(panelParts, 1, "Veh_ControlsPanel children")->ref();
    world().tweens().scale(panelPart, 0, 0.3f).then([self = engine::Handle<GamePlayHandler>(this), panelPart] {
        // The callback runs 0.3 s later, when the level or the panel part may be gone, hence the
        // captured handles and this check.
        if (!self || !panelPart) return;
        self->world().tweens().scale(panelPart, 1, 1);
        // In the fuel level the tank starts draining once the panel has shrunk.
        if (self->CurrentLevel == 5) {
            engine::CarController& car = *self->CurrentPlayerCar;
            car.useFuelConsumption = true;
            // Written on each engine start in this level, so starting again puts the tank back to
            // 0.5.
            car.fuelTank = 0.5f;
            car.fuelConsumptionRate = 0.06f;
            HudHooks::hud->FuleImage->setActive(true);
        }
    });
}

void GamePlayHandler::ChangeGear(int value) {
    // The dashboard buttons act on the PlayerCar entry at CurrentCarIndex, not on
    // CurrentPlayerCar. SetPlayerCar switches semi-automatic gears off, so each gear press
    // switches them on again.
    engine::CarController& car = dashboardCar();
    car.semiAutomaticGear = true;
    switch (value) {
    case 0:  // drive
        car.changeGear(0);
        car.neutralGear = false;
        // Reverse sets maxSpeed to 150, so drive has to put its own limit back. Neutral leaves the
        // limit alone.
        car.maxSpeed = tempMaxSpeed;
        break;
    case 1:  // neutral
        car.neutralGear = true;
        break;
    case 2:  // reverse
        car.changeGear(-1);
        car.neutralGear = false;
        car.maxSpeed = 150;
        break;
    default: break;
    }
}

void GamePlayHandler::OnClickHeadLightON() {
    engine::CarController& car = dashboardCar();
    // Each press moves one step round the cycle: off, low beam, low and high beam, off. High beam
    // is tested first because low beam is on as well in that state.
    if (car.highBeamHeadlightsOn) {
        car.lowBeamHeadlightsOn = false;
        car.highBeamHeadlightsOn = false;
    } else if (car.lowBeamHeadlightsOn) {
        car.highBeamHeadlightsOn = true;
    } else {
        car.lowBeamHeadlightsOn = true;
    }
}

void GamePlayHandler::OnClickIndicatorON(int value) {
    engine::CarController& car = dashboardCar();
    // A non-zero value means left. Pressing the lit side turns it off; pressing the other side, or
    // either side while the hazards are on, goes straight to that side.
    const int wanted = value != 0 ? engine::kIndicatorsLeft : engine::kIndicatorsRight;
    car.indicatorsOn = car.indicatorsOn == wanted ? engine::kIndicatorsOff : wanted;
}

void GamePlayHandler::OnClickHazardLights() {
    engine::CarController& car = dashboardCar();
    car.indicatorsOn = car.indicatorsOn != engine::kIndicatorsAll ? engine::kIndicatorsAll : engine::kIndicatorsOff;
}

void GamePlayHandler::onClickCarSoundOn(bool value) {
    // Turning the sound off acts at once. Turning it on just stores the choice here; the sound
    // object itself is switched on elsewhere, for example at the end of a skip.
    if (!value && CarSound) CarSound->setActive(false);
    // Stored as the menu stores it: 0 = on, 1 = off, so the choice holds after a restart.
    world().prefs().setInt(PrefKeys::carsound, value ? 0 : 1);
    CarSoundCheck = value;
}
