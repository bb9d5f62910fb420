#pragma once
// A small gameplay level world for the level-controller tests, built on the HUD world (HUD, fuel
// timer, progress store, engine sound, traffic). On top it gives the level controller a level table:
//   mode 0, ten levels that all share one layout: an on-foot start, the player car (with its rig,
//     path line and driver door), three targets, a start, a mid-level and an end cut-scene; the level
//     starts on foot and continues in the player car;
//   mode 1, level 0: its own root object, with start points that mode 1 must not use.
// The character, the cars and the level roots start switched off, as the scene has them; the
// controller switches on what a level uses. Nothing runs until startLevel().
#include <memory>
#include <string>
#include <vector>

#include "core/core_types.hpp"
#include "engine/engine_types.hpp"
#include "engine/kits/character/character.hpp"
#include "engine/kits/minimap/minimap.hpp"
#include "engine/kits/vehicle/vehicle.hpp"
#include "engine/media/animation.hpp"
#include "engine/media/render.hpp"
#include "engine/nav/nav_components.hpp"
#include "engine/physics/physics.hpp"
#include "gameplay/entry_point_check.hpp"
#include "gameplay/game_play_handler.hpp"
#include "gameplay/gameplay_types.hpp"
#include "gameplay/path_draw_to_testination.hpp"
#include "gameplay/player_manager.hpp"
#include "tests/gameplay/hud_fixture.hpp"

namespace gameplaytest {

class LevelWorld : public hudtest::HudWorld {
public:
    LevelWorld() {
        // Timed calls reach operations by their registered names.
        engine::registerEngineTypes();
        registerCoreTypes();
        registerGameplayTypes();
        engine::CarController::setHandlingPreset(engine::HandlingPreset::Arcade);
        engine::CarController::setActivePlayerVehicle({});
        level->CurrentPlayerCar = {};  // the controller picks the car it hands to the player
        buildCharacter();
        buildCameras();
        buildCars();
        buildMapAndPoints();
        buildCutScenes();
        buildDirtTable();
        buildLevelTable();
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

    // The error lines logged so far (scene-data errors caught at the dispatch boundary).
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const engine::LogLine& line : log->lines())
            if (line.level == engine::LogLevel::Error) out.push_back(line.text);
        return out;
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
    engine::SceneObject& off(const std::string& name, engine::SceneObject* parent = nullptr) {
        engine::SceneObject& o = world.createObject(name, parent);
        o.setActive(false);
        return o;
    }

    void buildCharacter() {
        player = &off("Player_Gang");
        player->setTag("Player");
        characterBody = &player->addComponent<engine::RigidBody>();
        characterAnimator = &player->addComponent<engine::Animator>();
        character = &player->addComponent<engine::ThirdPersonController>();
        characterInput = &player->addComponent<engine::ThirdPersonInput>();
        level->TP_Player = player->ref();
    }

    void buildCameras() {
        engine::SceneObject& foot = world.createObject("FootCamera");
        foot.addComponent<engine::Camera>();
        footCamera = &foot.addComponent<engine::ThirdPersonCamera>();
        footCamera->target = player->ref();
        engine::SceneObject& drive = world.createObject("DriveCamera");
        drive.addComponent<engine::Camera>();
        driveCamera = &drive.addComponent<engine::ChaseCamera>();
        level->TPS_Cam = footCamera;
        level->PlayerVeh_Cam = driveCamera;
    }

    void buildCars() {
        engine::SceneObject& car = off("PlayerCar");
        car.addComponent<engine::RigidBody>();
        playerCar = &car.addComponent<engine::CarController>();
        carMapCamera = &car.addComponent<engine::MinimapCamera>();
        rig = &car.addComponent<PlayerManager>();
        rig->Driver = off("Driver", &car).ref();

        engine::SceneObject& pathObject = world.createObject("Path", &car);
        path = &pathObject.addComponent<PathDrawToTestination>();
        path->drawpath = &pathObject.addComponent<engine::LineRenderer>();
        path->CurrentMaterial = world.assets().material("PathArrows");
        path->Currentagent = &world.createObject("PathAgent").addComponent<engine::NavAgent>();
        path->target = off("PathTarget").ref();
        rig->DestinationPath = path;

        engine::SceneObject& doorObject = world.createObject("DriverDoor", &car);
        door = &doorObject.addComponent<EntryPointCheck>();
        door->Manager = rig;
        door->PlayerStartSitPos = world.createObject("BesideSeat", &car).ref();
        door->PlayerSittPos = world.createObject("Seat", &car).ref();
        rig->DoorSetting = door;
        level->PlayerCar = {playerCar};
        level->CurrentCarIndex = 0;

        for (int i = 0; i < 3; ++i) {
            engine::SceneObject& other = off("OtherVehicle" + std::to_string(i));
            other.addComponent<engine::RigidBody>();
            otherVehicles.push_back(&other.addComponent<engine::CarController>());
            level->PlayerOtherVehicleList.push_back(otherVehicles.back());
        }
    }

    void buildMapAndPoints() {
        map = &off("Minimap").addComponent<engine::MinimapRenderer>();
        route = &world.createObject("Route").addComponent<engine::MinimapRoute>();
        level->MinimapInUI = map;
        level->MinimapRoute = route;
        level->PersonDestinationPartical = world.createObject("PersonMarker").ref();
        level->CarDestinationPartical = world.createObject("CarMarker").ref();
        level->othervehiclePartical = world.createObject("OtherMarker").ref();
        const engine::Vec3 places[] = {{0, 0, 10}, {0, 0, 30}, {40, 0, 30}};
        for (int i = 0; i < 3; ++i) {
            engine::SceneObject& t = point("Target" + std::to_string(i), places[i]);
            t.setActive(false);
            targets.push_back(&t);
        }
        firstTargetItem = &targets[0]->addComponent<engine::MinimapItem>();
        fadeSystem = &off("FadeSystem");
        level->FadeSystemForCutCam = fadeSystem->ref();
    }

    engine::TimelinePlayer* timeline(const std::string& name, float seconds) {
        auto* t = &off(name).addComponent<engine::TimelinePlayer>();
        t->duration = seconds;
        return t;
    }

    void buildCutScenes() {
        startCut = timeline("StartCut", 5);
        midCut = timeline("MidCut", 3);
        endCut = timeline("EndCut", 10);
        vanDoor = timeline("VanDoor", 2);
        level->VanDoor = vanDoor;
    }

    void buildDirtTable() {
        tyre = world.assets().material("Tyre");
        TruckDetails truck;
        truck.Tyer = tyre;
        for (int part = 0; part < 4; ++part) {
            DustEffect e;
            e.No_Dust_RustIntensity_Value = 0.1f * static_cast<float>(part);
            e.Full_Dust_RustIntensity_Value = 0.5f + 0.1f * static_cast<float>(part);
            e.No_Dust_DirtIntensity_Value = 0.05f * static_cast<float>(part);
            e.Full_Dust_DirtIntensity_Value = 0.8f;
            truck.dustEffect.push_back(e);
        }
        level->CarList = {truck};
    }

    void buildLevelTable() {
        Level onFoot;
        onFoot.isTPSActive = true;
        onFoot.isPlayerCarActive = true;
        onFoot.isOtherVehicaleActive = false;
        onFoot.IsAvailStartCutCam = true;
        onFoot.IsAvailMidLevelCutCam = true;
        onFoot.IsAvailEndCutCam = true;
        onFoot.ActiveControllerStartIndex = ControlMode::OnFoot;
        onFoot.ActiveNextControllerIndex = ControlMode::PlayerCar;
        onFoot.CurrentLevel = off("Mode0Root").ref();
        onFoot.ObjectiveTask = "Walk to your car";
        onFoot.TPSStartPosition = point("FootStart", {5, 0, 0}, 90).ref();
        onFoot.TPSDestinationPoint = point("FootEnd", {8, 0, 0}).ref();
        onFoot.CarStartPosition = point("CarStart", {10, 0, 0}, 180).ref();
        onFoot.CarDestinationPoint = point("CarEnd", {100, 0, 0}).ref();
        onFoot.otherVehicleStartPos = point("OtherStart", {-20, 0, 0}).ref();
        onFoot.otherVehicleDestinationPos = point("OtherEnd", {-100, 0, 0}).ref();
        onFoot.StartCutCam = startCut;
        onFoot.MidlvelCutCam = {midCut};
        onFoot.EndCutCam = endCut;
        for (engine::SceneObject* t : targets) onFoot.NextDetinationTarget.push_back(t->ref());

        Level mode1 = onFoot;
        mode1.CurrentLevel = off("Mode1Root").ref();

        level->GameModes = {GameMode{std::vector<Level>(10, onFoot)}, GameMode{{mode1}}};
    }
};

}  // namespace gameplaytest
