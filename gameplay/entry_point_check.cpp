/*
 * Moves the character into and out of the seat with tweens and one coroutine. DoorOpen starts a
 * slide whose end calls doorOpened, which attaches the character and starts SitDown; DoorClose
 * runs the way out. The two share carried_, filled by DoorOpen and emptied by DoorClose, so calls
 * should alternate.
 */
#include "gameplay/entry_point_check.hpp"

#include <utility>

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"
#include "gameplay/game_play_handler.hpp"
#include "gameplay/player_manager.hpp"
#include "gameplay/turn_to.hpp"

namespace {

constexpr float kStepSeconds = 1;        // each move and wait of getting in
constexpr float kStepOutSeconds = 0.5f;  // the sideways step when getting out
constexpr float kStepOutDistance = 0.5f;

}  // namespace

void EntryPointCheck::DoorOpen(engine::ObjectRef Playerpos) {
    isPlayerEnterTheCar = true;
    carried_.stow(*Playerpos);
    // Read once as a world position, so the slide does not follow a car that moves meanwhile.
    const engine::Vec3 besideSeat = PlayerStartSitPos->transform().position();
    // The tween belongs to the world and can outlast this door; whileAlive drops the callback if
    // the component is gone.
    world().tweens().move(Playerpos, besideSeat, kStepSeconds).then(engine::whileAlive(this, [](EntryPointCheck& door) {
        door.doorOpened();
    }));
}

void EntryPointCheck::doorOpened() {
    if (DoorAnimation) {
        // Clears a request still pending for the opposite move, so that it cannot fire after this
        // one.
        DoorAnimation->resetTrigger("DoorClose");
        DoorAnimation->setTrigger("DoorOpen");
    }
    const engine::ObjectRef player = GamePlayHandler::instance->TP_Player;
    player->setParent(PlayerStartSitPos.get());
    startRoutine(SitDown(player));
}

// Counted from DoorOpen, the slide onto the seat runs from 2 s to 3 s, the static door shows at 3
// s and the animated one goes at 4 s.
engine::Routine EntryPointCheck::SitDown(engine::ObjectRef player) {
    co_await engine::WaitSeconds{kStepSeconds};
    world().tweens().move(player, PlayerSittPos->transform().position(), kStepSeconds);
    co_await engine::WaitSeconds{kStepSeconds};
    if (Manager && Manager->TempLeftDoor) Manager->TempLeftDoor->setActive(true);
    co_await engine::WaitSeconds{kStepSeconds};
    if (DoorAnimation) DoorAnimation->object().setActive(false);
}

void EntryPointCheck::DoorClose() {
    if (DoorAnimation) {
        DoorAnimation->resetTrigger("DoorOpen");
        DoorAnimation->setTrigger("DoorClose");
    }
    // The step is taken in the frame of the seat point the character is attached to.
    const engine::ObjectRef player = GamePlayHandler::instance->TP_Player;
    // From local (0, 0, 0) the character ends at (0.5, 0, 0).
    const engine::Vec3 beside = player->transform().localPosition() + engine::Vec3{kStepOutDistance, 0, 0};
    // The callback takes the stowed colliders with it and does not capture this component, so the
    // release does not depend on the door still existing.
    world()
        .tweens()
        .moveLocal(player, beside, kStepOutSeconds)
        .then([player, carried = std::exchange(carried_, {})]() mutable {
            // Detached before the colliders return, so they do not come back on while the figure
            // is still a child of the seat point.
            if (player) player->setParent(nullptr);
            carried.restore();
        });
}

void EntryPointCheck::DoMoveOnPoint(engine::ObjectRef target) {
    const engine::Transform& point = PlayerStartSitPos->transform();
    turnTo(*target, point.rotation(), kStepSeconds);
    world().tweens().move(target, point.position(), kStepSeconds);
}

void registerEntryPointCheckTypes() {
    engine::registerComponent<EntryPointCheck>("EntryPointCheck")
        .field("Manager", &EntryPointCheck::Manager)
        .field("DoorAnimation", &EntryPointCheck::DoorAnimation)
        .field("PlayerStartSitPos", &EntryPointCheck::PlayerStartSitPos)
        .field("PlayerSittPos", &EntryPointCheck::PlayerSittPos)
        .field("isPlayerEnterTheCar", &EntryPointCheck::isPlayerEnterTheCar)
        .op("DoorOpen", &EntryPointCheck::DoorOpen)
        .op("DoorClose", &EntryPointCheck::DoorClose)
        .op("DoMoveOnPoint", &EntryPointCheck::DoMoveOnPoint);
}
