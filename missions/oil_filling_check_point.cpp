/*
 * Runs the bay from one trigger event: the handler does the immediate steps, then a routine drives
 * the rest by fixed waits. The routine gives the worker its target but hears nothing back, so its
 * last wait and the worker's own walk and filling run side by side.
 */
#include "missions/oil_filling_check_point.hpp"

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"
#include "gameplay/game_play_handler.hpp"
#include "gameplay/player_manager.hpp"
#include "gameplay/ui_manager.hpp"

void OilFillingCheckPoint::onEnabled() {
    if (worker) worker->object().setActive(true);
}

void OilFillingCheckPoint::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("Player") || CarEnterTriger) return;
    // Set before the other steps, so a second collider of the same car finds the bay already
    // fired.
    CarEnterTriger = true;
    UIManager& hud = *UIManager::instance;
    GamePlayHandler& level = *GamePlayHandler::instance;
    hud.Hide_Veh_Control();
    hud.OnShowFadeOnOffEffect(2.4f);
    level.StopCar();
    InnerPartical->setActive(false);
    level.CurrentObjectDisable();
    if (PlayerManager* rig = other.object().getComponent<PlayerManager>()) startRoutine(StationSequence(rig));
}

engine::Routine OilFillingCheckPoint::StationSequence(engine::Handle<PlayerManager> rig) {
    const engine::ObjectRef fillingPoint = rig->PetrolFillingPoint;
    // Only stores the target: the worker stays put until GoToCarFillingAreaPoint raises
    // GoToFillingPoint.
    worker->DestinationPoint = fillingPoint;
    co_await engine::WaitSeconds{2};
    GamePlayHandler::instance->SetCarPos(CarStopDestinationPoint);
    co_await engine::WaitSeconds{1};
    worker->GoToCarFillingAreaPoint(fillingPoint);
    // Filling starts 0.1 s after the worker arrives and takes 7 s, so a walk of up to about 7.9 s
    // fits in this wait.
    co_await engine::WaitSeconds{15};
    UIManager& hud = *UIManager::instance;
    GamePlayHandler& level = *GamePlayHandler::instance;
    hud.ActivePetrolFillingUIShow(false);
    hud.FuleImage->setActive(false);
    hud.ActiveCurrentControlsUI();
    level.SetDestinationNextTargetOnMap();
    level.CarSound->setActive(true);
    world().log().info("done");
}

void registerOilFillingCheckPointTypes() {
    engine::registerComponent<OilFillingCheckPoint>("OilFillingCheckPoint")
        .field("worker", &OilFillingCheckPoint::worker)
        .field("CarStopDestinationPoint", &OilFillingCheckPoint::CarStopDestinationPoint)
        .field("InnerPartical", &OilFillingCheckPoint::InnerPartical)
        .field("CarEnterTriger", &OilFillingCheckPoint::CarEnterTriger);
}
