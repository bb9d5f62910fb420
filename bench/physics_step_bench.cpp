// The physics of a town of static triangle meshes (the ground and its buildings). The busy street:
// traffic on shared ring lanes, walking pedestrians, rag dolls and the player's car, as a frame of the
// engine's world beside a bare world of the physics library, with the same bodies, shapes and joints stepped alone in
// the same run. Goals: the engine's frame at most 1.3 times the bare step, and the engine's cost per agent at 800
// agents at most 1.3 times that at 50. And the walks of 200 pedestrians on their character movers, a handful of sweeps
// each a frame.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_report.hpp"
#include "engine/kits/traffic/traffic.hpp"
#include "engine/kits/vehicle/car_controller.hpp"
#include "engine/physics/character_mover.hpp"
#include "engine/physics/joint.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rag_doll.hpp"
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

// ---- The busy street ----------------------------------------------------------------------------
// Traffic cars on ring lanes shared by many cars, pedestrians walking the pavements (a tenth of them
// lying as rag dolls) and the player's car circling on its wheels, in the town: a frame of the
// engine's world (its physics step with the transform sync, the traffic kit, the car and the rag
// dolls) beside a bare world of the physics library with the same bodies, shapes and joints,
// stepped alone.

struct StreetCounts {
    int cars, pedestrians, ragDolls;
};
// Agents are traffic cars and pedestrians in one mix at every scale: two cars for every five
// pedestrians, one agent in 14 a rag doll (each rounded to the nearest): 280 agents are 80 cars and
// 200 pedestrians, 20 of them rag dolls.
StreetCounts countsFor(int agents) {
    const int cars = (agents * 2 + 3) / 7;
    return {cars, agents - cars, (agents + 7) / 14};
}

constexpr int kLanes = 8;
constexpr float kLaneEnd = kTownHalf - 20;  // metres: the ring lanes turn short of the town's edge

// Ring lane `i`: up one side of a street and back down the other, 4 m apart.
std::vector<Vec3> lanePoints(int i) {
    const float block = 2 * kTownHalf / kBuildingsPerSide;
    const float x = -kTownHalf + static_cast<float>(3 * i + 1) * block;
    return {{x - 2, 0.75f, -kLaneEnd}, {x - 2, 0.75f, kLaneEnd}, {x + 2, 0.75f, kLaneEnd}, {x + 2, 0.75f, -kLaneEnd}};
}
float laneLength() { return 2 * (2 * kLaneEnd) + 2 * 4; }
// Where a car `distance` metres round ring lane `i` is (the bare world's traffic drives as the kit's).
Vec3 onLane(int i, float distance) {
    const std::vector<Vec3> p = lanePoints(i);
    float d = std::fmod(distance, laneLength());
    for (int k = 0; k < 4; ++k) {
        const Vec3 a = p[k], b = p[(k + 1) % 4];
        const float length = engine::distance(a, b);
        if (d <= length) return a + (b - a) * (d / length);
        d -= length;
    }
    return p[0];
}
constexpr float kTrafficSpeed = 10;  // metres per second, the lanes' speed limit

// Pedestrian `i` walks the pavement of street `i % 24` at 1.5 m/s, its feet on the road.
Vec3 pedestrianAt(int i, int frame) {
    const float block = 2 * kTownHalf / kBuildingsPerSide;
    const float along =
        std::fmod(static_cast<float>(i) * 23.0f + 1.5f * kStep * static_cast<float>(frame), 2 * kTownHalf - 40) -
        kTownHalf + 20;
    const float side = (i / kBuildingsPerSide) % 2 ? 6.5f : -6.5f;
    return {-kTownHalf + static_cast<float>(i % kBuildingsPerSide) * block + side, 0, along};
}

engine::CapsuleCollider& addPedestrianShape(engine::SceneObject& o) {
    auto& capsule = o.addComponent<engine::CapsuleCollider>();
    capsule.radius = 0.3f;
    capsule.height = 1.8f;
    capsule.center = {0, 0.9f, 0};
    o.addComponent<engine::RigidBody>().isKinematic = true;
    return capsule;
}

// The player's car: 1200 kg, a 2 x 1 x 4 m body half a metre above its four standard wheels.
constexpr float kCarMass = 1200;
const Vec3 kCarBody{2, 1, 4}, kCarBodyCentre{0, 1, 0};
const Vec3 kCarStart{-kTownHalf + 10 * 2 * kTownHalf / kBuildingsPerSide, 0, 0};

struct BusyStreet {
    explicit BusyStreet(int agents) : counts(countsFor(agents)) {
        auto& townCollider = world.createObject("Town").addComponent<engine::MeshCollider>();
        townCollider.setEnabled(false);  // the mesh is read when the collider is enabled
        townCollider.vertices = mesh.vertices;
        townCollider.triangles = mesh.triangles;
        townCollider.setEnabled(true);
        std::vector<engine::RoadLane*> lanes;
        for (int i = 0; i < kLanes; ++i) {
            auto& lane = world.createObject("Lane").addComponent<engine::RoadLane>();
            lane.points = lanePoints(i);
            lane.loop = true;
            lane.speedLimit = kTrafficSpeed;
            lanes.push_back(&lane);
        }
        const int perLane = (counts.cars + kLanes - 1) / kLanes;
        for (int i = 0; i < counts.cars; ++i) {
            engine::SceneObject& o = world.createObject("TrafficCar");
            auto& car = o.addComponent<engine::TrafficCar>();
            car.lane = lanes[i % kLanes];
            car.distance = laneLength() * static_cast<float>(i / kLanes) / static_cast<float>(perLane);
            car.speed = kTrafficSpeed;
            o.addComponent<engine::RigidBody>().isKinematic = true;
            o.addComponent<engine::BoxCollider>().size = {2, 1.5f, 4.5f};
            car.placeOnLane();
        }
        for (int i = 0; i < counts.pedestrians; ++i) {
            engine::SceneObject& o = world.createObject("Pedestrian");
            o.transform().setPosition(pedestrianAt(i, 0));
            addPedestrianShape(o);
            if (i < counts.ragDolls) {
                auto& doll = o.addComponent<engine::RagDoll>();
                doll.getUpTime = 60;
                dolls.push_back(&doll);
            } else {
                walkers.push_back(&o);
            }
        }
        engine::SceneObject& car = world.createObject("PlayerCar");
        car.transform().setPosition(kCarStart);
        player = &car.addComponent<engine::CarController>();
        car.addComponent<engine::RigidBody>().mass = kCarMass;
        auto& body = car.addComponent<engine::BoxCollider>();
        body.size = kCarBody;
        body.center = kCarBodyCentre;
        player->throttleInput = 0.3f;
        player->steerInput = 0.5f;
        knockDown();
    }
    // The rag dolls lie (again, once one has stood up), pushed as by a car at 8 m/s.
    void knockDown() {
        for (engine::RagDoll* doll : dolls)
            if (!doll->fallen()) doll->fall({8, 1, 0});
    }
    // One frame: the pedestrians walk on, then the world's frame runs.
    void frame() {
        for (std::size_t i = 0; i < walkers.size(); ++i)
            walkers[i]->transform().setPosition(pedestrianAt(static_cast<int>(i) + counts.ragDolls, frames));
        world.step();
        knockDown();
        ++frames;
    }

    StreetCounts counts;
    engine::World world;
    const TownMesh mesh = town();
    std::vector<engine::SceneObject*> walkers;
    std::vector<engine::RagDoll*> dolls;
    engine::CarController* player = nullptr;
    int frames = 0;
};

constexpr int kSettleFrames = 120;  // the rag dolls come down and the car gets going before timing

void BM_BusyStreetEngine(benchmark::State& state) {
    BusyStreet street(static_cast<int>(state.range(0)));
    for (int i = 0; i < kSettleFrames; ++i) street.frame();
    for (auto _ : state) street.frame();
    state.counters["agents"] = static_cast<double>(state.range(0));
    state.counters["bodies"] =
        static_cast<double>(street.counts.cars + street.counts.pedestrians + street.counts.ragDolls * 9 + 1);
}

btTransform btFrame(const engine::Transform& t, const Vec3& offset = {}) {
    const engine::Quat q = t.rotation();
    const Vec3 p = t.transformPoint(offset);
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z));
}

// The bare physics-library world of a busy street, its rag dolls laid out as the engine's (read from an
// engine street's fallen rag dolls), its car on the library's own raycast vehicle.
struct RawStreet {
    explicit RawStreet(int agents) : counts(countsFor(agents)) {
        world.setGravity({0, -9.81f, 0});
        const TownMesh mesh = town();
        for (std::size_t t = 0; t < mesh.triangles.size(); t += 3) {
            const auto v = [&](std::size_t k) {
                const Vec3& p = mesh.vertices[mesh.triangles[t + k]];
                return btVector3(p.x, p.y, p.z);
            };
            triangles.addTriangle(v(0), v(1), v(2));
        }
        townShape = std::make_unique<btBvhTriangleMeshShape>(&triangles, true);
        townObject.setCollisionShape(townShape.get());
        townObject.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        world.addCollisionObject(&townObject);

        for (int i = 0; i < counts.cars; ++i) traffic.push_back(kinematic(carShape, {}));
        const int perLane = (counts.cars + kLanes - 1) / kLanes;
        for (int i = 0; i < counts.cars; ++i)
            trafficStart.push_back(laneLength() * static_cast<float>(i / kLanes) / static_cast<float>(perLane));
        for (int i = counts.ragDolls; i < counts.pedestrians; ++i)
            walkers.push_back(kinematic(pedestrianShape, {0, 0.9f, 0}));
        // As many standing capsules for the fallen pedestrians, whose own bodies are off while they lie.
        layDolls(agents);
        makeCar();
    }
    ~RawStreet() {
        world.removeAction(vehicle.get());
        for (auto& c : constraints) world.removeConstraint(c.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeCollisionObject(&townObject);
    }

    btRigidBody* kinematic(btCollisionShape& shape, const Vec3& offset) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &shape);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody* body = bodies.back().get();
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setActivationState(DISABLE_DEACTIVATION);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(offset.x, offset.y, offset.z)));
        world.addRigidBody(body);
        return body;
    }
    btRigidBody* dynamic(btCollisionShape& shape, float mass, const btTransform& at) {
        btVector3 inertia;
        shape.calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
        bodies.push_back(std::make_unique<btRigidBody>(info));
        btRigidBody* body = bodies.back().get();
        body->setWorldTransform(at);
        body->setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(body);
        return body;
    }

    void layDolls(int agents) {
        BusyStreet engineStreet(agents);  // for the rag dolls' parts and joints, fallen where they stand
        for (engine::RagDoll* doll : engineStreet.dolls) {
            std::map<const engine::SceneObject*, btRigidBody*> parts;
            for (engine::SceneObject* part : doll->bodies()->children()) {
                const auto* capsule = part->getComponent<engine::CapsuleCollider>();
                const engine::ShapeDescription d = capsule->shape();
                shapes.push_back(std::make_unique<btCapsuleShape>(d.radius, d.height - 2 * d.radius));
                btRigidBody* body =
                    dynamic(*shapes.back(), part->getComponent<engine::RigidBody>()->mass, btFrame(part->transform()));
                body->setDamping(0.05f, 0.3f);
                parts[part] = body;
            }
            for (engine::SceneObject* part : doll->bodies()->children())
                for (engine::Joint* joint : part->getComponents<engine::Joint>()) join(*joint, parts);
            btRigidBody* pelvis = parts.at(doll->bodies()->children().front());
            pelvis->setLinearVelocity({8, 1, 0});
            // The pedestrian's own capsule, switched off in the engine while it lies, is not here.
        }
    }
    // The joint as the engine makes it: its frame at the anchor, turned so its axis is the library's.
    void join(const engine::Joint& joint, const std::map<const engine::SceneObject*, btRigidBody*>& parts) {
        btRigidBody& a = *parts.at(&joint.object());
        btRigidBody& b = *parts.at(joint.connectedBody.get());
        const engine::Transform& t = joint.transform();
        const Vec3 axisWorld = t.rotation().rotate(joint.axis).normalized();
        const btVector3 axis(axisWorld.x, axisWorld.y, axisWorld.z);
        btVector3 p, q;
        btPlaneSpace1(axis, p, q);
        const engine::JointDescription d = joint.description();
        const bool cone = d.kind == engine::JointDescription::Kind::ConeTwist;
        const btVector3 x = cone ? axis : p, y = cone ? p : q, z = cone ? q : axis;
        const Vec3 anchor = t.transformPoint(joint.anchor);
        const btTransform frame(btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z()),
                                btVector3(anchor.x, anchor.y, anchor.z));
        const btTransform inA = a.getWorldTransform().inverse() * frame, inB = b.getWorldTransform().inverse() * frame;
        constexpr float kRad = 3.14159265f / 180;
        if (cone) {
            auto c = std::make_unique<btConeTwistConstraint>(a, b, inA, inB);
            c->setLimit(d.high * kRad, d.high * kRad, d.twist * kRad);
            constraints.push_back(std::move(c));
        } else {
            auto h = std::make_unique<btHingeConstraint>(a, b, inA, inB, false);
            h->setLimit(d.low * kRad, d.high * kRad);
            constraints.push_back(std::move(h));
        }
        world.addConstraint(constraints.back().get(), true);
    }

    void makeCar() {
        const btTransform at(btQuaternion::getIdentity(),
                             btVector3(kCarStart.x, kCarStart.y + kCarBodyCentre.y, kCarStart.z));
        btRigidBody* chassis = dynamic(carBodyShape, kCarMass, at);
        rays = std::make_unique<btDefaultVehicleRaycaster>(&world);
        btRaycastVehicle::btVehicleTuning tuning;
        vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis, rays.get());
        vehicle->setCoordinateSystem(0, 1, 2);
        for (const engine::WheelSettings& w : engine::standardWheels({}, {})) {
            tuning.m_suspensionStiffness = w.suspensionStiffness;
            tuning.m_suspensionCompression = tuning.m_suspensionDamping = w.suspensionDamping;
            tuning.m_maxSuspensionTravelCm = w.suspensionTravel * 100;
            tuning.m_frictionSlip = w.friction;
            tuning.m_maxSuspensionForce = 1e9f;
            const Vec3 mount = w.mount - kCarBodyCentre;
            vehicle->addWheel({mount.x, mount.y, mount.z}, {0, -1, 0}, {-1, 0, 0}, w.suspensionRestLength, w.radius,
                              tuning, w.front);
        }
        for (int i = 0; i < vehicle->getNumWheels(); ++i) {
            vehicle->applyEngineForce(i >= 2 ? kCarMass * 0.3f * 20 / 3.6f / 2 : 0, i);
            vehicle->setSteeringValue(i < 2 ? 0.3f : 0, i);
        }
        world.addAction(vehicle.get());
    }

    // One frame: the traffic drives on, the pedestrians walk on, one step.
    void frame() {
        const float driven = kTrafficSpeed * kStep * static_cast<float>(frames);
        for (int i = 0; i < counts.cars; ++i) {
            const Vec3 p = onLane(i % kLanes, trafficStart[i] + driven);
            traffic[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        }
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            const Vec3 p = pedestrianAt(static_cast<int>(i) + counts.ragDolls, frames);
            walkers[i]->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y + 0.9f, p.z)));
        }
        world.stepSimulation(kStep, 0, kStep);
        ++frames;
    }

    StreetCounts counts;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btTriangleMesh triangles;
    std::unique_ptr<btBvhTriangleMeshShape> townShape;
    btCollisionObject townObject;
    btBoxShape carShape{{1, 0.75f, 2.25f}};
    btCapsuleShape pedestrianShape{0.3f, 1.2f};
    btBoxShape carBodyShape{{kCarBody.x / 2, kCarBody.y / 2, kCarBody.z / 2}};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> constraints;
    std::unique_ptr<btDefaultVehicleRaycaster> rays;
    std::unique_ptr<btRaycastVehicle> vehicle;
    std::vector<btRigidBody*> traffic, walkers;
    std::vector<float> trafficStart;
    int frames = 0;
};

void BM_BusyStreetRaw(benchmark::State& state) {
    RawStreet street(static_cast<int>(state.range(0)));
    for (int i = 0; i < kSettleFrames; ++i) street.frame();
    for (auto _ : state) street.frame();
    state.counters["agents"] = static_cast<double>(state.range(0));
}

// The walks of `count` pedestrians, each a kinematic capsule moved by its CharacterMover (a handful
// of sweeps and rays a move), along the pavements of the town beside 80 kinematic traffic boxes: one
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
        o.transform().setPosition(pedestrianAt(i, 0));  // on the pavement, clear of the traffic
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

BENCHMARK(BM_BusyStreetEngine)->Arg(50)->Arg(280)->Arg(800)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BusyStreetRaw)->Arg(50)->Arg(280)->Arg(800)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CharacterMoves)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    engine::registerPhysicsTypes();
    return bench::runAndSummarise(argc, argv, "physics step", [](const bench::RecordingReporter& reporter) {
        const auto seconds = [&](const char* name) { return reporter.result(name).secondsPerIteration; };
        for (const int agents : {50, 280, 800}) {
            const StreetCounts c = countsFor(agents);
            const double engine = seconds(("BM_BusyStreetEngine/" + std::to_string(agents)).c_str());
            const double raw = seconds(("BM_BusyStreetRaw/" + std::to_string(agents)).c_str());
            std::printf(
                "busy street, %d cars + %d pedestrians (%d rag dolls) + the player's car: engine %.0f us "
                "(%.1f%% of a 60 Hz frame), bare world %.0f us (%.1f%%), engine / bare %.2f\n",
                c.cars, c.pedestrians, c.ragDolls, engine * 1e6, engine * 60 * 100, raw * 1e6, raw * 60 * 100,
                engine / raw);
        }
        const double walks = seconds("BM_CharacterMoves/200");
        std::printf("200 pedestrians walking among 80 cars: %.0f us a frame (%.1f%% of a 60 Hz frame)\n", walks * 1e6,
                    walks * 60 * 100);
        const double perAgent50 = seconds("BM_BusyStreetEngine/50") / 50;
        const double perAgent800 = seconds("BM_BusyStreetEngine/800") / 800;
        std::printf("cost per agent at 800 / at 50: %.2f (goal <= 1.3); the bare world's: %.2f\n",
                    perAgent800 / perAgent50,
                    (seconds("BM_BusyStreetRaw/800") / 800) / (seconds("BM_BusyStreetRaw/50") / 50));
        std::printf("engine frame / bare step, 80 + 200 + 20: %.2f (goal <= 1.3)\n",
                    seconds("BM_BusyStreetEngine/280") / seconds("BM_BusyStreetRaw/280"));
    });
}
