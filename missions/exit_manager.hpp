#pragma once
// A drop-off zone: when the player's car drives into its trigger, the first passenger on board gets
// out, thanks the driver and walks off to `PassengerDestinationPoint`; then the car controls come
// back. The zone does not stop the car itself, and it fires once per scene.
//
// From the car's arrival (a collider tagged "Player"): the marker goes off, the walkable surface
// comes on (if set) and the car's vehicle rig lends the zone its door and leaving points;
//   0.5 s  the car controls hide;
//   1.0 s  the passenger door of the controlled car (the level controller's CarManager) closes;
//   1.3 s  the passenger leaves its seat: "CarExit", it turns to the door point (0.4 s), moves onto
//          it (1.2 s), then onto the leaving point (1 s, turning 0.6 s); it says thank you at once
//          and its target becomes the destination;
//   3.8 s  it walks to the destination on the navigation mesh (Passenger stops it there);
//   5.3 s  the car controls grow back and control returns to the car.
// Only the first passenger of the rig's `PassengerList` leaves; the others ride on, and the seat it
// used stays taken. With nobody on board the routine ends before the door, and the controls stay
// hidden.
//
// Required: the marker, the level controller (GamePlayHandler::instance) and the HUD
// (UIManager::instance); a car without a vehicle rig is a scene-data error when the passenger is
// let out. `ActiveNavmeshBuilder` is optional.
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/routine.hpp"
#include "gameplay/player_manager.hpp"
#include "missions/passenger.hpp"

class ExitManager : public engine::Component {
public:
    // ---- Fields ---------------------------------------------------------------------------------------
    engine::ObjectRef PassengerDestinationPoint;  // where the passenger walks to after getting out
    // The car's door point and the point where the passenger starts walking, copied from the rig.
    engine::ObjectRef CarExit_CloseDoor_PassengerPos, StartForExitPos;
    engine::ObjectRef InnterPartical;             // the zone's marker, off when the car arrives
    engine::ObjectRef ActiveNavmeshBuilder;       // the passenger's walkable surface (optional)
    engine::Handle<PlayerManager> playerManager;  // runtime: the rig of the car that arrived
    bool check = false;                           // runtime: the zone has fired

    // ---- Events ---------------------------------------------------------------------------------------
    void onTriggerEnter(engine::Collider& other) override;  // the player's car arrives

private:
    engine::Routine ExitRoutine(engine::ObjectRef car);
    // The first passenger's way out of the car, as a chain of tweens.
    void leaveSeat(Passenger& passenger);
};

// Registers ExitManager with its scene fields.
void registerExitManagerTypes();
