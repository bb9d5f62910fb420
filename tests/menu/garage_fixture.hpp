#pragma once
// The garage world of tests/fixtures/menu/garage.json, with a rewarded-video manager that serves the
// reward requests (the test runs `ads.earn()` when the player has watched the video). Time runs in
// fixed steps of 0.01 s.
#include <functional>
#include <memory>
#include <string>

#include "core/core_types.hpp"
#include "core/game_manager.hpp"
#include "engine/engine_types.hpp"
#include "engine/kits/camera/camera_blend.hpp"
#include "engine/media/ui.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"
#include "engine/services/log.hpp"
#include "gameplay/reward_request.hpp"
#include "menu/car_selection_handler.hpp"
#include "menu/car_turner.hpp"
#include "menu/car_wheels_detail.hpp"
#include "menu/menu_types.hpp"
#include "tests/engine/fixture_scene.hpp"
#include "tests/gameplay/hud_stand_ins.hpp"
#include "tests/menu/menu_test_types.hpp"

namespace menutest {

class GarageWorld {
public:
    static constexpr float kStep = 0.01f;

    engine::World world;
    std::shared_ptr<engine::CaptureSink> log = std::make_shared<engine::CaptureSink>();
    CarSelectionHandler* garage = nullptr;
    CarWheelsDetail* tiger = nullptr;
    CarWheelsDetail* falcon = nullptr;
    GameManager* progress = nullptr;
    hudtest::FakeAdManager* ads = nullptr;

    // `beforeLoad` runs on the world before the scene is built (a device that played before).
    explicit GarageWorld(const std::function<void(engine::World&)>& beforeLoad = {})
        : world(engine::WorldOptions{kStep}) {
        registerMenuTestTypes();
        world.log().addSink(log);
        if (beforeLoad) beforeLoad(world);
        engine::testing::loadFixtureScene(world, {"menu/garage.json"});
        garage = &component<CarSelectionHandler>("garage");
        tiger = &component<CarWheelsDetail>("tiger");
        falcon = &component<CarWheelsDetail>("falcon");
        progress = &component<GameManager>("progress");
        ads = &world.createObject("AdManager").addComponent<hudtest::FakeAdManager>();
        ads->plugIn();
    }
    ~GarageWorld() { RewardRequest::provider = {}; }

    // The menu's panel switch opens the garage.
    CarSelectionHandler& open() {
        object("garage").setActive(true);
        garage->GoToMainCarSelection();
        return *garage;
    }

    engine::SceneObject& object(const std::string& id) { return engine::testing::objectById(world, id); }
    template <class T>
    T& component(const std::string& id) {
        return engine::testing::componentById<T>(world, id);
    }
    bool shown(const std::string& id) { return object(id).activeInHierarchy(); }
    std::string text(const std::string& id) { return component<engine::Text>(id).text; }
    engine::Color paint(const CarWheelsDetail& car) const { return car.CarMaterial->getColor("_Color"); }
    int pref(const std::string& key, int missing = -1) { return world.prefs().getInt(key, missing); }
    void advance(double seconds) { world.advanceSeconds(seconds); }
};

}  // namespace menutest
