// A car's wheels on its dynamic body: resting on the springs, driving, braking, walls and ramps.
#include "engine/physics/vehicle_body.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/physics/physics.hpp"
#include "engine/runtime/world.hpp"

namespace {

using engine::BoxCollider;
using engine::MeshCollider;
using engine::RigidBody;
using engine::SceneObject;
using engine::Vec3;
using engine::VehicleBody;
using engine::WheelSettings;

constexpr float kMass = 1200;  // kilograms

class VehicleBodyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A flat road at y = 0, 400 m wide and 4 km long.
        auto& road = world.createObject("road").addComponent<MeshCollider>();
        road.vertices = {{-200, 0, -2000}, {200, 0, -2000}, {200, 0, 2000}, {-200, 0, 2000}};
        road.triangles = {0, 2, 1, 0, 3, 2};
    }

    // A car body of 2 x 1 x 4 m, its box 0.5 m above its origin, on the four standard wheels.
    VehicleBody& makeCar(const Vec3& position = {}) {
        SceneObject& o = world.createObject("car");
        o.transform().setPosition(position);
        auto& body = o.addComponent<RigidBody>();
        body.mass = kMass;
        auto& box = o.addComponent<BoxCollider>();
        box.size = {2, 1, 4};
        box.center = {0, 1, 0};
        car = &o;
        vehicle = std::make_unique<VehicleBody>(body, engine::standardWheels({}, {}));
        return *vehicle;
    }
    float forwardSpeed() const {
        return engine::dot(car->getComponent<RigidBody>()->velocity, car->transform().forward());
    }
    void setAll(float engineForce, float brakeForce, float steer = 0) {
        for (int i = 0; i < vehicle->wheelCount(); ++i) vehicle->setControls(i, engineForce, brakeForce, steer);
    }

    engine::World world;
    SceneObject* car = nullptr;
    std::unique_ptr<VehicleBody> vehicle;
};

TEST_F(VehicleBodyTest, ACarRestsOnItsSpringsAtTheHeightTheySag) {
    VehicleBody& wheels = makeCar({0, 0.3f, 0});  // dropped from 30 cm
    world.advanceSeconds(3);
    const WheelSettings w;
    const engine::VehicleSettings v;
    // Four springs carry the weight: each sags g / (4 x stiffness) per kilogram of the car.
    const float sag = 9.81f / (4 * w.suspensionStiffness);
    const float expected = w.radius + w.suspensionRestLength - sag - v.wheelMountHeight;
    EXPECT_NEAR(car->transform().position().y, expected, 0.005f);
    EXPECT_NEAR(expected, 0, 1e-4f);  // the standard wheels put the resting origin at the ground
    for (int i = 0; i < wheels.wheelCount(); ++i) {
        SCOPED_TRACE(i);
        const engine::WheelPose pose = wheels.pose(i);
        EXPECT_TRUE(pose.grounded);
        EXPECT_NEAR(pose.springLength, w.suspensionRestLength - sag, 0.005f);
        EXPECT_NEAR(pose.position.y, w.radius, 0.005f);  // the tyre touches the road
    }
    EXPECT_NEAR(forwardSpeed(), 0, 1e-3f);
}

TEST_F(VehicleBodyTest, EachDriveMovesTheCarAndTheBrakesStopIt) {
    struct Case {
        const char* name;
        bool front, rear;  // which wheels get the engine force
    };
    for (const Case c : {Case{"front", true, false}, Case{"rear", false, true}, Case{"all", true, true}}) {
        SCOPED_TRACE(c.name);
        VehicleBody& wheels = makeCar();
        const int driven = (c.front ? 2 : 0) + (c.rear ? 2 : 0);
        const float force = kMass * 3 / static_cast<float>(driven);  // 3 m/s^2 for the whole car
        for (int i = 0; i < wheels.wheelCount(); ++i)
            wheels.setControls(i, (wheels.settings(i).front ? c.front : c.rear) ? force : 0, 0, 0);
        world.advanceSeconds(2);
        EXPECT_NEAR(forwardSpeed(), 6, 0.5f);
        EXPECT_NEAR(car->transform().position().z, 6, 1);  // 3 / 2 x 2^2
        EXPECT_NEAR(car->transform().position().x, 0, 0.05f);
        const engine::Quat before = wheels.pose(0).rotation;
        world.advanceFrames(5);
        EXPECT_LT(std::abs(engine::dot(before.rotate({0, 0, 1}), wheels.pose(0).rotation.rotate({0, 0, 1}))), 0.9999f)
            << "the wheel rolls";
        // Rear brakes only, as the hand brake: 5 m/s^2 for the whole car.
        for (int i = 0; i < wheels.wheelCount(); ++i)
            wheels.setControls(i, 0, wheels.settings(i).front ? 0 : kMass * 5 / 2, 0);
        world.advanceSeconds(2);
        EXPECT_NEAR(forwardSpeed(), 0, 0.05f);
        vehicle.reset();
        world.destroy(*car);
        world.step();
    }
}

TEST_F(VehicleBodyTest, SteeredFrontWheelsTurnTheCarRight) {
    VehicleBody& wheels = makeCar();
    for (int i = 0; i < wheels.wheelCount(); ++i)
        wheels.setControls(i, wheels.settings(i).front ? 0 : kMass * 2, 0, wheels.settings(i).front ? 20 : 0);
    world.advanceSeconds(3);
    EXPECT_GT(car->transform().position().x, 1);
    const float yaw = car->transform().eulerAngles().y;
    EXPECT_GT(yaw, 10);
    EXPECT_LT(yaw, 180);
}

TEST_F(VehicleBodyTest, AWallStopsTheCarWithoutLettingItThrough) {
    struct Case {
        const char* name;
        float thickness;  // metres
        float speed;      // metres per second, 20 m before the wall
    };
    for (const Case c : {Case{"thick wall", 1, 15}, Case{"thin wall at 150 km/h", 0.05f, 150 / 3.6f}}) {
        SCOPED_TRACE(c.name);
        auto& wall = world.createObject("wall").addComponent<BoxCollider>();
        wall.size = {10, 3, c.thickness};
        wall.transform().setPosition({0, 1.5f, 20 + c.thickness / 2});  // face at z = 20
        makeCar();
        world.step();
        car->getComponent<RigidBody>()->velocity = {0, 0, c.speed};
        setAll(kMass * 2, 0);  // still driving into it
        float furthest = 0;
        for (int i = 0; i < 60 * 4; ++i) {
            world.step();
            furthest = std::max(furthest, car->transform().position().z);
        }
        // The nose reaches the face and never passes it. The contact is found once the nose is in the
        // wall, so the dent is up to one step's travel (25 cm at 15 m/s) plus the shapes' margins,
        // wherever the last step before the face happens to end.
        EXPECT_LT(furthest, 20 - 2 + c.speed / 60 + 0.15f);
        EXPECT_GT(furthest, 20 - 2 - 0.5f);
        EXPECT_LT(car->transform().position().z, 20 - 2 + 0.1f);
        EXPECT_LT(std::abs(forwardSpeed()), 1.5f);
        vehicle.reset();
        world.destroy(*car);
        world.destroy(wall.object());
        world.step();
    }
}

TEST_F(VehicleBodyTest, ACarOffARampLeavesTheGroundAndLandsAgain) {
    // A 20 m ramp rising 2 m, ending at z = 30.
    auto& ramp = world.createObject("ramp").addComponent<MeshCollider>();
    ramp.vertices = {{-3, 0, 10}, {3, 0, 10}, {3, 2, 30}, {-3, 2, 30}};
    ramp.triangles = {0, 2, 1, 0, 3, 2};
    VehicleBody& wheels = makeCar();
    world.step();
    car->getComponent<RigidBody>()->velocity = {0, 0, 20};
    bool flew = false;
    float highest = 0;
    for (int i = 0; i < 60 * 4; ++i) {
        world.step();
        bool anyDown = false;
        for (int w = 0; w < wheels.wheelCount(); ++w) anyDown = anyDown || wheels.pose(w).grounded;
        if (!anyDown && car->transform().position().z > 30) flew = true;
        highest = std::max(highest, car->transform().position().y);
    }
    EXPECT_TRUE(flew);
    EXPECT_GT(highest, 2);                 // above the ramp's end
    EXPECT_TRUE(wheels.pose(0).grounded);  // back on the road
    EXPECT_LT(car->transform().position().y, 0.3f);
}

// The wheels stand on what the game has just put under them, in the very next step.
TEST_F(VehicleBodyTest, WheelsStandOnABodyMovedUnderThemThisFrame) {
    VehicleBody& wheels = makeCar();
    world.advanceSeconds(1);
    SceneObject& platform = world.createObject("platform");
    platform.transform().setPosition({60, 0.05f, 0});
    platform.addComponent<RigidBody>().isKinematic = true;
    platform.addComponent<BoxCollider>().size = {4, 0.1f, 6};
    world.step();
    platform.transform().setPosition({0, 0.05f, 0});  // its top 10 cm above the road, under every wheel
    world.step();
    for (int i = 0; i < wheels.wheelCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(wheels.pose(i).grounded);
        EXPECT_GT(wheels.pose(i).position.y, 0.1f + 0.35f - 0.03f);  // on the platform, not the road
    }
}

TEST_F(VehicleBodyTest, AKinematicBodyCarriesItsWheelsWithoutForces) {
    VehicleBody& wheels = makeCar();
    car->getComponent<RigidBody>()->isKinematic = true;
    setAll(kMass * 10, 0);
    world.advanceSeconds(1);
    EXPECT_EQ(car->transform().position(), Vec3{});
    const engine::WheelPose pose = wheels.pose(0);
    EXPECT_FALSE(pose.grounded);
    EXPECT_NEAR(engine::distance(pose.position, Vec3{-0.8f, 0.627375f - 0.4f, 1.3f}), 0, 1e-4f);
}

}  // namespace
