// The physics world gives the same transforms on every run of the same build: a fixed scripted scene
// is hashed at its end and compared with the value stored here, so that silent drift shows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/physics/physics.hpp"
#include "engine/physics/rag_doll.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"
#include "tests/engine/pedestrian_stand_in.hpp"

namespace {

using namespace engine;

// When a change to the physics is meant to move things, run this test, check the scene still
// behaves (the other physics tests), and put the value it prints here.
constexpr std::uint64_t kStoredHash = 16125221471910875022ull;

// Positions rounded to 0.1 mm and rotation quaternions (w kept positive) to 1e-4 before hashing,
// so that noise far below what a player could see does not change the value.
std::uint64_t hashOf(const std::vector<SceneObject*>& objects) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    const auto add = [&](float v, float unit) {
        const auto rounded = static_cast<std::int64_t>(std::llround(v / unit));
        for (int i = 0; i < 8; ++i) {
            h ^= static_cast<std::uint64_t>(rounded >> (8 * i)) & 0xff;
            h *= 1099511628211ull;
        }
    };
    for (const SceneObject* o : objects) {
        const Vec3 p = o->transform().position();
        Quat q = o->transform().rotation();
        if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
        for (float v : {p.x, p.y, p.z}) add(v, 1e-4f);
        for (float v : {q.x, q.y, q.z, q.w}) add(v, 1e-4f);
    }
    return h;
}

// Boxes dropped onto a sloped road mesh, a kinematic block sweeping through them along a circle and
// a pedestrian knocked down; the hash of every moving object after four seconds.
std::uint64_t runScene() {
    World world;
    auto& road = world.createObject("road").addComponent<MeshCollider>();
    road.vertices = {{-20, 0, -20}, {20, 0, -20}, {20, 0, 20}, {-20, 0, 20}, {20, 3, 40}, {-20, 3, 40}};
    road.triangles = {0, 2, 1, 0, 3, 2, 3, 4, 2, 3, 5, 4};
    std::vector<SceneObject*> moving;
    for (int i = 0; i < 12; ++i) {
        SceneObject& o = world.createObject("crate");
        o.transform().setPosition({-3.0f + (i % 4) * 1.1f, 1.0f + i * 0.7f, 14.0f + (i / 4) * 0.6f});
        o.transform().setEulerAngles({i * 11.0f, i * 23.0f, 0});
        o.addComponent<BoxCollider>().size = {0.8f, 0.8f, 0.8f};
        o.addComponent<RigidBody>().mass = 5.0f + i;
        moving.push_back(&o);
    }
    SceneObject& sweeper = world.createObject("sweeper");
    sweeper.addComponent<BoxCollider>().size = {1, 1, 3};
    sweeper.addComponent<RigidBody>().isKinematic = true;
    moving.push_back(&sweeper);

    RagDoll& doll = enginetest::pedestrian(world, {4, 0, 2}, 10);

    for (int frame = 0; frame < 240; ++frame) {
        const float t = frame / 60.0f;
        sweeper.transform().setPosition({-1 + 4 * std::cos(t), 0.5f, 14 + 4 * std::sin(t)});
        sweeper.transform().setEulerAngles({0, t * 57.3f, 0});
        if (frame == 30) doll.fall({-7, 1, 3});
        world.advanceFrames(1);
    }
    // The scene did what it is for: the crates came down and the pedestrian lies on the road.
    EXPECT_LT(moving.front()->transform().position().y, 1);
    EXPECT_LT(doll.pelvis()->transform().position().y, 0.5f);
    for (SceneObject* part : doll.bodies()->children()) moving.push_back(part);
    return hashOf(moving);
}

TEST(PhysicsDeterminism, StoredHash) {
    const std::uint64_t first = runScene();
    std::printf("physics scene hash: %llu\n", static_cast<unsigned long long>(first));
    EXPECT_EQ(runScene(), first);
    EXPECT_EQ(first, kStoredHash);
}

}  // namespace
