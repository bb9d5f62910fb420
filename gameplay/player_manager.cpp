/*
 * Keeps one car's visible state in step with the level: dirt and paint, trailer, doors, passengers
 * and pedestrian hits. Enabling the rig reads the dirt flags and the level controller, applies
 * what must show at once and queues the rest as calls by name. Trigger contacts change the flags,
 * which the next enabling turns into materials. The material methods all end in
 * BodyCarChangeMaterial or CarWheelsChangeMaterial, which put the chosen materials on the
 * renderers.
 */
#include "gameplay/player_manager.hpp"

#include <cmath>
#include <string>
#include <string_view>

#include "engine/base/errors.hpp"
#include "engine/physics/physics.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"
#include "gameplay/entry_point_check.hpp"
#include "gameplay/game_play_handler.hpp"
#include "gameplay/hit_by_car.hpp"
#include "gameplay/hud_hooks.hpp"
#include "gameplay/path_draw_to_testination.hpp"
#include "gameplay/turn_to.hpp"

namespace {

// Above this speed (km/h, either direction) the car knocks a pedestrian over.
constexpr float kHitSpeed = 5;
// Seconds after a pedestrian hit during which further hits are not registered.
constexpr float kHitWindow = 3;
// The first three are the waits onEnabled passes to invoke; the last is how long LastSittingPos
// takes to move and turn the passenger.
constexpr float kDirtyEffectDelay = 20;
constexpr float kWheelSetUpDelay = 1;
constexpr float kTrailerDelay = 0.6f;
constexpr float kLastSeatSeconds = 0.5f;

// For scene references a car may leave empty, such as a trailer on a car that has none.
void setActiveIfSet(const engine::ObjectRef& object, bool active) {
    if (object) object->setActive(active);
}

// Entry `index` of a material list whose colour the rig reads or writes: a missing entry or an empty
// slot is a scene-data error.
engine::Material& materialAt(const PlayerManager::MaterialList& list, int index, std::string_view name) {
    // The caller gets a reference to the listed material itself, so setting a colour through it
    // changes every part that uses that material.
    const PlayerManager::MaterialPtr& material = engine::at(list, index, name);
    if (!material) throw engine::SceneDataError(std::string(name) + " entry " + std::to_string(index) + " is empty");
    return *material;
}

}  // namespace

// ---- Events -----------------------------------------------------------------------------------------

void PlayerManager::onCreated() { CurrentCar = object().getComponent<engine::CarController>(); }

// Needs the level controller to exist already, as its instance is used without a check.
// IsDirtAlready takes precedence over CarIsDirtyOrNot: with both set the car is dusty at once and
// no slow effect is queued; with only CarIsDirtyOrNot set, dust is cleared now and the slow effect
// starts 20 s later.
void PlayerManager::onEnabled() {
    GamePlayHandler& controller = *GamePlayHandler::instance;

    // Dirt: the three materials the dirt effect drives are DirtyBodyMatrials 0, 1, 2.
    if (IsDirtAlready || CarIsDirtyOrNot) {
        // Both dirt cases put the dirty material set on the body and doors first; the controller
        // calls below then decide how much dust those materials show.
        OuterBodyMaterialChange();
        OuterDoorMaterialChange();
        // With no renderers listed by the controller the instant effect is skipped, but the slow
        // one below is still queued.
        if (!controller.meshRenderers.empty()) {
            const MaterialPtr outer = engine::at(DirtyBodyMatrials, 0, "DirtyBodyMatrials");
            const MaterialPtr inner = engine::at(DirtyBodyMatrials, 1, "DirtyBodyMatrials");
            const MaterialPtr glass = engine::at(DirtyBodyMatrials, 2, "DirtyBodyMatrials");
            if (IsDirtAlready)
                controller.InstantAllDustEffect(outer, inner, glass);
            else
                controller.InstantRemoveDustOnMaterials(outer, inner, glass);
        }
        // Calls by name resolve through the operations registered at the end of this file, so the
        // string must match its entry there.
        if (!IsDirtAlready) invoke("StartDirtyEffect", kDirtyEffectDelay);
    } else {
        // A clean car gets its original materials back after this delay, through SetCarWheels.
        invoke("SetCarWheels", kWheelSetUpDelay);
    }

    // Trailer.
    istrailerused = controller.istrailerAttached();
    // A trailer marked as already attached is left as the scene placed it.
    if (istrailerused && !IstrailerAttachecd) invoke("ActiveTrailer", kTrailerDelay);

    // Door entry: the door-entry system for an on-foot start, the static left door otherwise.
    const bool onFoot = controller.isActiveTPS();
    // Exactly one of the two door set-ups is switched on, so they do not overlap.
    setActiveIfSet(CarDoorEntrySystem, onFoot);
    setActiveIfSet(TempLeftDoor, !onFoot);
}

void PlayerManager::onTriggerEnter(engine::Collider& other) {
    engine::SceneObject& thing = other.object();
    // Speed is signed, so reversing at -8 counts as a hit, while exactly 5 does not. OnHitTrigger
    // blocks further hits until ActiveAgainHit clears it.
    if (thing.compareTag("people") && !OnHitTrigger && std::abs(CurrentCar->speed) > kHitSpeed) {
        if (HitByCar* pedestrian = findHitByCar(thing)) pedestrian->OnHitPeople(0);
        // The pause begins even if the object has no HitByCar component, so any fast contact with
        // a "people" collider uses up the window.
        OnHitTrigger = true;
        invoke("ActiveAgainHit", kHitWindow);
    }
    // Needs both flags clear, and the "Respawn" case below needs both set. A car with just one
    // flag set is therefore changed by neither trigger.
    if (thing.compareTag("dirt") && !IsDirtAlready && !CarIsDirtyOrNot) {
        IsDirtAlready = true;
        CarIsDirtyOrNot = true;
    }
    // Only the flags are cleared here; the materials on the car stay as they are until something
    // else replaces them.
    if (thing.compareTag("Respawn") && IsDirtAlready && CarIsDirtyOrNot) {
        IsDirtAlready = false;
        CarIsDirtyOrNot = false;
    }
}

// ---- Fuel, dirt, trailer ----------------------------------------------------------------------------

void PlayerManager::ActiveFuleSystem() {
    CurrentCar->useFuelConsumption = true;
    // Needs a HUD in the scene with its FuleImage set, unlike the optional parts of the car.
    HudHooks::hud->FuleImage->setActive(true);
}

void PlayerManager::SetCarWheels() {
    GamePlayHandler& controller = *GamePlayHandler::instance;
    // With nothing to take over, Wheels and all materials stay unchanged, including the body and
    // doors.
    if (controller.meshRenderers.empty()) {
        world().log().info("Null Value");
        return;
    }
    world().log().info("Not Null Value");
    // Must come before the material replacement, which walks Wheels to set the wheel material.
    Wheels = controller.meshRenderers;
    OrignalCarMaterialsReplace();
}

// Hands over the same three entries, in the same order, as the instant effects in onEnabled. The
// list therefore needs at least three entries whenever CarIsDirtyOrNot is set.
void PlayerManager::StartDirtyEffect() {
    GamePlayHandler::instance->SlowDustEffectStart(engine::at(DirtyBodyMatrials, 0, "DirtyBodyMatrials"),
                                                   engine::at(DirtyBodyMatrials, 1, "DirtyBodyMatrials"),
                                                   engine::at(DirtyBodyMatrials, 2, "DirtyBodyMatrials"));
}

// Counterpart of StartDirtyEffect on the same materials. It leaves the dirt flags alone, so a
// later enabling still follows their old values.
void PlayerManager::RemoveDustEffect() {
    GamePlayHandler::instance->SlowRemoveDustEffectStart(engine::at(DirtyBodyMatrials, 0, "DirtyBodyMatrials"),
                                                         engine::at(DirtyBodyMatrials, 1, "DirtyBodyMatrials"),
                                                         engine::at(DirtyBodyMatrials, 2, "DirtyBodyMatrials"));
}

// The trailer appears with its doors shut, whatever state they were left in.
void PlayerManager::ActiveTrailer() {
    setActiveIfSet(Trailer, true);
    OnTrailerDoorOpening(false);
}

// Open and closed doors are separate objects, and one call always sets them to opposite states.
void PlayerManager::OnTrailerDoorOpening(bool value) {
    setActiveIfSet(TrailerDoorOpen, value);
    setActiveIfSet(TrailerDoorClose, !value);
}

// ---- Passengers, doors, fuel cover ------------------------------------------------------------------

void PlayerManager::LastSittingPos() {
    // Moves only the first entry of PassengerList, which must therefore exist, as must
    // LastSittingIdlePos.
    engine::SceneObject& passenger = engine::at(PassengerList, 0, "PassengerList")->object();
    const engine::Transform& seat = LastSittingIdlePos->transform();
    // The move and the turn start together and last equally long, so the passenger arrives already
    // facing the right way.
    world().tweens().move(passenger.ref(), seat.position(), kLastSeatSeconds);
    turnTo(passenger, seat.rotation(), kLastSeatSeconds);
}

// Shares the CarDoor animator with CarDoorAnimPassenger: this one opens the door and the other
// closes it.
void PlayerManager::BusDoorAnim() { CarDoor->setTrigger("DoorOpen"); }

void PlayerManager::CarDoorAnimPassenger() { CarDoor->setTrigger("DoorClose"); }

void PlayerManager::CarFulerCoverOpen() { CarFuleCaover->play("CarFuleCoverOpen"); }

void PlayerManager::CarFulerCoverClose() { CarFuleCaover->play("CarFuleCoverClose"); }

// ---- Materials --------------------------------------------------------------------------------------

void PlayerManager::DirtyCarMaterialsReplace() {
    // Covers the body and wheels only; the doors have their own path through
    // OuterDoorMaterialChange.
    BodyCarChangeMaterial(0, DirtyBodyMatrials);
    CarWheelsChangeMaterial(Wheel_M);
}

void PlayerManager::OrignalCarMaterialsReplace() {
    // Part 0 of CarBodyParts is the body, while parts 1 and 2 are doors that share one material
    // list.
    BodyCarChangeMaterial(0, OrignalCarBodyM);
    BodyCarChangeMaterial(1, OrignalDoorM);
    BodyCarChangeMaterial(2, OrignalDoorM);
    CarWheelsChangeMaterial(OrignalWheel_M);
}

// Replaces the part's whole material list. Cars with fewer parts are allowed: with three entries,
// 0 to 2 are accepted and 3 does nothing, and an empty slot is skipped as well.
void PlayerManager::BodyCarChangeMaterial(int value, const MaterialList& BodyPartReffMaterial) {
    if (value < 0 || static_cast<std::size_t>(value) >= CarBodyParts.size()) return;
    if (engine::MeshRenderer* part = CarBodyParts[static_cast<std::size_t>(value)].get())
        part->materials = BodyPartReffMaterial;
}

void PlayerManager::CarWheelsChangeMaterial(const MaterialPtr& changeM) {
    for (const auto& wheel : Wheels) {
        engine::MeshRenderer* renderer = wheel.get();
        if (!renderer) continue;
        // Only the first material is swapped, so further ones on a wheel survive. A renderer with
        // no materials gets its first entry here, as front() on an empty list is undefined.
        if (renderer->materials.empty())
            renderer->materials.push_back(changeM);
        else
            renderer->materials.front() = changeM;
    }
}

void PlayerManager::OuterBodyMaterialChange() {
    // Carries the car's own paint colour over to the dirty material, so a red car stays red under
    // the dirt. Both lists need an entry 0, or materialAt throws before the body is changed.
    const engine::Color paint = materialAt(OrignalCarBodyM, 0, "OrignalCarBodyM").getColor("_Color");
    materialAt(DirtyBodyMatrials, 0, "DirtyBodyMatrials").setColor("_Color", paint);
    BodyCarChangeMaterial(0, DirtyBodyMatrials);
}

void PlayerManager::OuterDoorMaterialChange() {
    dirtyDoor(1);
    OuterDoor2MaterialChange();
    // Part 3 exists only on cars with four or more body parts. Parts 1 and 2 need no such test,
    // because BodyCarChangeMaterial ignores missing ones.
    if (CarBodyParts.size() > 3) OuterDoor3MaterialChange();
}

void PlayerManager::OuterDoor2MaterialChange() { dirtyDoor(2); }

void PlayerManager::OuterDoor3MaterialChange() { dirtyDoor(3); }

// Doors keep their paint in entry 2 of the list, not entry 0 as the body does, so both door lists
// need at least three entries even if the car has no part at `slot`.
void PlayerManager::dirtyDoor(int slot) {
    const engine::Color paint = materialAt(OrignalDoorM, 2, "OrignalDoorM").getColor("_Color");
    // Each door call writes the same colour into the same shared material, so repeating it for
    // parts 1, 2 and 3 does no harm.
    materialAt(DirtyDoorMatrials, 2, "DirtyDoorMatrials").setColor("_Color", paint);
    BodyCarChangeMaterial(slot, DirtyDoorMatrials);
}

// Runs by name three seconds after a hit and lets onTriggerEnter register the next one.
void PlayerManager::ActiveAgainHit() { OnHitTrigger = false; }

// ---- Registration -----------------------------------------------------------------------------------

void registerPlayerManagerTypes() {
    // The names are a contract with scene data and with invoke: renaming "StartDirtyEffect",
    // "SetCarWheels", "ActiveTrailer" or "ActiveAgainHit" here means changing the matching string
    // in the event methods too.
    engine::registerComponent<PlayerManager>("PlayerManager")
        .field("DoorSetting", &PlayerManager::DoorSetting)
        .field("DestinationPath", &PlayerManager::DestinationPath)
        .field("OpenDoorForPassaengerPos", &PlayerManager::OpenDoorForPassaengerPos)
        .field("PassaengerSittingPoint", &PlayerManager::PassaengerSittingPoint)
        .field("LastSittingIdlePos", &PlayerManager::LastSittingIdlePos)
        .field("StartForExitPos", &PlayerManager::StartForExitPos)
        .field("PetrolFillingPoint", &PlayerManager::PetrolFillingPoint)
        .field("playerpathTarget", &PlayerManager::playerpathTarget)
        .field("NumberOfAvailableSite", &PlayerManager::NumberOfAvailableSite)
        .field("AvailableSite", &PlayerManager::AvailableSite)
        .field("PassengerList", &PlayerManager::PassengerList)
        .field("isSittingCarFadeSystem", &PlayerManager::isSittingCarFadeSystem)
        .field("PickUpPerson", &PlayerManager::PickUpPerson)
        .field("CarIsDirtyOrNot", &PlayerManager::CarIsDirtyOrNot)
        .field("IsDirtAlready", &PlayerManager::IsDirtAlready)
        .field("istrailerused", &PlayerManager::istrailerused)
        .field("IstrailerAttachecd", &PlayerManager::IstrailerAttachecd)
        .field("Driver", &PlayerManager::Driver)
        .field("Trailer", &PlayerManager::Trailer)
        .field("TrailerDoorOpen", &PlayerManager::TrailerDoorOpen)
        .field("TrailerDoorClose", &PlayerManager::TrailerDoorClose)
        .field("CarDoorEntrySystem", &PlayerManager::CarDoorEntrySystem)
        .field("TempLeftDoor", &PlayerManager::TempLeftDoor)
        .field("CarDoor", &PlayerManager::CarDoor)
        .field("CarFuleCaover", &PlayerManager::CarFuleCaover)
        .field("CarBodyParts", &PlayerManager::CarBodyParts)
        .field("Wheels", &PlayerManager::Wheels)
        .field("OrignalCarBodyM", &PlayerManager::OrignalCarBodyM)
        .field("DirtyBodyMatrials", &PlayerManager::DirtyBodyMatrials)
        .field("OrignalDoorM", &PlayerManager::OrignalDoorM)
        .field("DirtyDoorMatrials", &PlayerManager::DirtyDoorMatrials)
        .field("OrignalWheel_M", &PlayerManager::OrignalWheel_M)
        .field("Wheel_M", &PlayerManager::Wheel_M)
        .field("CurrentCar", &PlayerManager::CurrentCar)
        .field("OnHitTrigger", &PlayerManager::OnHitTrigger)
        .op("ActiveFuleSystem", &PlayerManager::ActiveFuleSystem)
        .op("SetCarWheels", &PlayerManager::SetCarWheels)
        .op("StartDirtyEffect", &PlayerManager::StartDirtyEffect)
        .op("RemoveDustEffect", &PlayerManager::RemoveDustEffect)
        .op("ActiveTrailer", &PlayerManager::ActiveTrailer)
        .op("OnTrailerDoorOpening", &PlayerManager::OnTrailerDoorOpening)
        .op("LastSittingPos", &PlayerManager::LastSittingPos)
        .op("BusDoorAnim", &PlayerManager::BusDoorAnim)
        .op("CarDoorAnimPassenger", &PlayerManager::CarDoorAnimPassenger)
        .op("CarFulerCoverOpen", &PlayerManager::CarFulerCoverOpen)
        .op("CarFulerCoverClose", &PlayerManager::CarFulerCoverClose)
        .op("DirtyCarMaterialsReplace", &PlayerManager::DirtyCarMaterialsReplace)
        .op("OrignalCarMaterialsReplace", &PlayerManager::OrignalCarMaterialsReplace)
        .op("OuterBodyMaterialChange", &PlayerManager::OuterBodyMaterialChange)
        .op("OuterDoorMaterialChange", &PlayerManager::OuterDoorMaterialChange)
        .op("OuterDoor2MaterialChange", &PlayerManager::OuterDoor2MaterialChange)
        .op("OuterDoor3MaterialChange", &PlayerManager::OuterDoor3MaterialChange)
        .op("ActiveAgainHit", &PlayerManager::ActiveAgainHit);
}
