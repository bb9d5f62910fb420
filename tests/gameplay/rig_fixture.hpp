#pragma once
// A small world for the vehicle-rig tests (tests/fixtures/gameplay/rig.json): a level controller that
// is there but starts no level (its component is switched off on an active object, so its routines
// can run), one level record, one car record with its dirt values, and a switched-off player car
// carrying the car controller, a rigid body, a trigger and the rig with a three-slot body, two wheels
// and clean and dirty materials.
//
// Time runs in fixed steps of 0.1 s. `switchOn()` is the controller placing the car.
#include <memory>
#include <string>
#include <vector>

#include "engine/kits/vehicle/car_controller.hpp"
#include "engine/media/render.hpp"
#include "engine/physics/physics.hpp"
#include "engine/runtime/world.hpp"
#include "engine/services/log.hpp"
#include "gameplay/game_play_handler.hpp"
#include "gameplay/hit_by_car.hpp"
#include "gameplay/player_manager.hpp"
#include "tests/engine/fixture_scene.hpp"
#include "tests/gameplay/test_types.hpp"

namespace rigtest {

inline constexpr float kStep = 0.1f;

inline std::shared_ptr<engine::Material> material(std::string name) {
    auto m = std::make_shared<engine::Material>();
    m->name = std::move(name);
    return m;
}

// A pedestrian as the rig sees it: it counts the hits it was told about.
class Walker : public engine::Component, public HitByCar {
public:
    std::vector<int> hits;
    void OnHitPeople(int value) override { hits.push_back(value); }
};

class RigWorld {
public:
    RigWorld() {
        gameplaytest::registerGameplayTestTypes();
        world.setFixedStep(kStep);
        world.log().addSink(log);
        // The painted materials: red paint on the body and on the doors.
        world.assets().material("Paint")->setColor("_Color", {0.8f, 0.1f, 0.1f, 1});
        world.assets().material("DoorPaint")->setColor("_Color", {0.8f, 0.1f, 0.1f, 1});
        engine::testing::loadFixtureScene(world, {"gameplay/rig.json"});
        controller = &component<GamePlayHandler>("controller");
        carObject = &engine::testing::objectById(world, "car");
        car = &component<engine::CarController>("car");
        rig = &component<PlayerManager>("car");
        for (const char* id : {"body", "door1", "door2"}) body.push_back(&component<engine::MeshRenderer>(id));
        for (const char* id : {"wheelL", "wheelR"}) wheels.push_back(&component<engine::MeshRenderer>(id));
    }

    engine::World world;
    std::shared_ptr<engine::CaptureSink> log = std::make_shared<engine::CaptureSink>();
    GamePlayHandler* controller = nullptr;
    engine::SceneObject* carObject = nullptr;
    engine::CarController* car = nullptr;
    PlayerManager* rig = nullptr;
    std::vector<engine::MeshRenderer*> body;    // slots 0 .. 2
    std::vector<engine::MeshRenderer*> wheels;  // the controller's wheel renderers
    std::shared_ptr<engine::Material> tyre = world.assets().material("Tyre");

    Level& level() { return controller->GameModes.at(0).GameLevels.at(0); }

    // The controller places the car: the rig dresses itself.
    PlayerManager& switchOn() {
        carObject->setActive(true);
        return *rig;
    }

    // Adds a fourth body slot (a third door).
    engine::MeshRenderer& addThirdDoor() {
        engine::MeshRenderer& door = part("Door3");
        rig->CarBodyParts.push_back(&door);
        body.push_back(&door);
        return door;
    }

    // A tagged object with a collider, away from the car until `touchCar` moves it onto the car.
    engine::SceneObject& thing(const std::string& name, const std::string& tag) {
        engine::SceneObject& o = world.createObject(name);
        o.setTag(tag);
        o.transform().setPosition({100, 0, 100});
        o.addComponent<engine::SphereCollider>().radius = 0.5f;
        return o;
    }
    // Moves `o` onto the car; the contact starts in the next frame's physics step.
    void touchCar(engine::SceneObject& o) {
        o.transform().setPosition(carObject->transform().position());
        world.step();
    }
    void leaveCar(engine::SceneObject& o) {
        o.transform().setPosition({100, 0, 100});
        world.step();
    }

    void seconds(double s) { world.advanceSeconds(s); }
    bool logged(const std::string& text) const {
        for (const auto& line : log->lines())
            if (line.text == text) return true;
        return false;
    }
    bool anyError() const { return !log->errors().empty(); }

private:
    template <class T>
    T& component(const std::string& id) const {
        return engine::testing::componentById<T>(world, id);
    }

    engine::MeshRenderer& part(const std::string& name) {
        return world.createObject(name).addComponent<engine::MeshRenderer>();
    }
};

}  // namespace rigtest
