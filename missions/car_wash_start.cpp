/*
 * Turns one trigger entry into a timed show run by two routines. onTriggerEnter takes control away
 * from the player and starts WashSequence, which starts CameraSequence and then works through the
 * car, the effects and the materials. They share StartMoving: WashSequence sets it, CameraSequence
 * clears it, and onUpdate holds the car in place in between. Neither routine waits for the other,
 * so a changed wait or cut-scene length shifts one against the other.
 */
#include "missions/car_wash_start.hpp"

#include "engine/base/errors.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"
#include "gameplay/game_play_handler.hpp"
#include "gameplay/player_manager.hpp"
#include "gameplay/ui_manager.hpp"

void CarWashStart::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("Player") || CarEnterTriger) return;
    invoke("StartRotation", 2);
    // Nothing in this class clears the flag, so further colliders of the same car are turned away
    // above.
    CarEnterTriger = true;
    UIManager& hud = *UIManager::instance;
    hud.Hide_Veh_Control();
    hud.OnShowFadeOnOffEffect(2.4f);
    GamePlayHandler& level = *GamePlayHandler::instance;
    level.StopCar();
    // Two different methods share this name: the first hides this component's Partical, the second
    // belongs to the level controller.
    CurrentObjectDisable();
    level.CurrentObjectDisable();
    if (PlayerManager* rig = other.object().getComponent<PlayerManager>()) startRoutine(WashSequence(rig));
}

void CarWashStart::onUpdate() {
    // Both tests are needed: StartMoving is a registered field that can be set by itself, and
    // Player may still be empty.
    if (!StartMoving || !Player) return;
    Player->transform().setPosition(PlayerPosReset->transform().position());
    Player->transform().setRotation(PlayerPosReset->transform().rotation());
}

void CarWashStart::StartRotation() {
    for (const engine::Handle<RotateObj>& part : StartDray)
        if (part) part->setEnabled(true);
}

void CarWashStart::ActivationAnimator(engine::Handle<engine::Animator> animator, bool value) {
    if (animator) animator->setEnabled(value);
}

void CarWashStart::StartWasingSystem() {
    ActivationAnimator(WaterCannonMove, true);
    // The effects trail the animator by 1 s both on and off, so they run just as long: in the wash
    // the cannons move from 5 s to 18 s and the water shows from 6 s to 19 s.
    startRoutine(SetEffectsAfter(WaterPartical, true, 1));
}

void CarWashStart::StartWasingSystemOff() {
    ActivationAnimator(WaterCannonMove, false);
    startRoutine(SetEffectsAfter(WaterPartical, false, 1));
}

void CarWashStart::StartSwingSystem() {
    ActivationAnimator(SwingMove, true);
    // In the wash this comes at 9 s, while the cannons are still on, so the air and water effects
    // overlap from 10 s to 19 s.
    startRoutine(SetEffectsAfter(WindPartical, true, 1));
}

void CarWashStart::StartSwingSystemOFF() {
    ActivationAnimator(SwingMove, false);
    startRoutine(SetEffectsAfter(WindPartical, false, 1));
}

void CarWashStart::CurrentObjectDisable() { Partical->setActive(false); }

engine::Routine CarWashStart::WashSequence(engine::Handle<PlayerManager> rig) {
    GamePlayHandler& level = *GamePlayHandler::instance;
    // Started before the first wait, so both routines count from the same moment.
    startRoutine(CameraSequence());
    level.CarSteeringReset(false);
    // Each wait counts from the step before it, so a longer one delays everything after it: 3 s
    // here would move the material swap from 24.5 s to 25.5 s, while the end of the cut-scene
    // stays put.
    co_await engine::WaitSeconds{2};
    UIManager::instance->MusicVolumeSet(0.1f);
    engine::Transform& car = rig->transform();
    car.setPosition(PlayerPosReset->transform().position());
    car.setRotation(PlayerPosReset->transform().rotation());
    GamePlayHandler::instance->CarSteeringReset(true);
    co_await engine::WaitSeconds{1};
    // Filled before StartMoving is set, because onUpdate needs both to hold the car.
    Player = rig->object().ref();
    StartMoving = true;
    co_await engine::WaitSeconds{2};
    rig->RemoveDustEffect();
    StartWasingSystem();
    co_await engine::WaitSeconds{4};
    StartSwingSystem();
    co_await engine::WaitSeconds{9};
    StartWasingSystemOff();
    co_await engine::WaitSeconds{5};
    StartSwingSystemOFF();
    co_await engine::WaitSeconds{1.5f};
    rig->OrignalCarMaterialsReplace();
}

engine::Routine CarWashStart::CameraSequence() {
    engine::TimelinePlayer& cutScene = *CutCam_Cam;
    cutScene.object().setActive(true);
    co_await engine::WaitSeconds{cutScene.duration};
    // With a duration of 20 s the car is released at 20 s and level-complete follows at 22 s,
    // while WashSequence runs on to 24.5 s.
    StartMoving = false;
    CutCam_Cam->object().setActive(false);
    co_await engine::WaitSeconds{2};
    const std::vector<engine::SceneObject*> children = PlayerPosReset->children();
    engine::at(children, 0, "PlayerPosReset children")->setActive(true);
    UIManager::instance->ShowLevelComplete();
}

// The list is taken by value because the routine outlives the call that started it; changes to the
// field during the delay do not reach it. Entries are tested after the wait, since an object can
// disappear meanwhile.
engine::Routine CarWashStart::SetEffectsAfter(std::vector<engine::ObjectRef> effects, bool active, float delay) {
    co_await engine::WaitSeconds{delay};
    for (const engine::ObjectRef& effect : effects)
        if (effect) effect->setActive(active);
}

// Operation names are also what timed calls use: the invoke in onTriggerEnter finds StartRotation
// by the string given here, so the two must match.
void registerCarWashStartTypes() {
    engine::registerComponent<CarWashStart>("CarWashStart")
        .field("CutCam_Cam", &CarWashStart::CutCam_Cam)
        .field("PlayerPosReset", &CarWashStart::PlayerPosReset)
        .field("Partical", &CarWashStart::Partical)
        .field("WaterCannonMove", &CarWashStart::WaterCannonMove)
        .field("SwingMove", &CarWashStart::SwingMove)
        .field("WaterPartical", &CarWashStart::WaterPartical)
        .field("WindPartical", &CarWashStart::WindPartical)
        .field("StartDray", &CarWashStart::StartDray)
        .field("CarEnterTriger", &CarWashStart::CarEnterTriger)
        .field("StartMoving", &CarWashStart::StartMoving)
        .field("Player", &CarWashStart::Player)
        .op("StartRotation", &CarWashStart::StartRotation)
        .op("ActivationAnimator", &CarWashStart::ActivationAnimator)
        .op("StartWasingSystem", &CarWashStart::StartWasingSystem)
        .op("StartWasingSystemOff", &CarWashStart::StartWasingSystemOff)
        .op("StartSwingSystem", &CarWashStart::StartSwingSystem)
        .op("StartSwingSystemOFF", &CarWashStart::StartSwingSystemOFF)
        .op("CurrentObjectDisable", &CarWashStart::CurrentObjectDisable);
}
