#pragma once
// The passenger and pedestrian tests' world: the HUD world of the gameplay tests with the passengers'
// street (tests/fixtures/missions/passengers.json: the level controller, the player's car with its
// rig, a pick-up zone with two passengers, a drop-off zone) and the pedestrians' square
// (missions/pedestrians.json). The HUD is on and the car switched on and parked away from the zones
// when the world is made; the test drives by placing the car. Time runs in fixed steps of 0.01 s.
#include <string>

#include "engine/kits/vehicle/car_controller.hpp"
#include "engine/physics/rag_doll.hpp"
#include "gameplay/player_manager.hpp"
#include "missions/exit_manager.hpp"
#include "missions/passenger.hpp"
#include "missions/people.hpp"
#include "missions/people_spawner.hpp"
#include "missions/pick_up_manager.hpp"
#include "tests/missions/fuel_timer_world.hpp"

namespace missionstest {

inline constexpr engine::Vec3 kPickUp{0, 0, 20};
inline constexpr engine::Vec3 kDropOff{0, 0, 60};

class PassengerWorld : public hudtest::BasicHudWorld<hudtest::FakeFuelTimer, hudtest::FakeAdManager> {
public:
    PassengerWorld()
        : BasicHudWorld(registerMissionsTestTypes, {"missions/passengers.json", "missions/pedestrians.json",
                                                    "gameplay/hud_stand_ins.json", "gameplay/hud.json"}) {
        pickUp = &component<PickUpManager>("pickUp");
        dropOff = &component<ExitManager>("dropOff");
        rig = &component<PlayerManager>("car");
        carObject = &byId("car");
        for (const char* id : {"passenger0", "passenger1"}) {
            Passenger& p = component<Passenger>(id);
            p.VoiceOver = {hudtest::clip("ThankYou"), hudtest::clip("StudentHello"), hudtest::clip("StudentSeatBelt")};
            passengers.push_back(&p);
        }
        walker = &component<People>("walker");
        walker->Deathsound->setClip(hudtest::clip("Ouch"));
        start();
        carObject->setActive(true);
        // The level-start fade and the first frames of the HUD are behind us.
        seconds(0.5);
    }

    PickUpManager* pickUp = nullptr;
    ExitManager* dropOff = nullptr;
    PlayerManager* rig = nullptr;
    engine::SceneObject* carObject = nullptr;
    std::vector<Passenger*> passengers;
    People* walker = nullptr;

    // The car is driven there (kinematic, so it stays); the zones notice it in the next frame.
    void driveTo(const engine::Vec3& at) {
        carObject->transform().setPosition(at);
        world.step();
    }
    engine::Vec3 position(const engine::SceneObject& o) const { return o.transform().position(); }
    engine::Vec3 position(const std::string& id) const { return position(byId(id)); }
    engine::SceneObject& objectWithId(const std::string& id) const { return byId(id); }
    // The car controls are up and the car answers them again.
    bool controlsBack() const { return scaleOf(vehPanel) > 0.999f && car->canControl; }
};

}  // namespace missionstest
