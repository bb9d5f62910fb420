#pragma once
// The vehicle rig: one on every drivable player vehicle, next to its car controller.
//
// It holds the points where passengers board, sit and leave, the seat flags, the door, trailer and
// fuel-cover parts, and the clean and dirty material sets of the body, the doors and the wheels.
//
// The level controller makes the rig of the controlled vehicle its `CarManager`, writes the level's
// dirt and trailer flags into it and then switches the vehicle on. Each time the vehicle is switched
// on the rig dresses itself for the level:
//   - already dirty (`IsDirtAlready`): dirty materials with full dirt at once, no wheel set-up;
//   - getting dirty (`CarIsDirtyOrNot`): dirty materials with their clean values, the slow dirt
//     build-up after 20 s;
//   - neither: the clean wheel and body set-up after 1 s;
// then the trailer (brought in 0.6 s later when the level uses one that is not already in place) and
// the door entry (the door-entry system for an on-foot start, the static left door otherwise).
// Because the set-up reads the controller, a player vehicle stays switched off until it is placed.
//
// While driving it reacts to what the car's trigger meets: a pedestrian ("people") hit above speed 5
// (km/h, either direction) is registered once per 3 s; a "dirt" zone marks a clean car dirty and a
// "Respawn" zone marks a dirty car clean. Zones change only the flags; the look follows at the next
// switch-on or through the car wash.
//
// The level controller (GamePlayHandler::instance) and the HUD (through its hooks, HudHooks::hud) are required
// where the rig calls them; references the notes below call optional are skipped when empty.
#include <deque>
#include <memory>
#include <vector>

#include "engine/kits/vehicle/car_controller.hpp"
#include "engine/media/animation.hpp"
#include "engine/media/render.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/services/assets.hpp"

class EntryPointCheck;
class PathDrawToTestination;

class PlayerManager : public engine::Component {
public:
    using MaterialPtr = std::shared_ptr<engine::Material>;
    using MaterialList = std::vector<MaterialPtr>;

    // ---- Fields, scene-set unless marked runtime ----------------------------------------------------
    engine::Handle<EntryPointCheck> DoorSetting;            // the driver door the on-foot player uses
    engine::Handle<PathDrawToTestination> DestinationPath;  // this vehicle's path line
    // Boarding, seat, final seated pose and leaving points, shared by every passenger of the car.
    engine::ObjectRef OpenDoorForPassaengerPos, PassaengerSittingPoint, LastSittingIdlePos, StartForExitPos;
    engine::ObjectRef PetrolFillingPoint;  // where the petrol-station worker stands
    engine::ObjectRef playerpathTarget;    // not read
    int NumberOfAvailableSite = 0;         // not read
    // One flag per seat, true = free. Boarding takes free seats in order and clears them. (A deque so
    // that scene files can fill it: each flag is a plain bool.)
    std::deque<bool> AvailableSite;
    // Passengers on board, in boarding order (the passenger components; the first is the one that
    // leaves at a drop-off and the one LastSittingPos moves).
    std::vector<engine::Handle<engine::Component>> PassengerList;
    bool isSittingCarFadeSystem = false;  // get in with the fade variant
    bool PickUpPerson = false;            // not read
    bool CarIsDirtyOrNot = false;         // the vehicle gets dirty during the level
    bool IsDirtAlready = false;           // the vehicle is fully dirty
    bool istrailerused = false;           // the level uses a trailer (written by the controller)
    bool IstrailerAttachecd = false;      // the trailer is already in place in the scene
    engine::ObjectRef Driver;             // driver figure shown once the player takes the wheel
    engine::ObjectRef Trailer, TrailerDoorOpen, TrailerDoorClose;  // optional
    engine::ObjectRef CarDoorEntrySystem, TempLeftDoor;            // optional
    engine::Handle<engine::Animator> CarDoor;                      // the passenger door
    engine::Handle<engine::Animator> CarFuleCaover;                // the fuel cover
    // Slot 0 the body, 1 and 2 doors, 3 (optional) a third door.
    std::vector<engine::Handle<engine::MeshRenderer>> CarBodyParts;
    std::vector<engine::Handle<engine::MeshRenderer>> Wheels;  // taken from the controller's meshRenderers
    // Complete material lists of the body renderer and of the door renderers, clean and dirty. Entry 0
    // of the body lists and entry 2 of the door lists are the painted materials; entries 0, 1 and 2 of
    // DirtyBodyMatrials are the outer-body, interior and glass materials the dirt effect drives.
    MaterialList OrignalCarBodyM, DirtyBodyMatrials, OrignalDoorM, DirtyDoorMatrials;
    MaterialPtr OrignalWheel_M, Wheel_M;               // clean and dirty wheel material
    engine::Handle<engine::CarController> CurrentCar;  // runtime: the car controller on this object
    bool OnHitTrigger = false;                         // runtime: a pedestrian hit in the last 3 s

    // ---- Events ---------------------------------------------------------------------------------------
    void onCreated() override;                              // finds CurrentCar
    void onEnabled() override;                              // the dress-up for the level
    void onTriggerEnter(engine::Collider& other) override;  // "people", "dirt", "Respawn"

    // ---- Operations ---------------------------------------------------------------------------------
    void ActiveFuleSystem();  // fuel consumption on, HUD fuel gauge shown
    void SetCarWheels();      // wheels from the controller, clean materials ("Null Value" without)
    void StartDirtyEffect();  // slow dirt build-up on DirtyBodyMatrials 0, 1, 2
    void RemoveDustEffect();  // slow dirt removal on the same materials
    void ActiveTrailer();     // Trailer on, trailer doors closed
    void OnTrailerDoorOpening(bool value);
    void LastSittingPos();              // first passenger to LastSittingIdlePos over 0.5 s
    void BusDoorAnim();                 // CarDoor trigger "DoorOpen"
    void CarDoorAnimPassenger();        // CarDoor trigger "DoorClose"
    void CarFulerCoverOpen();           // fuel-cover state "CarFuleCoverOpen"
    void CarFulerCoverClose();          // fuel-cover state "CarFuleCoverClose"
    void DirtyCarMaterialsReplace();    // body slot 0 dirty, wheels dirty
    void OrignalCarMaterialsReplace();  // body slot 0 and doors 1, 2 clean, wheels clean
    // Gives the renderer in body slot `value` the material list, when that slot exists and holds one.
    void BodyCarChangeMaterial(int value, const MaterialList& BodyPartReffMaterial);
    // Gives every present wheel renderer the material (as its first material).
    void CarWheelsChangeMaterial(const MaterialPtr& changeM);
    // The dirty sets, keeping the current paint colour ("_Color" of the clean painted material).
    void OuterBodyMaterialChange();
    void OuterDoorMaterialChange();  // slots 1, 2 and, with more than 3 slots, 3
    void OuterDoor2MaterialChange();
    void OuterDoor3MaterialChange();
    void ActiveAgainHit();  // clears OnHitTrigger

private:
    // Copies the painted colour of the clean door list into the dirty one and gives `slot` the dirty list.
    void dirtyDoor(int slot);
};

// Registers PlayerManager with its scene fields and bindable operations.
void registerPlayerManagerTypes();
