// Traffic at scale: what a frame costs per car as cars are added, and the worst frame while a town
// fills with traffic from empty.
//
//   BM_SharedLanes/C/L  a frame with C cars spread evenly over L ring roads round square blocks, every car 15 m behind
//                       the next at the lane's speed, so each config has the same density and the
//                       same work per car; the player stands inside the first block.
//   BM_FillTown         a town of 20 two-way streets (40 open lanes of 1 km) filled from no car to
//                       800 by its TrafficSystem, one frame at a time; reports the slowest frame.
//
// Cars carry no collider here: the figures are the traffic kit's, not the physics step's.
//
// Last line: "cost per car at 800 / at 50: R (goal <= 1.3)", the worse of one lane and several.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <vector>

#include "bench/bench_report.hpp"
#include "engine/kits/traffic/traffic.hpp"
#include "engine/runtime/world.hpp"

namespace {

constexpr float kCarSpacing = 15;  // metres between car centres on the rings
constexpr float kSpeedLimit = 10;

// A ring road round a square block, its corner at `corner`.
std::vector<engine::Vec3> blockRing(engine::Vec3 corner, float circumference) {
    const float side = circumference / 4;
    return {corner, corner + engine::Vec3{side, 0, 0}, corner + engine::Vec3{side, 0, side},
            corner + engine::Vec3{0, 0, side}};
}

struct SharedLanes {
    engine::World world;
    std::vector<engine::TrafficCar*> cars;

    SharedLanes(int carCount, int laneCount) {
        engine::registerTrafficTypes();
        world.log().setEnabled(false);
        engine::SceneObject& player = world.createObject("Player");
        engine::SceneObject& holder = world.createObject("TrafficHolder");
        auto& system = world.createObject("TrafficSystem").addComponent<engine::TrafficSystem>();
        system.setPlayer(player.ref());
        system.holder = holder.ref();
        system.maxCars = 0;  // the cars below are all there is
        const int perLane = carCount / laneCount;
        const float circumference = static_cast<float>(perLane) * kCarSpacing;
        player.transform().setPosition({circumference / 8, 0, circumference / 8});  // inside the first block
        for (int l = 0; l < laneCount; ++l) {
            auto& lane = world.createObject("Lane").addComponent<engine::RoadLane>();
            const float x = static_cast<float>(l) * (circumference / 4 + 50);
            lane.points = blockRing({x, 0, 0}, circumference);
            lane.loop = true;
            lane.speedLimit = kSpeedLimit;
            const float along = lane.length() / static_cast<float>(perLane);
            for (int k = 0; k < perLane; ++k) {
                auto& car = world.createObject("TrafficCar", &holder).addComponent<engine::TrafficCar>();
                car.lane = &lane;
                car.distance = static_cast<float>(k) * along;
                car.speed = kSpeedLimit;
                car.system = &system;
                cars.push_back(&car);
            }
        }
        world.advanceFrames(2);
    }
    double totalSpeed() const {
        double sum = 0;
        for (const engine::TrafficCar* c : cars) sum += c->speed;
        return sum;
    }
};

void BM_SharedLanes(benchmark::State& state) {
    const auto carCount = static_cast<int>(state.range(0));
    SharedLanes traffic(carCount, static_cast<int>(state.range(1)));
    const float firstStart = traffic.cars.front()->distance;
    for (auto _ : state) traffic.world.step();
    // Every car keeps driving at the lane's speed: none stopped, none left.
    if (traffic.totalSpeed() < 0.99 * carCount * kSpeedLimit || traffic.cars.front()->distance == firstStart)
        state.SkipWithError("cars slowed or stopped");
    state.counters["us_per_car"] = benchmark::Counter(static_cast<double>(state.iterations()) * carCount,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SharedLanes)->Args({50, 1})->Args({800, 1})->Args({50, 5})->Args({800, 5});

constexpr int kTownCars = 800;
constexpr int kStreetsPerAxis = 10;
constexpr float kTownSize = 1000;

struct Town {
    engine::World world;
    engine::TrafficSystem* system = nullptr;

    Town() {
        engine::registerTrafficTypes();
        world.log().setEnabled(false);
        engine::SceneObject& player = world.createObject("Player");
        player.transform().setPosition({kTownSize / 2, 0, kTownSize / 2});
        engine::SceneObject& carTemplate = world.createObject("Car");
        carTemplate.setActive(false);
        carTemplate.addComponent<engine::TrafficCar>();
        system = &world.createObject("TrafficSystem").addComponent<engine::TrafficSystem>();
        system->setPlayer(player.ref());
        system->holder = world.createObject("TrafficHolder").ref();
        system->carTemplates = {carTemplate.ref()};
        system->maxCars = kTownCars;
        system->spawnRadius = 700;
        system->despawnRadius = 800;
        for (int s = 0; s < kStreetsPerAxis; ++s) {
            const float at = (static_cast<float>(s) + 0.5f) * kTownSize / kStreetsPerAxis;
            for (const float side : {-1.75f, 1.75f}) {
                addLane({{0, 0, at + side}, {kTownSize, 0, at + side}}, side > 0 ? 1 : -1);
                addLane({{at + side, 0, 0}, {at + side, 0, kTownSize}}, side > 0 ? 1 : -1);
            }
        }
    }
    void addLane(std::vector<engine::Vec3> points, int direction) {
        auto& lane = world.createObject("Lane").addComponent<engine::RoadLane>();
        lane.points = std::move(points);
        lane.direction = direction;
        lane.speedLimit = kSpeedLimit;
        system->lanes.emplace_back(&lane);
    }
};

// One iteration is a whole fill; its time is the slowest frame of it.
void BM_FillTown(benchmark::State& state) {
    for (auto _ : state) {
        Town town;
        double worst = 0;
        int frames = 0;
        while (town.system->carCount() < kTownCars && frames < 4 * kTownCars) {
            const auto start = std::chrono::steady_clock::now();
            town.world.step();
            worst = std::max(worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            ++frames;
        }
        if (town.system->carCount() < kTownCars) state.SkipWithError("the town did not fill");
        state.SetIterationTime(worst);
        state.counters["frames"] = frames;
    }
}
BENCHMARK(BM_FillTown)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::runAndSummarise(
        argc, argv, "cost per car at 800 / at 50", [](const bench::RecordingReporter& reporter) {
            auto perCar = [&](int cars, int lanes) {
                const auto name = "BM_SharedLanes/" + std::to_string(cars) + "/" + std::to_string(lanes);
                return reporter.result(name).secondsPerIteration / cars * 1e6;
            };
            const double oneLane = perCar(800, 1) / perCar(50, 1);
            const double fiveLanes = perCar(800, 5) / perCar(50, 5);
            std::printf("per car, one lane: %.2f us at 50, %.2f us at 800 (x%.2f)\n", perCar(50, 1), perCar(800, 1),
                        oneLane);
            std::printf("per car, five lanes: %.2f us at 50, %.2f us at 800 (x%.2f)\n", perCar(50, 5), perCar(800, 5),
                        fiveLanes);
            const double worst = reporter.result("BM_FillTown/iterations:1/manual_time").secondsPerIteration;
            std::printf("worst frame filling the town to %d cars: %.3f ms (%.1f%% of a 60 Hz frame)\n", kTownCars,
                        worst * 1e3, worst * 60 * 100);
            std::printf("cost per car at 800 / at 50: %.2f (goal <= 1.3)\n", std::max(oneLane, fiveLanes));
        });
}
