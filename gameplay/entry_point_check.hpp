#pragma once
// The door entry point of a player car: seats the on-foot character when it gets in and lets it out
// again. The level controller calls DoorOpen when the character gets in and DoorClose when it gets
// out; the on-foot destination marker hands this entry point to the controller (as `CarEnterpoint`)
// only while `isPlayerEnterTheCar` is clear.
//
// Getting in, from DoorOpen: the character's colliders are switched off, so the figure the door
// carries shoves no car and meets nothing until it is let go. It slides to `PlayerStartSitPos` (1 s);
// then the door opens, the character is attached to that point and after 1 s slides onto the seat
// (`PlayerSittPos`, 1 s); 1 s later the static left door of the rig is shown and 1 s after that the
// animated door is hidden.
// Getting out, from DoorClose: the door closes, the character steps 0.5 sideways in the seat's frame
// (0.5 s) and is released from the seat, its colliders switched on again.
//
// `Manager` and `DoorAnimation` are optional: the steps that need them are skipped without them.
#include "engine/media/animation.hpp"
#include "engine/physics/collider.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/routine.hpp"

class PlayerManager;

class EntryPointCheck : public engine::Component {
public:
    engine::Handle<PlayerManager> Manager;           // the car's vehicle rig (optional)
    engine::Handle<engine::Animator> DoorAnimation;  // the animated driver door (optional)
    engine::ObjectRef PlayerStartSitPos;             // beside the seat: where the character is first put
    engine::ObjectRef PlayerSittPos;                 // the seated point
    bool isPlayerEnterTheCar = false;                // runtime: the character has got in

    // `Playerpos` is the character's object; the level controller's `TP_Player` is attached to the seat.
    void DoorOpen(engine::ObjectRef Playerpos);
    void DoorClose();
    // Turns `target` to PlayerStartSitPos's rotation and moves it to its position, both over 1 s.
    void DoMoveOnPoint(engine::ObjectRef target);

private:
    void doorOpened();
    engine::Routine SitDown(engine::ObjectRef player);

    engine::StowedColliders carried_;  // the character's colliders, off from DoorOpen to the release
};

// Registers EntryPointCheck with its scene fields and bindable operations.
void registerEntryPointCheckTypes();
