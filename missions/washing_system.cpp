/*
 * Runs the wash as one timed routine behind a trigger: onTriggerEnter passes its checks once,
 * stops the car and starts the fade, then hands the car to HoldCar, which does the rest between
 * waits. MatchineStart is the shared switch for the parts, called on the first frame and twice by
 * the routine.
 */
#include "missions/washing_system.hpp"

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"
#include "gameplay/game_play_handler.hpp"
#include "gameplay/ui_manager.hpp"

void WashingSystem::onFirstFrame() { MatchineStart(false); }

void WashingSystem::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("Player") || OneTimeCheck) return;
    // Set before the routine starts, so a second collider tagged "Player" cannot start another
    // one.
    OneTimeCheck = true;
    GamePlayHandler::instance->StopCar();
    UIManager::instance->OnShowFadeOnOffEffect(1.5f);
    // The routine outlives this call, so it gets its own object reference instead of `other`.
    startRoutine(HoldCar(other.object().ref()));
}

void WashingSystem::MatchineStart(bool value) {
    for (const engine::Handle<engine::Animator>& part : AllMovingparts)
        if (part) part->setEnabled(value);
}

engine::Routine WashingSystem::HoldCar(engine::ObjectRef car) {
    co_await engine::WaitSeconds{1.3f};
    MatchineStart(true);
    UIManager::instance->Hide_Veh_Control();
    if (Startobj) Startobj->setActive(true);
    car->transform().setPosition(CarPos->transform().position());
    car->transform().setRotation(CarPos->transform().rotation());
    co_await engine::WaitSeconds{5};
    co_await engine::WaitSeconds{1.3f};
    MatchineStart(false);
    UIManager::instance->Show_Veh_Control();
}

void registerWashingSystemTypes() {
    engine::registerComponent<WashingSystem>("WashingSystem")
        .field("Startobj", &WashingSystem::Startobj)
        .field("CarPos", &WashingSystem::CarPos)
        .field("OneTimeCheck", &WashingSystem::OneTimeCheck)
        .field("AllMovingparts", &WashingSystem::AllMovingparts)
        .op("MatchineStart", &WashingSystem::MatchineStart);
}
