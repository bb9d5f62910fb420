#pragma once
// A small gameplay level world for the level-controller tests: the HUD world (HUD, fuel timer,
// progress store, engine sound, traffic) with the level controller and layout of
// tests/fixtures/gameplay/level.json. Its level table:
//   mode 0, ten levels that all share one layout: an on-foot start, the player car (with its rig,
//     path line and driver door), three targets, a start, a mid-level and an end cut-scene; the level
//     starts on foot and continues in the player car;
//   mode 1, level 0: its own root object, with start points that mode 1 must not use.
// The character, the cars and the level roots start switched off, as the scene has them; the
// controller switches on what a level uses. Nothing runs until startLevel().
#include <memory>
#include <string>
#include <vector>

#include "engine/kits/character/character.hpp"
#include "engine/kits/minimap/minimap.hpp"
#include "engine/kits/vehicle/vehicle.hpp"
#include "engine/media/animation.hpp"
#include "engine/media/render.hpp"
#include "engine/nav/nav_components.hpp"
#include "gameplay/entry_point_check.hpp"
#include "gameplay/game_play_handler.hpp"
#include "gameplay/path_draw_to_testination.hpp"
#include "gameplay/player_manager.hpp"
#include "tests/gameplay/hud_fixture.hpp"

namespace gameplaytest {

class LevelWorld : public hudtest::HudWorld {
public:
    LevelWorld() : HudWorld("gameplay/level.json") {
        // Class-wide car settings that earlier tests may have changed.
        engine::CarController::setHandlingPreset(engine::HandlingPreset::Arcade);
        engine::CarController::setActivePlayerVehicle({});
        findLayout();
    }

    GamePlayHandler& controller() { return *level; }

    // The record the controller plays (after startLevel) or any record of the table.
    Level& record(int mode = 0, int index = 0) { return level->GameModes.at(mode).GameLevels.at(index); }

    // Scene start: the HUD comes up, then the controller with the progress store's choice (or, with
    // `withStore` false, no progress store at all and the controller's own scene values).
    void startLevel(int mode = 0, int index = 0, bool withStore = true) {
        if (withStore) {
            GameManager& store = withProgressStore();
            store.CurrentMode = mode;
            store.CurrentLevel = index;
        } else {
            GameManager::instance = {};
            level->CurrentMode = mode;
            level->CurrentLevel = index;
        }
        start();
        object("Level").setActive(true);
    }

    // The player closes the objective panel: the HUD's closing steps, then the panel's second call.
    void dismissObjective() {
        ui->HideObj();
        level->ShowObjectivePanel();
    }

    // Objects and components of the layout.
    engine::SceneObject* player = nullptr;  // "Player_Gang"
    engine::ThirdPersonController* character = nullptr;
    engine::ThirdPersonInput* characterInput = nullptr;
    engine::Animator* characterAnimator = nullptr;
    engine::RigidBody* characterBody = nullptr;
    engine::ThirdPersonCamera* footCamera = nullptr;
    engine::ChaseCamera* driveCamera = nullptr;
    engine::CarController* playerCar = nullptr;
    PlayerManager* rig = nullptr;
    PathDrawToTestination* path = nullptr;
    EntryPointCheck* door = nullptr;
    engine::MinimapCamera* carMapCamera = nullptr;
    std::vector<engine::CarController*> otherVehicles;  // PlayerOtherVehicleList, three of them
    std::vector<engine::SceneObject*> targets;          // the chain of the mode-0 levels
    engine::MinimapItem* firstTargetItem = nullptr;
    engine::MinimapRenderer* map = nullptr;
    engine::MinimapRoute* route = nullptr;
    engine::TimelinePlayer* startCut = nullptr;  // 5 s
    engine::TimelinePlayer* midCut = nullptr;    // 3 s
    engine::TimelinePlayer* endCut = nullptr;    // 10 s
    engine::TimelinePlayer* vanDoor = nullptr;
    engine::SceneObject* fadeSystem = nullptr;
    std::shared_ptr<engine::Material> tyre;

    engine::SceneObject& point(const std::string& name, engine::Vec3 at, float yaw = 0) {
        engine::SceneObject& o = world.createObject(name);
        o.transform().setPosition(at);
        o.transform().setEulerAngles({0, yaw, 0});
        return o;
    }

private:
    void findLayout() {
        player = &byId("player");
        character = &component<engine::ThirdPersonController>("player");
        characterInput = &component<engine::ThirdPersonInput>("player");
        characterAnimator = &component<engine::Animator>("player");
        characterBody = &component<engine::RigidBody>("player");
        footCamera = &component<engine::ThirdPersonCamera>("footCamera");
        driveCamera = &component<engine::ChaseCamera>("driveCamera");
        playerCar = &component<engine::CarController>("playerCar");
        carMapCamera = &component<engine::MinimapCamera>("playerCar");
        rig = &component<PlayerManager>("playerCar");
        path = &component<PathDrawToTestination>("path");
        door = &component<EntryPointCheck>("driverDoor");
        for (const char* id : {"otherVehicle0", "otherVehicle1", "otherVehicle2"})
            otherVehicles.push_back(&component<engine::CarController>(id));
        for (const char* id : {"target0", "target1", "target2"}) targets.push_back(&byId(id));
        firstTargetItem = &component<engine::MinimapItem>("target0");
        map = &component<engine::MinimapRenderer>("minimap");
        route = &component<engine::MinimapRoute>("route");
        startCut = &component<engine::TimelinePlayer>("startCut");
        midCut = &component<engine::TimelinePlayer>("midCut");
        endCut = &component<engine::TimelinePlayer>("endCut");
        vanDoor = &component<engine::TimelinePlayer>("vanDoor");
        fadeSystem = &byId("fadeSystem");
        tyre = world.assets().material("Tyre");
    }
};

}  // namespace gameplaytest
