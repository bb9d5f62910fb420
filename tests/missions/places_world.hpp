#pragma once
// The world of the petrol-station and car-wash tests: the HUD world of the gameplay tests (HUD, a
// stand-in fuel timer and ad manager) with the level of tests/fixtures/missions/places_level.json
// (the level controller with its routines running but no level started, the player car with its rig
// on solid, walkable ground) and one place file beside it. The HUD is started before each test.
// Time runs in fixed steps of 0.01 s; `arrive` drives the car into a trigger and starts the clock
// that `at` runs to.
#include <string>

#include "behaviours/behaviours_types.hpp"
#include "engine/kits/vehicle/car_controller.hpp"
#include "gameplay/player_manager.hpp"
#include "missions/missions_types.hpp"
#include "tests/gameplay/hud_fixture.hpp"

namespace placestest {

inline void registerPlacesTestTypes() {
    static const bool registered = [] {
        gameplaytest::registerGameplayTestTypes();
        registerBehavioursTypes();
        registerMissionsTypes();
        return true;
    }();
    (void)registered;
}

class PlacesWorld : public hudtest::BasicHudWorld<hudtest::FakeFuelTimer, hudtest::FakeAdManager> {
public:
    explicit PlacesWorld(const std::string& placeFile)
        : BasicHudWorld(registerPlacesTestTypes,
                        {"missions/places_level.json", placeFile, "gameplay/hud_stand_ins.json", "gameplay/hud.json"}) {
        carObject = &car->object();
        rig = &component<PlayerManager>("car");
        start();
        ui->isCurrentCarControls = true;  // the player is driving
    }

    engine::SceneObject* carObject = nullptr;
    PlayerManager* rig = nullptr;

    template <class T>
    T& part(const std::string& id) const {
        return component<T>(id);
    }
    engine::SceneObject& place(const std::string& id) const { return byId(id); }

    // Puts `who` (the car unless told otherwise) in the trigger of `where`, 1.5 short of its centre,
    // and runs the frame whose physics step sees it; the clock of `at` starts then.
    void arrive(const engine::Component& where) { arrive(*carObject, where); }
    void arrive(engine::SceneObject& who, const engine::Component& where) {
        who.transform().setPosition(where.transform().position() - engine::Vec3{0, 0, 1.5f});
        world.step();
        mark();
    }
    void leave(engine::SceneObject& who) {
        who.transform().setPosition({-30, 0, -30});
        world.step();
    }
    // Runs frames until `t` seconds have passed since the arrival.
    void at(double t) { runTo(t); }
    int count(const std::string& line) const {
        int n = 0;
        for (const auto& l : log->lines()) n += l.text == line;
        return n;
    }
};

}  // namespace placestest
