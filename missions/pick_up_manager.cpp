/*
 * Runs one pick-up from placing the passengers to sending them to the car. Being switched on puts
 * them at their starting points, the first collider with the right tag latches `check` and starts
 * Boarding, and Boarding stores the arriving rig before its delay ends in StartWalkPeople.
 * StartWalkPeople works on that stored rig, so playerManager must be set before the operation is
 * called by other means.
 */
#include "missions/pick_up_manager.hpp"

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "engine/base/errors.hpp"
#include "engine/physics/collider.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"
#include "gameplay/game_play_handler.hpp"
#include "gameplay/ui_manager.hpp"

namespace {

constexpr float kWalkDelay = 0.5f;  // from the controls hiding to the passengers setting off

// Checked before anything is changed, so that a short list leaves the zone untouched.
void requireEntries(std::string_view list, std::size_t entries, std::size_t passengers) {
    if (entries >= passengers) return;
    throw engine::SceneDataError(std::string(list) + " has fewer entries (" + std::to_string(entries) +
                                 ") than passengers (" + std::to_string(passengers) + ")");
}

}  // namespace

// ---- Events -------------------------------------------------------------------------------------------

void PickUpManager::onEnabled() {
    requireEntries("StartingPoints", StartingPoints.size(), _Passenger.size());
    // Each passenger gets its spot and cleared flags before it is activated, so code that runs on
    // activation already sees them. `check` is not cleared here: switching the zone on again
    // places the passengers but does not rearm it.
    for (std::size_t i = 0; i < _Passenger.size(); ++i) {
        Passenger& passenger = *_Passenger[i];
        passenger.IdelPoint = StartingPoints[i];
        passenger.CarSittingSystem = false;
        passenger.CarExitSystem = false;
        passenger.object().setActive(true);
    }
}

void PickUpManager::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("Player") || check) return;
    ActiveNavmeshBuilder->setActive(true);
    GamePlayHandler::instance->StopCar();
    check = true;
    startRoutine(Boarding(other.object().ref()));
    InnterPartical->setActive(false);
}

// ---- Operations ---------------------------------------------------------------------------------------

void PickUpManager::StartWalkPeople() {
    std::deque<bool>& seats = playerManager->AvailableSite;
    requireEntries("AvailableSite of " + playerManager->object().name(), seats.size(), _Passenger.size());
    // `next` moves on only when a free seat is found, so it never passes `seat` and stays inside
    // _Passenger. With three passengers and the flags true, false, true, passenger 0 takes seat 0,
    // passenger 1 takes seat 2 and passenger 2 stays waiting.
    std::size_t next = 0;
    for (std::size_t seat = 0; seat < _Passenger.size(); ++seat) {
        if (!seats[seat]) continue;
        Passenger& passenger = *_Passenger[next];
        passenger.TargetPoint = playerManager->OpenDoorForPassaengerPos;
        passenger.SittingPoint = playerManager->PassaengerSittingPoint;
        passenger.LastPos = playerManager->LastSittingIdlePos;
        passenger.CarSittingSystem = true;
        seats[seat] = false;
        // Called last for this passenger, so that the points and CarSittingSystem are in place
        // when it sets off.
        passenger.SetDestination();
        ++next;
    }
}

engine::Routine PickUpManager::Boarding(engine::ObjectRef car) {
    GamePlayHandler::instance->NumerOfPerson = 0;
    if (PlayerManager* rig = car ? car->getComponent<PlayerManager>() : nullptr) {
        playerManager = rig;
        // assign replaces whatever list the rig carried before, so the rig ends up with this
        // zone's passengers alone.
        rig->PassengerList.assign(_Passenger.begin(), _Passenger.end());
    }
    UIManager::instance->Hide_Veh_Control();
    co_await engine::WaitSeconds{kWalkDelay};
    StartWalkPeople();
}

// ---- Registration -------------------------------------------------------------------------------------

void registerPickUpManagerTypes() {
    engine::registerComponent<PickUpManager>("PickUpManager")
        .field("_Passenger", &PickUpManager::_Passenger)
        .field("StartingPoints", &PickUpManager::StartingPoints)
        .field("InnterPartical", &PickUpManager::InnterPartical)
        .field("ActiveNavmeshBuilder", &PickUpManager::ActiveNavmeshBuilder)
        .field("playerManager", &PickUpManager::playerManager)
        .field("check", &PickUpManager::check)
        .op("StartWalkPeople", &PickUpManager::StartWalkPeople);
}
