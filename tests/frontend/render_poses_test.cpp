// The poses a frame is drawn between: a mesh that moved between the last two steps is drawn part of
// the way along, one that just appeared is drawn where it is, and a frame without poses draws now.
#include "app/frontend/render_poses.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "app/frontend/render_shapes.hpp"
#include "engine/media/render.hpp"
#include "engine/runtime/world.hpp"

namespace {

using engine::Vec3;

engine::SceneObject& meshAt(engine::World& world, const char* name, Vec3 at) {
    engine::SceneObject& o = world.createObject(name);
    o.addComponent<engine::MeshFilter>().mesh = frontend::boxMesh();
    o.addComponent<engine::MeshRenderer>();
    o.transform().setPosition(at);
    return o;
}

void expectNear(Vec3 got, Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-5);
    EXPECT_NEAR(got.y, want.y, 1e-5);
    EXPECT_NEAR(got.z, want.z, 1e-5);
}

TEST(PoseHistory, DrawsBetweenTheLastTwoSteps) {
    engine::World world;
    engine::SceneObject& car = meshAt(world, "Car", {0, 0, 0});
    frontend::PoseHistory poses;
    poses.record(world);
    car.transform().setPosition({0, 0, 2});
    car.transform().setRotation(engine::Quat::fromEuler({0, 90, 0}));
    engine::SceneObject& late = meshAt(world, "Late", {5, 0, 0});
    poses.record(world);

    struct Case {
        float share;
        Vec3 car;
        float yaw;
    };
    for (const Case& c : {Case{0, {0, 0, 0}, 0}, Case{0.25f, {0, 0, 0.5f}, 22.5f}, Case{1, {0, 0, 2}, 90}}) {
        const frontend::Pose pose = frontend::FrameBlend{&poses, c.share}.at(car);
        expectNear(pose.position, c.car);
        const float yaw = c.yaw * std::numbers::pi_v<float> / 180;
        expectNear(pose.rotation.rotate({0, 0, 1}), {std::sin(yaw), 0, std::cos(yaw)});
    }
    expectNear(frontend::FrameBlend{&poses, 0.25f}.at(late).position, {5, 0, 0});
    expectNear(frontend::FrameBlend{}.at(car).position, {0, 0, 2});
}

}  // namespace
