// The physics step of a town: kinematic boxes (traffic) and capsules (pedestrians) moved every frame
// among the static triangle mesh of the ground and its buildings, through the engine's Physics, and
// the same bodies and shapes in a bare Bullet world stepped alone. Goals: the engine's step at most
// 1.3 times the bare one, and the cost per agent at 800 agents at most 1.3 times that at 50.
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/bench_report.hpp"
#include "engine/physics/character_mover.hpp"
#include "engine/physics/physics.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"

namespace {

using engine::Vec3;

constexpr float kStep = 1.0f / 60.0f;
constexpr float kTownHalf = 500;       // metres: a town of 1 km by 1 km
constexpr int kBuildingsPerSide = 24;  // 576 buildings

// The town as one triangle list: a ground of 20 x 20 squares and box-shaped buildings.
struct TownMesh {
    std::vector<Vec3> vertices;
    std::vector<int> triangles;

    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
        const int at = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), {a, b, c, d});
        triangles.insert(triangles.end(), {at, at + 1, at + 2, at, at + 2, at + 3});
    }
    void building(float x, float z, float half, float height) {
        const Vec3 p[8] = {{x - half, 0, z - half},      {x + half, 0, z - half},      {x + half, 0, z + half},
                           {x - half, 0, z + half},      {x - half, height, z - half}, {x + half, height, z - half},
                           {x + half, height, z + half}, {x - half, height, z + half}};
        quad(p[0], p[1], p[5], p[4]);
        quad(p[1], p[2], p[6], p[5]);
        quad(p[2], p[3], p[7], p[6]);
        quad(p[3], p[0], p[4], p[7]);
        quad(p[4], p[5], p[6], p[7]);
    }
};

TownMesh town() {
    TownMesh mesh;
    constexpr int kGround = 20;
    const float cell = 2 * kTownHalf / kGround;
    for (int i = 0; i < kGround; ++i)
        for (int j = 0; j < kGround; ++j) {
            const float x = -kTownHalf + i * cell, z = -kTownHalf + j * cell;
            mesh.quad({x, 0, z}, {x, 0, z + cell}, {x + cell, 0, z + cell}, {x + cell, 0, z});
        }
    const float block = 2 * kTownHalf / kBuildingsPerSide;
    for (int i = 0; i < kBuildingsPerSide; ++i)
        for (int j = 0; j < kBuildingsPerSide; ++j)
            mesh.building(-kTownHalf + (i + 0.5f) * block, -kTownHalf + (j + 0.5f) * block, block * 0.3f,
                          10 + static_cast<float>((i * 7 + j * 3) % 20));
    return mesh;
}

// Agent `i` of `count` at frame `frame`: every agent walks or drives along its own street between
// the buildings; even agents are cars, odd ones pedestrians.
Vec3 agentAt(int i, int count, int frame) {
    const float block = 2 * kTownHalf / kBuildingsPerSide;
    const int street = i % kBuildingsPerSide;
    const float speed = i % 2 ? 1.5f : 10.0f;
    const float along =
        std::fmod(static_cast<float>(i) * 37.0f + speed * kStep * static_cast<float>(frame), 2 * kTownHalf - 20) -
        kTownHalf + 10;
    const float lane = static_cast<float>(i / kBuildingsPerSide % 4) * 1.5f - 2.25f + static_cast<float>(count % 2);
    return {-kTownHalf + street * block + lane, i % 2 ? 0.9f : 0.75f, along};
}

void BM_EngineStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::World world;
    const TownMesh mesh = town();
    auto& townCollider = world.createObject("Town").addComponent<engine::MeshCollider>();
    townCollider.vertices = mesh.vertices;
    townCollider.triangles = mesh.triangles;
    townCollider.setEnabled(false);  // the mesh is read when the collider is enabled
    townCollider.setEnabled(true);
    std::vector<engine::SceneObject*> agents;
    for (int i = 0; i < count; ++i) {
        engine::SceneObject& o = world.createObject(i % 2 ? "Pedestrian" : "TrafficCar");
        o.transform().setPosition(agentAt(i, count, 0));
        o.addComponent<engine::RigidBody>().isKinematic = true;
        if (i % 2) {
            auto& capsule = o.addComponent<engine::CapsuleCollider>();
            capsule.radius = 0.3f;
            capsule.height = 1.8f;
        } else {
            o.addComponent<engine::BoxCollider>().size = {2, 1.5f, 4.5f};
        }
        agents.push_back(&o);
    }
    world.step();  // one frame, so the physics phase has a frame's game time
    if (world.time().deltaTime <= 0) state.SkipWithError("no game time in the frame");
    engine::Physics& physics = world.system<engine::Physics>();
    int frame = 1;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) agents[i]->transform().setPosition(agentAt(i, count, frame));
        physics.step();
        ++frame;
    }
    state.counters["agents"] = count;
}

// The walks of `count` pedestrians, each a kinematic capsule moved by its CharacterMover (a handful
// of sweeps and rays a move), along the streets of the town among 80 kinematic traffic boxes: one
// frame of the world and every pedestrian's move.
void BM_CharacterMoves(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    constexpr int kTraffic = 80;
    engine::World world;
    const TownMesh mesh = town();
    auto& townCollider = world.createObject("Town").addComponent<engine::MeshCollider>();
    townCollider.vertices = mesh.vertices;
    townCollider.triangles = mesh.triangles;
    townCollider.setEnabled(false);  // the mesh is read when the collider is enabled
    townCollider.setEnabled(true);
    std::vector<engine::SceneObject*> traffic;
    for (int i = 0; i < kTraffic; ++i) {
        engine::SceneObject& o = world.createObject("TrafficCar");
        o.transform().setPosition(agentAt(2 * i, kTraffic, 0));
        o.addComponent<engine::RigidBody>().isKinematic = true;
        o.addComponent<engine::BoxCollider>().size = {2, 1.5f, 4.5f};
        traffic.push_back(&o);
    }
    struct Walker {
        engine::SceneObject* object;
        engine::CapsuleCollider* capsule;
        engine::CharacterMover mover;
    };
    std::vector<Walker> walkers;
    for (int i = 0; i < count; ++i) {
        engine::SceneObject& o = world.createObject("Pedestrian");
        Vec3 at = agentAt(2 * i + 1, count, 0);
        at.y = 0;  // on its feet
        o.transform().setPosition(at);
        o.addComponent<engine::RigidBody>().isKinematic = true;
        auto& capsule = o.addComponent<engine::CapsuleCollider>();
        capsule.radius = 0.3f;
        capsule.height = 1.8f;
        capsule.center = {0, 0.9f, 0};
        walkers.push_back({&o, &capsule, {}});
    }
    const engine::CharacterSettings settings;
    const Vec3 walk{0, 0, 1.5f * kStep};
    int frame = 1;
    for (auto _ : state) {
        for (int i = 0; i < kTraffic; ++i) traffic[i]->transform().setPosition(agentAt(2 * i, kTraffic, frame));
        world.step();
        for (Walker& w : walkers) w.mover.move(*w.object, *w.capsule, walk, kStep, settings);
        ++frame;
    }
    state.counters["pedestrians"] = count;
}

// The same town and agents in a bare Bullet world.
void BM_RawBulletStep(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
    world.setGravity({0, -9.81f, 0});

    const TownMesh mesh = town();
    btTriangleMesh triangles;
    for (std::size_t t = 0; t < mesh.triangles.size(); t += 3) {
        const auto v = [&](std::size_t k) {
            const Vec3& p = mesh.vertices[mesh.triangles[t + k]];
            return btVector3(p.x, p.y, p.z);
        };
        triangles.addTriangle(v(0), v(1), v(2));
    }
    btBvhTriangleMeshShape townShape(&triangles, true);
    btCollisionObject townObject;
    townObject.setCollisionShape(&townShape);
    townObject.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    world.addCollisionObject(&townObject, 1, -1);

    btBoxShape carShape({1, 0.75f, 2.25f});
    btCapsuleShape pedestrianShape(0.3f, 1.2f);
    std::vector<std::unique_ptr<btRigidBody>> agents;
    for (int i = 0; i < count; ++i) {
        btRigidBody::btRigidBodyConstructionInfo info(
            0, nullptr, i % 2 ? static_cast<btCollisionShape*>(&pedestrianShape) : &carShape);
        auto body = std::make_unique<btRigidBody>(info);
        const Vec3 p = agentAt(i, count, 0);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), {p.x, p.y, p.z}));
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body.get(), 1, -1);
        agents.push_back(std::move(body));
    }
    int frame = 1;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            const Vec3 p = agentAt(i, count, frame);
            agents[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), {p.x, p.y, p.z}));
        }
        world.stepSimulation(kStep, 0, kStep);
        ++frame;
    }
    for (auto& body : agents) world.removeRigidBody(body.get());
    world.removeCollisionObject(&townObject);
    state.counters["agents"] = count;
}

BENCHMARK(BM_EngineStep)->Arg(50)->Arg(800)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RawBulletStep)->Arg(50)->Arg(800)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CharacterMoves)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    engine::registerPhysicsTypes();
    return bench::runAndSummarise(argc, argv, "physics step", [](const bench::RecordingReporter& reporter) {
        const double engine50 = reporter.result("BM_EngineStep/50").secondsPerIteration;
        const double engine800 = reporter.result("BM_EngineStep/800").secondsPerIteration;
        const double raw50 = reporter.result("BM_RawBulletStep/50").secondsPerIteration;
        const double raw800 = reporter.result("BM_RawBulletStep/800").secondsPerIteration;
        std::printf("physics step, 50 agents: engine %.1f us, bare Bullet %.1f us (%.2fx)\n", engine50 * 1e6,
                    raw50 * 1e6, engine50 / raw50);
        std::printf("physics step, 800 agents: engine %.1f us (%.1f%% of a 60 Hz frame), bare Bullet %.1f us\n",
                    engine800 * 1e6, engine800 * 60 * 100, raw800 * 1e6);
        std::printf("cost per agent at 800 / at 50: %.2f (goal <= 1.3)\n", (engine800 / 800) / (engine50 / 50));
        std::printf("engine step / bare Bullet step at 800 agents: %.2f (goal <= 1.3)\n", engine800 / raw800);
        const double walks = reporter.result("BM_CharacterMoves/200").secondsPerIteration;
        std::printf("200 pedestrians walking among 80 cars: %.0f us a frame (%.1f%% of a 60 Hz frame)\n", walks * 1e6,
                    walks * 60 * 100);
    });
}
