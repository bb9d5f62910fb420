/*
 * Lets one passenger out of an arriving car. onTriggerEnter accepts the first Player collider and
 * starts ExitRoutine, which hides the controls, opens the door, passes the passenger to leaveSeat
 * and later sends it walking. leaveSeat only starts a chain of turns and moves and returns at
 * once, so the chain runs beside the routine's waits. Counted from arrival, the controls hide at
 * 0.5 s, the door is triggered at 1 s, the seat is left at 1.3 s, the walk begins at 3.8 s and the
 * controls return at 5.3 s.
 */
#include "missions/exit_manager.hpp"

#include "engine/base/errors.hpp"
#include "engine/physics/collider.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"
#include "gameplay/game_play_handler.hpp"
#include "gameplay/turn_to.hpp"
#include "gameplay/ui_manager.hpp"
#include "missions/passenger.hpp"

namespace {

constexpr float kHideDelay = 0.5f;       // from arrival to the controls hiding
constexpr float kDoorDelay = 0.5f;       // from the controls hiding to the door
constexpr float kLeaveSeatDelay = 0.3f;  // from the door to the passenger leaving its seat
// This and the next three time the chain in leaveSeat, not the routine's waits. The turn of 0.4 s
// and the move of 1.2 s bring the passenger to the door position 1.6 s after it leaves the seat.
constexpr float kTurnToDoorSeconds = 0.4f;
constexpr float kToDoorSeconds = 1.2f;
constexpr float kToExitSeconds = 1;
constexpr float kExitTurnSeconds = 0.6f;
constexpr float kWalkOffDelay = 2.5f;       // from leaving the seat to walking off
constexpr float kControlsBackDelay = 1.5f;  // from walking off to the controls growing back

}  // namespace

// ---- Events -------------------------------------------------------------------------------------------

void ExitManager::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("Player") || check) return;
    InnterPartical->setActive(false);
    if (ActiveNavmeshBuilder) ActiveNavmeshBuilder->setActive(true);
    // Set before the routine starts and not cleared in this code, so another collider of the car
    // cannot start a second exit.
    check = true;
    startRoutine(ExitRoutine(other.object().ref()));
}

// ---- Steps --------------------------------------------------------------------------------------------

engine::Routine ExitManager::ExitRoutine(engine::ObjectRef car) {
    GamePlayHandler::instance->NumerOfPerson = 0;
    // The rig's own door and exit positions replace the ones held here, so leaveSeat uses those of
    // the car that arrived. Without a rig all three fields keep their values.
    if (PlayerManager* rig = car ? car->getComponent<PlayerManager>() : nullptr) {
        playerManager = rig;
        CarExit_CloseDoor_PassengerPos = rig->OpenDoorForPassaengerPos;
        StartForExitPos = rig->StartForExitPos;
    }
    co_await engine::WaitSeconds{kHideDelay};

    UIManager::instance->Hide_Veh_Control();
    co_await engine::WaitSeconds{kDoorDelay};

    // Only the first passenger on board gets out.
    if (playerManager->PassengerList.empty()) co_return;
    GamePlayHandler::instance->CarManager->CarDoorAnimPassenger();
    co_await engine::WaitSeconds{kLeaveSeatDelay};

    // The cast gives null for an empty entry as well as for another type, and both end in the
    // error below. A handle is kept because the passenger is used again after the waits.
    const engine::Handle<Passenger> walker(dynamic_cast<Passenger*>(playerManager->PassengerList.front().get()));
    if (!walker) throw engine::SceneDataError("PassengerList entry 0 of the arriving car is not a passenger");
    leaveSeat(*walker);
    walker->ThankYouSound();
    walker->TargetPoint = PassengerDestinationPoint;
    co_await engine::WaitSeconds{kWalkOffDelay};

    walker->CarExitSystem = true;
    walker->SetDestination();
    co_await engine::WaitSeconds{kControlsBackDelay};

    UIManager::instance->Show_Veh_Control();
}

void ExitManager::leaveSeat(Passenger& passenger) {
    // Detached first, so the passenger no longer moves with the car during the steps that follow.
    passenger.object().setParent(nullptr);
    passenger.animator->setTrigger("CarExit");
    // The callbacks run after this method has returned, so they hold copies of the references and
    // not the parameter or the fields. The passenger is tested again in each one because it may be
    // gone by then; the door and exit objects must last until the chain ends.
    const engine::ObjectRef who = passenger.object().ref();
    const engine::ObjectRef door = CarExit_CloseDoor_PassengerPos;
    const engine::ObjectRef exit = StartForExitPos;
    turnTo(passenger.object(), door->transform().rotation(), kTurnToDoorSeconds).then([who, door, exit] {
        if (!who) return;
        who->world().tweens().move(who, door->transform().position(), kToDoorSeconds).then([who, exit] {
            if (!who) return;
            // Turn and move start together: the turn ends after 0.6 s, the move after 1 s.
            turnTo(*who, exit->transform().rotation(), kExitTurnSeconds);
            who->world().tweens().move(who, exit->transform().position(), kToExitSeconds);
        });
    });
}

// ---- Registration -------------------------------------------------------------------------------------

void registerExitManagerTypes() {
    // The fields that ExitRoutine takes from the rig are registered too, so a scene can supply
    // them itself.
    engine::registerComponent<ExitManager>("ExitManager")
        .field("PassengerDestinationPoint", &ExitManager::PassengerDestinationPoint)
        .field("CarExit_CloseDoor_PassengerPos", &ExitManager::CarExit_CloseDoor_PassengerPos)
        .field("StartForExitPos", &ExitManager::StartForExitPos)
        .field("InnterPartical", &ExitManager::InnterPartical)
        .field("ActiveNavmeshBuilder", &ExitManager::ActiveNavmeshBuilder)
        .field("playerManager", &ExitManager::playerManager)
        .field("check", &ExitManager::check);
}
