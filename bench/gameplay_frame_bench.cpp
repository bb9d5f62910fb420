// The heaviest frame of the game without drawing: the Gameplay scene (its town, HUD, level flow,
// minimap, traffic system and navigation mesh) with the level started and the player driving, plus
// pedestrians walking their waypoint loops on the navigation mesh (each the game's pedestrian: a
// navigation agent, an animator, a dynamic capsule body, a rag doll in waiting and its People
// component) and the traffic system keeping its cars on the lanes. One frame is one World::step.
//
// Agents are traffic cars and pedestrians in one mix at every scale: two cars for every five
// pedestrians, so 280 agents are 80 cars and 200 pedestrians. Goals: the frame at 280 agents at most
// 15% of a 60 Hz frame on one core, and the cost an agent adds to the frame (over the scene with none)
// at 800 agents close to that at 50.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/game_world.hpp"
#include "bench/bench_report.hpp"
#include "engine/kits/traffic/traffic.hpp"
#include "engine/kits/vehicle/car_controller.hpp"
#include "engine/media/render.hpp"
#include "engine/media/ui.hpp"
#include "engine/nav/nav_service.hpp"
#include "engine/physics/rag_doll.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"
#include "engine/scene/scene_list.hpp"
#include "engine/services/log.hpp"
#include "gameplay/game_play_handler.hpp"
#include "missions/people.hpp"

namespace {

using engine::Vec3;

struct Counts {
    int cars, pedestrians;
};
Counts countsFor(int agents) {
    const int cars = (agents * 2 + 3) / 7;
    return {cars, agents - cars};
}

engine::SceneObject& byId(engine::World& world, const std::string& id) {
    engine::SceneObject* o = world.findById(id);
    if (!o) throw std::runtime_error("the Gameplay scene has no object \"" + id + "\"");
    return *o;
}

// Runs frames until `seconds` of game time have passed.
void run(engine::World& world, double seconds) {
    const double until = world.time().time + seconds;
    while (world.time().time < until) world.step();
}

// Shows the warnings and errors of the game on standard error (the game's other lines are written
// each frame as in the game, but not shown), and counts the errors.
struct FaultSink : engine::LogSink {
    void write(const engine::LogLine& line) override {
        if (line.level == engine::LogLevel::Normal) return;
        errors += line.level == engine::LogLevel::Error;
        terminal.write(line);
    }
    engine::TerminalSink terminal;
    int errors = 0;
};

constexpr float kLoop = 30;  // metres between a pedestrian's two waypoints

struct GameplayFrame {
    explicit GameplayFrame(int agents) : counts(countsFor(agents)) {
        app::registerAllTypes();
        world.log().addSink(std::make_shared<FaultSink>());
        // Nothing is drawn: the meshes and pictures the scene names stay empty.
        world.assets().makeOnFirstUse<engine::Mesh>();
        world.assets().makeOnFirstUse<engine::Sprite>();
        const std::filesystem::path scenes = app::defaultContentDir() / "scenes";
        engine::registerSceneList(world, engine::readSceneList(scenes / "scenes.json"));
        world.loadScene("Gameplay");
        world.step();
        if (world.activeSceneName() != "Gameplay") throw std::runtime_error("the Gameplay scene did not load");
        fillTraffic();
        startDriving();
        addPedestrians();
        run(world, 5);  // the traffic fills the lanes, the pedestrians set off
    }

    // As a player does it: past the objective panel, walked up to the car and into it, then driving
    // slowly up the middle avenue.
    void startDriving() {
        runUntil([&] { return active("objectiveText"); }, 5, "the objective panel");
        run(world, 2);
        byId(world, "closeObjective").getComponent<engine::Button>()->click();
        runUntil([&] { return active("tpsPanel"); }, 10, "the on-foot controls");
        world.input().keyDown("w");
        runUntil([&] { return GamePlayHandler::instance->PlayerEntered; }, 6, "the player in the car");
        world.input().keyUp("w");
        runUntil([&] { return active("vehPanel"); }, 10, "the car's controls");
        run(world, 3.5);
        world.input().keyDown("w");
        run(world, 1.5);
        world.input().keyUp("w");
        car = byId(world, "car").getComponent<engine::CarController>();
    }
    bool active(const std::string& id) { return byId(world, id).activeInHierarchy(); }
    template <class Condition>
    void runUntil(Condition done, double seconds, const char* what) {
        const double until = world.time().time + seconds;
        while (!done()) {
            if (world.time().time > until) throw std::runtime_error(std::string("no ") + what + " in time");
            world.step();
        }
    }

    // The level's traffic system keeping `counts.cars` cars on the road: on the avenues' lanes of the
    // scene and on two more lanes along each cross street (their lines in the scene), with room for
    // 229 cars at 800 agents.
    void fillTraffic() {
        auto* traffic = byId(world, "traffic").getComponent<engine::TrafficSystem>();
        engine::SceneObject& lanes = world.createObject("BenchLanes");
        for (const float z : {-30.0f, 40.0f, 110.0f, 180.0f, 250.0f})
            for (const int side : {-1, 1}) {
                auto& lane = world.createObject("Lane", &lanes).addComponent<engine::RoadLane>();
                lane.points = {{-118, 0, z + 2.5f * side}, {118, 0, z + 2.5f * side}};
                lane.direction = side;
                lane.speedLimit = 9;
                traffic->lanes.push_back(&lane);
            }
        traffic->maxCars = counts.cars;
        traffic->spawnRadius = 500;
        traffic->despawnRadius = 600;
        traffic->minSpawnDistance = 10;
        traffic->spawnSpacing = 6;
        traffic->spawnClearance = 7;
        system = traffic;
    }

    // Each pedestrian walks to and fro between two waypoints kLoop metres apart on the mesh.
    void addPedestrians() {
        auto& navigation = world.system<engine::Navigation>();
        engine::SceneObject& holder = world.createObject("BenchPedestrians");
        std::mt19937 random(7);
        std::uniform_real_distribution<float> x(-115, 115), z(-85, 305 - kLoop);
        for (int i = 0; i < counts.pedestrians;) {
            const Vec3 a{x(random), 0, z(random)}, b = a + Vec3{0, 0, kLoop};
            if (!navigation.isOnMesh(a) || !navigation.isOnMesh(b)) continue;
            engine::SceneObject& person = world.createObject("Pedestrian", &holder);
            person.setActive(false);
            person.setTag("people");
            person.transform().setPosition(a);
            auto* people = &person.addComponent<People>();
            people->Waypoints = {waypoint(holder, a).ref(), waypoint(holder, b).ref()};
            person.addComponent<engine::NavAgent>().speed = 1.5f;
            person.addComponent<engine::Animator>();
            person.addComponent<engine::AudioSource>().playOnAwake = false;
            person.addComponent<engine::RigidBody>().freezeRotation = {true, true, true};
            auto& capsule = person.addComponent<engine::CapsuleCollider>();
            capsule.radius = 0.3f;
            capsule.height = 1.8f;
            capsule.center = {0, 0.9f, 0};
            person.addComponent<engine::RagDoll>().getUpTime = 60;
            person.setActive(true);
            pedestrians.push_back(people);
            ++i;
        }
    }
    engine::SceneObject& waypoint(engine::SceneObject& holder, const Vec3& at) {
        engine::SceneObject& w = world.createObject("Waypoint", &holder);
        w.setTag("Waypoint");
        w.transform().setPosition(at);
        auto& box = w.addComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = {1, 2, 1};
        box.center = {0, 1, 0};
        return w;
    }

    void frame() { world.step(); }

    int walking() const {
        int n = 0;
        for (const People* p : pedestrians) n += p->object().activeInHierarchy() && p->Agent->hasPath();
        return n;
    }

    Counts counts;
    engine::World world;
    engine::CarController* car = nullptr;
    engine::TrafficSystem* system = nullptr;
    std::vector<People*> pedestrians;
};

void BM_GameplayFrame(benchmark::State& state) {
    GameplayFrame game(static_cast<int>(state.range(0)));
    for (auto _ : state) game.frame();
    state.counters["agents"] = static_cast<double>(state.range(0));
    state.counters["cars"] = game.system->carCount();
    state.counters["walking"] = game.walking();
}

// Each repetition plays the same 10 s from a fresh world (a longer run would drive the car out of the
// town and the level to its end).
constexpr int kFrames = 600;
BENCHMARK(BM_GameplayFrame)
    ->Arg(0)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(280)
    ->Arg(400)
    ->Arg(800)
    ->Iterations(kFrames)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runAndSummarise(argc, argv, "gameplay frame", [](const bench::RecordingReporter& reporter) {
        const auto result = [&](int agents) -> const bench::Result& {
            return reporter.result("BM_GameplayFrame/" + std::to_string(agents) +
                                   "/iterations:" + std::to_string(kFrames));
        };
        const auto seconds = [&](int agents) { return result(agents).secondsPerIteration; };
        for (const int agents : {50, 280, 800}) {
            const bench::Result& r = result(agents);
            std::printf(
                "gameplay frame, %d agents (%.0f cars on the road, %.0f pedestrians walking): %.0f us (%.1f%% of "
                "a 60 Hz frame)\n",
                agents, r.counters.at("cars"), r.counters.at("walking"), seconds(agents) * 1e6,
                seconds(agents) * 60 * 100);
        }
        // An agent's cost is what it adds to the frame of the scene without agents.
        const auto perAgent = [&](int agents) { return (seconds(agents) - seconds(0)) / agents; };
        std::printf("scene without agents: %.0f us; cost per agent at 50: %.2f us, at 800: %.2f us, 800 / 50: %.2f\n",
                    seconds(0) * 1e6, perAgent(50) * 1e6, perAgent(800) * 1e6, perAgent(800) / perAgent(50));
        std::printf("gameplay frame with 80 cars and 200 pedestrians: %.1f%% of a 60 Hz frame (goal <= 15%%)\n",
                    seconds(280) * 60 * 100);
    });
}
