#pragma once
// The navigation-aid tests' world: the HUD world of the gameplay tests (HUD, fuel timer, car, a level
// controller that starts no level) plus what the markers, gates, path lines and door entry meet:
//   - the level controller's object switched on with the controller itself off, so its routines run
//     but no level start-up does; its driving and on-foot cameras; the car as PlayerCar 0;
//   - the car tagged "Player" with a solid box and the car's door entry point (driver door, seat
//     points, static left door in its rig);
//   - the on-foot character "Player_Gang", tagged "Player", with the character kit's components;
//   - three switched-off targets of the level's chain;
//   - a walkable floor of 140 x 140 around the origin for the path lines.
// The HUD is started (its opening fade and music run) before each test. Time runs in 0.01 s steps.
#include <string>
#include <vector>

#include "core/core_types.hpp"
#include "engine/kits/character/character.hpp"
#include "engine/kits/vehicle/vehicle.hpp"
#include "engine/media/animation.hpp"
#include "engine/nav/nav_components.hpp"
#include "engine/physics/physics.hpp"
#include "gameplay/entry_point_check.hpp"
#include "gameplay/gameplay_types.hpp"
#include "gameplay/player_manager.hpp"
#include "tests/gameplay/hud_fixture.hpp"

namespace guidetest {

class GuideWorld : public hudtest::HudWorld {
public:
    GuideWorld() {
        registerCoreTypes();
        registerGameplayTypes();
        engine::SceneObject& root = *world.find("Level");
        level->setEnabled(false);
        root.setActive(true);
        level->PlayerVeh_Cam = &world.createObject("CarCamera").addComponent<engine::ChaseCamera>();
        level->TPS_Cam = &world.createObject("WalkCamera").addComponent<engine::ThirdPersonCamera>();
        level->PlayerCar = {car};
        level->CarDestinationPartical = world.createObject("CarMarkerPlace").ref();
        buildCar();
        buildCharacter();
        buildTargets();
        floor = &world.createObject("Floor").addComponent<engine::NavSurface>();
        floor->size = {140, 0, 140};
        start();
    }

    Level& levelRecord() { return level->currentLevelData(); }

    engine::SceneObject* carObject = nullptr;
    PlayerManager* rig = nullptr;
    EntryPointCheck* door = nullptr;
    engine::Animator* doorAnimator = nullptr;
    engine::SceneObject* leftDoor = nullptr;
    engine::SceneObject* besideSeat = nullptr;  // PlayerStartSitPos
    engine::SceneObject* seat = nullptr;        // PlayerSittPos
    engine::SceneObject* player = nullptr;      // "Player_Gang"
    std::vector<engine::SceneObject*> targets;
    engine::NavSurface* floor = nullptr;

    // A trigger zone of 2 x 2 with `T` on it, far from everything until `reach` moves something in.
    template <class T>
    T& zone(const std::string& name, engine::Vec3 at = {50, 0, 50}) {
        engine::SceneObject& o = world.createObject(name);
        o.transform().setPosition(at);
        auto& box = o.addComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = {2, 1, 2};
        return o.addComponent<T>();
    }
    // Puts `who` on `where` and runs the frame whose physics step sees the contact.
    void reach(engine::SceneObject& who, const engine::Component& where) {
        who.transform().setPosition(where.transform().position());
        world.step();
    }
    void leave(engine::SceneObject& who) {
        who.transform().setPosition({-60, 0, -60});
        world.step();
    }
    bool logged(const std::string& text) const {
        for (const auto& line : log->lines())
            if (line.text == text) return true;
        return false;
    }
    // The normal log lines that start with `prefix`, in order.
    std::vector<std::string> lines(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& line : log->lines())
            if (line.level == engine::LogLevel::Normal && line.text.rfind(prefix, 0) == 0) out.push_back(line.text);
        return out;
    }
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const auto& line : log->lines())
            if (line.level == engine::LogLevel::Error) out.push_back(line.text);
        return out;
    }

private:
    void buildCar() {
        carObject = &car->object();
        carObject->setTag("Player");
        carObject->transform().setPosition({-60, 0, -60});
        carObject->addComponent<engine::BoxCollider>().size = {2, 1, 4};
        rig = &carObject->addComponent<PlayerManager>();
        leftDoor = &world.createObject("TempLeftDoor", carObject);
        leftDoor->setActive(false);
        rig->TempLeftDoor = leftDoor->ref();

        engine::SceneObject& entry = world.createObject("DriverDoor", carObject);
        door = &entry.addComponent<EntryPointCheck>();
        door->Manager = rig;
        doorAnimator = &world.createObject("AnimatedDoor", carObject).addComponent<engine::Animator>();
        door->DoorAnimation = doorAnimator;
        besideSeat = &world.createObject("BesideSeat", carObject);
        besideSeat->transform().setLocalPosition({-1.2f, 0, 0.3f});
        besideSeat->transform().setLocalEulerAngles({0, 90, 0});
        seat = &world.createObject("Seat", carObject);
        seat->transform().setLocalPosition({-0.4f, 0.5f, 0.3f});
        door->PlayerStartSitPos = besideSeat->ref();
        door->PlayerSittPos = seat->ref();
        rig->DoorSetting = door;
    }

    void buildCharacter() {
        player = &world.createObject("Player_Gang");
        player->setTag("Player");
        player->transform().setPosition({-40, 0, -40});
        player->addComponent<engine::RigidBody>().isKinematic = true;
        player->addComponent<engine::CapsuleCollider>().radius = 0.4f;
        level->vTP_A = &player->addComponent<engine::Animator>();
        level->vTP_R = player->getComponent<engine::RigidBody>();
        level->vTP_C = &player->addComponent<engine::ThirdPersonController>();
        level->vTP_Ip = &player->addComponent<engine::ThirdPersonInput>();
        level->TP_Player = player->ref();
    }

    void buildTargets() {
        for (int i = 0; i < 3; ++i) {
            engine::SceneObject& t = world.createObject("Target" + std::to_string(i));
            t.transform().setPosition({10.0f * static_cast<float>(i + 1), 0, 0});
            t.setActive(false);
            targets.push_back(&t);
            levelRecord().NextDetinationTarget.push_back(t.ref());
        }
    }
};

}  // namespace guidetest
