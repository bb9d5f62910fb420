/*
 * Turns a trigger contact into the steps that end a leg. onTriggerEnter filters by tag and then
 * tests the three arrival flags; the two vehicle cases finish through endLeg, while the on-foot
 * case hands over to the controller's get-in sequence. No past arrival is remembered, so a new
 * entry runs the steps again as long as the marker is on.
 */
#include "gameplay/destination_partical.hpp"

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"
#include "gameplay/entry_point_check.hpp"
#include "gameplay/game_play_handler.hpp"
#include "gameplay/player_manager.hpp"
#include "gameplay/ui_manager.hpp"

namespace {

// The on-foot player character's scene object is named so in every gameplay scene.
constexpr const char* kPlayerOnFootName = "Player_Gang";

void setActiveIfSet(const engine::ObjectRef& object, bool active) {
    if (object) object->setActive(active);
}

}  // namespace

void DestinationPartical::onTriggerEnter(engine::Collider& other) {
    engine::SceneObject& thing = other.object();
    engine::Log& log = world().log();
    log.info("OTE_Kon_" + thing.name());
    if (!thing.compareTag("Player")) return;

    // The flags are tested one by one, not as alternatives: with isCar and isOtherVahicle both
    // set, a single entry calls endLeg twice.
    if (isTPS && thing.name() == kPlayerOnFootName) playerOnFootArrived(thing);
    if (isCar) {
        log.info("OTE_2 Car");
        setActiveIfSet(Particals, true);
        setActiveIfSet(ChildObj, false);
        GamePlayHandler::instance->StopCar();
        UIManager::instance->Hide_Veh_Control();
        endLeg();
    }
    if (isOtherVahicle) {
        log.info("OTE_2 Other");
        UIManager::instance->Hide_TPS_Control(0);
        endLeg();
    }
}

void DestinationPartical::playerOnFootArrived(engine::SceneObject& player) {
    engine::Log& log = world().log();
    GamePlayHandler& controller = *GamePlayHandler::instance;
    log.info("OTE_2 TPS");
    controller.SetSittingButton(false);
    // The rig is looked up on the character's own object; a null result just skips the door
    // handover and the character still gets in.
    const PlayerManager* rig = player.getComponent<PlayerManager>();
    if (rig && !rig->isSittingCarFadeSystem) {
        controller.SetSittingButton(false);
        UIManager::instance->Hide_TPS_Control(0);
        // This has to come before playerEnter, which gets in by CarEnterpoint. DoorSetting is read
        // without a test, so a rig that reaches this line must have it set.
        if (!rig->DoorSetting->isPlayerEnterTheCar) controller.CarEnterpoint = rig->DoorSetting;
    }
    log.info("OTE_2 Stop");
    controller.Btn_Player_Stop();
    log.info("OTE_2 Enter");
    controller.playerEnter();
    log.info("OTE_2 Off");
    controller.SetSittingButton(false);
    // Comes last because it switches off the object this component sits on.
    object().setActive(false);
}

void DestinationPartical::endLeg() {
    GamePlayHandler::instance->LevelEndCutCam();
    setActiveIfSet(InnerPartical, false);
}

void registerDestinationParticalTypes() {
    engine::registerComponent<DestinationPartical>("DestinationPartical")
        .field("isTPS", &DestinationPartical::isTPS)
        .field("isCar", &DestinationPartical::isCar)
        .field("isOtherVahicle", &DestinationPartical::isOtherVahicle)
        .field("Particals", &DestinationPartical::Particals)
        .field("ChildObj", &DestinationPartical::ChildObj)
        .field("InnerPartical", &DestinationPartical::InnerPartical);
}
