#pragma once
// A pick-up zone of a taxi level: when the player's car drives into its trigger the car is stopped,
// the car controls slide away and the waiting passengers walk to the car's door, step in and sit
// down (Passenger). The zone fires once per scene.
//
// When the zone is switched on it places its passengers: passenger i waits at `StartingPoints`[i]
// and is switched on (passengers start switched off in the scene).
// Arrival of a collider tagged "Player": the walkable surface for the passengers comes on
// (`ActiveNavmeshBuilder`), the car stops, the zone's marker goes off, and the boarding begins with
// the car's vehicle rig, which from then on carries this zone's passengers as its `PassengerList`:
// the controls hide, and 0.5 s later StartWalkPeople hands out the free seats.
//
// Seats: the first N flags of the rig's `AvailableSite` (N passengers), in order; each free one
// (true) goes to the next waiting passenger and is taken for the rest of the scene. With no free seat
// nobody boards and the car stays stopped with its controls hidden.
//
// Scene-data errors (the engine call is aborted and logged, and nothing of it is half done): fewer
// `StartingPoints` than passengers; an entering object without a vehicle rig; fewer seat flags than
// passengers. The passengers, the marker, the walkable-surface object, the level controller
// (GamePlayHandler::instance) and the HUD (UIManager::instance) are required.
#include <vector>

#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/routine.hpp"
#include "gameplay/player_manager.hpp"
#include "missions/passenger.hpp"

class PickUpManager : public engine::Component {
public:
    // ---- Fields ---------------------------------------------------------------------------------------
    std::vector<engine::Handle<Passenger>> _Passenger;  // waiting here, in boarding order
    std::vector<engine::ObjectRef> StartingPoints;      // entry i: the idle spot of passenger i
    engine::ObjectRef InnterPartical;                   // the zone's marker, off when the car arrives
    engine::ObjectRef ActiveNavmeshBuilder;             // the passengers' walkable surface, on at arrival
    engine::Handle<PlayerManager> playerManager;        // runtime: the rig of the car that arrived
    bool check = false;                                 // runtime: the zone has fired

    // ---- Events ---------------------------------------------------------------------------------------
    void onEnabled() override;                              // places and shows the passengers
    void onTriggerEnter(engine::Collider& other) override;  // the player's car arrives

    // ---- Operations -----------------------------------------------------------------------------------
    // Gives each free seat among the first N to the next passenger and sends it to the car's door.
    void StartWalkPeople();

private:
    engine::Routine Boarding(engine::ObjectRef car);
};

// Registers PickUpManager with its scene fields and bindable operations.
void registerPickUpManagerTypes();
