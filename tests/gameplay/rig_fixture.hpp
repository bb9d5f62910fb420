#pragma once
// A small world for the vehicle-rig tests: a level controller that is there but starts no level
// (its component is switched off on an active object, so its routines can run), one level record,
// one car record with its dirt values, and a switched-off player car carrying the car controller, a
// rigid body, a trigger and the rig with a three-slot body, two wheels and clean and dirty materials.
//
// Time runs in fixed steps of 0.1 s. `switchOn()` is the controller placing the car.
#include <memory>
#include <string>
#include <vector>

#include "core/core_types.hpp"
#include "engine/kits/vehicle/car_controller.hpp"
#include "engine/media/render.hpp"
#include "engine/physics/physics.hpp"
#include "engine/runtime/world.hpp"
#include "engine/services/log.hpp"
#include "gameplay/game_play_handler.hpp"
#include "gameplay/gameplay_types.hpp"
#include "gameplay/hit_by_car.hpp"
#include "gameplay/player_manager.hpp"

namespace rigtest {

inline constexpr float kStep = 0.1f;

// Dirt values of every part: clean rust 0 / dirt 0.1, full rust 1 / dirt 0.9, 0.1 per frame.
inline DustEffect dustValues() {
    DustEffect d;
    d.DustEffectSpeed = 10;
    d.RemoveDustEffectSpeed = 10;
    d.No_Dust_RustIntensity_Value = 0;
    d.Full_Dust_RustIntensity_Value = 1;
    d.No_Dust_DirtIntensity_Value = 0.1f;
    d.Full_Dust_DirtIntensity_Value = 0.9f;
    return d;
}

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
        registerCoreTypes();
        registerGameplayTypes();
        world.setFixedStep(kStep);
        world.log().addSink(log);
        buildController();
        buildCar();
    }

    engine::World world;
    std::shared_ptr<engine::CaptureSink> log = std::make_shared<engine::CaptureSink>();
    GamePlayHandler* controller = nullptr;
    engine::SceneObject* carObject = nullptr;
    engine::CarController* car = nullptr;
    PlayerManager* rig = nullptr;
    std::vector<engine::MeshRenderer*> body;    // slots 0 .. 2
    std::vector<engine::MeshRenderer*> wheels;  // the controller's wheel renderers
    std::shared_ptr<engine::Material> tyre = material("Tyre");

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
        o.addComponent<engine::CircleCollider>().radius = 0.5f;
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
    bool anyError() const {
        for (const auto& line : log->lines())
            if (line.level == engine::LogLevel::Error) return true;
        return false;
    }

private:
    void buildController() {
        engine::SceneObject& o = world.createObject("GamePlayHandler");
        o.setActive(false);
        controller = &o.addComponent<GamePlayHandler>();
        controller->setEnabled(false);
        o.setActive(true);
        controller->GameModes = {GameMode{{Level{}}}};
        TruckDetails record;
        record.Tyer = tyre;
        record.dustEffect = {dustValues(), dustValues(), dustValues(), dustValues()};
        controller->CarList = {record};
        for (const char* name : {"WheelL", "WheelR"}) {
            wheels.push_back(&part(name));
            controller->meshRenderers.push_back(wheels.back());
        }
    }

    void buildCar() {
        carObject = &world.createObject("PlayerCar");
        carObject->setActive(false);
        carObject->addComponent<engine::RigidBody>().isKinematic = true;
        auto& trigger = carObject->addComponent<engine::BoxCollider>();
        trigger.isTrigger = true;
        trigger.size = {2, 1, 4};
        car = &carObject->addComponent<engine::CarController>();
        car->canControl = false;
        rig = &carObject->addComponent<PlayerManager>();
        for (const char* name : {"Body", "Door1", "Door2"}) {
            body.push_back(&part(name));
            rig->CarBodyParts.push_back(body.back());
        }
        rig->OrignalCarBodyM = {material("Paint"), material("Interior"), material("Glass")};
        rig->DirtyBodyMatrials = {material("DirtyPaint"), material("DirtyInterior"), material("DirtyGlass")};
        rig->OrignalDoorM = {material("DoorFrame"), material("DoorGlass"), material("DoorPaint")};
        rig->DirtyDoorMatrials = {material("DirtyDoorFrame"), material("DirtyDoorGlass"), material("DirtyDoorPaint")};
        rig->OrignalWheel_M = material("Wheel");
        rig->Wheel_M = material("DirtyWheel");
        rig->OrignalCarBodyM[0]->setColor("_Color", {0.8f, 0.1f, 0.1f, 1});
        rig->OrignalDoorM[2]->setColor("_Color", {0.8f, 0.1f, 0.1f, 1});
    }

    engine::MeshRenderer& part(const std::string& name) {
        return world.createObject(name).addComponent<engine::MeshRenderer>();
    }
};

}  // namespace rigtest
