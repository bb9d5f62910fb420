#pragma once
// The navigation-aid tests' world: the HUD world of the gameplay tests (HUD, fuel timer, car) with the
// level controller of tests/fixtures/gameplay/guide.json and what the markers, gates, path lines and
// door entry meet:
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

#include "engine/kits/character/character.hpp"
#include "engine/kits/vehicle/vehicle.hpp"
#include "engine/media/animation.hpp"
#include "engine/nav/nav_components.hpp"
#include "engine/physics/physics.hpp"
#include "gameplay/entry_point_check.hpp"
#include "gameplay/player_manager.hpp"
#include "tests/gameplay/hud_fixture.hpp"

namespace guidetest {

class GuideWorld : public hudtest::HudWorld {
public:
    GuideWorld() : HudWorld("gameplay/guide.json") {
        carObject = &car->object();
        rig = &component<PlayerManager>("car");
        door = &component<EntryPointCheck>("driverDoor");
        doorAnimator = &component<engine::Animator>("animatedDoor");
        leftDoor = &byId("leftDoor");
        besideSeat = &byId("besideSeat");
        seat = &byId("seat");
        player = &byId("player");
        for (const char* id : {"target0", "target1", "target2"}) targets.push_back(&byId(id));
        floor = &component<engine::NavSurface>("floor");
        // The floor joins the navigation after the load, so its mesh is built by the first route query
        // and only the tests that draw path lines pay for it.
        floor->setEnabled(true);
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
    // The normal log lines that start with `prefix`, in order.
    std::vector<std::string> lines(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& line : log->lines())
            if (line.level == engine::LogLevel::Normal && line.text.rfind(prefix, 0) == 0) out.push_back(line.text);
        return out;
    }
};

}  // namespace guidetest
