// The vehicle kit: fuel rule, driving, gears, collision, pedals, dashboard, chase camera and engine sound.
#include "engine/kits/vehicle/vehicle.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/media/audio.hpp"
#include "engine/media/ui.hpp"
#include "engine/physics/physics.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"

namespace {

using engine::BoxCollider;
using engine::CarController;
using engine::ChaseCamera;
using engine::DashboardDisplay;
using engine::DashboardInputs;
using engine::HandlingPreset;
using engine::MobileButtons;
using engine::PedalButton;
using engine::PedalKind;
using engine::RigidBody;
using engine::SceneObject;
using engine::Vec3;
using engine::World;

// Length of one frame in seconds. The expected values and the frame loops below count on the world
// running 60 frames per second, so `60 * 20` steps stand for 20 s and 6 frames for 0.1 s.
constexpr float kStep = 1.0f / 60.0f;

// Base of the car tests. GoogleTest builds a new fixture for each test, so the world and the car
// counter start fresh, while the handling preset and the active player vehicle are static state of
// CarController and outlive a test unless they are reset.
class VehicleTest : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the active vehicle is cleared while the
    // world that owns the car still exists.
    void TearDown() override { resetKit(); }

    // A fixture that overrides this must call it first, or its cars have no road to stand on.
    void SetUp() override {
        VehicleTest::resetKit();
        // A flat road at y = 0, long enough for a run at top speed.
        auto& ground = world.createObject("ground").addComponent<engine::MeshCollider>();
        // The road reaches 2000 m ahead of the first car. At 150 km/h (41.7 m/s) a 20 s run covers
        // at most about 830 m, so no test drives off the end.
        ground.vertices = {{-200, 0, -2000}, {200, 0, -2000}, {200, 0, 2000}, {-200, 0, 2000}};
        // Both triangles are wound so that the cross product of their edges, taken in index order,
        // points to +y: for 0, 2, 1 it is (400, 0, 4000) x (400, 0, 0) = (0, 1600000, 0).
        ground.triangles = {0, 2, 1, 0, 3, 2};
    }
    // Puts the state shared by all cars back to the values the tests assume. It runs on both sides
    // of a test, so a test may change the preset and leave it changed.
    static void resetKit() {
        CarController::setHandlingPreset(HandlingPreset::Arcade);
        CarController::setActivePlayerVehicle(nullptr);
    }

    // A 1200 kg car with a 2 m by 4 m body on the ground, facing +z, its origin at the ground and the
    // body 0.5 m above it, started (its per-frame calls run from the next frame). The first car stands
    // at the origin, each next one 10 m to the right of the one before.
    CarController& makeCar(const std::string& name = "car") {
        SceneObject& o = world.createObject(name);
        // The counter is not lowered when a car is destroyed, so a test that makes cars in a loop
        // gets each one further to the right. Tests that need a fixed place set the position
        // themselves afterwards.
        o.transform().setPosition({10.0f * static_cast<float>(carsMade++), 0, 0});
        auto& car = o.addComponent<CarController>();
        o.addComponent<RigidBody>().mass = 1200;
        auto& body = o.addComponent<BoxCollider>();
        // With its centre at z = 0 the 4 m body puts the nose 2 m ahead of the car's origin; the
        // wall test depends on this.
        body.size = {2, 1, 4};
        body.center = {0, 1, 0};
        // The whole world advances, so cars made earlier also live through this frame. Inputs and
        // speeds set on the returned car take effect from the following step.
        world.step();
        return car;
    }
    // Runs frames until `seconds` of game time have passed.
    void drive(float seconds) { world.advanceSeconds(seconds); }

    World world;
    // Gives each new car its place in the row; the hand brake test also works back from it to a
    // car's starting x.
    int carsMade = 0;
};

// ---- Fuel rule ----------------------------------------------------------------------------------

TEST(FuelRule, EachStepBurnsRpmOver10000TimesRateTimesStepAndSwitchesOffAtTheReserve) {
    // One run of the fuel rule. The tank amounts and steps next to the switch-off point, such as
    // 0.125 and 0.0625, are exact in binary, so rounding cannot move the switch-off by a step.
    struct Case {
        float tank, capacity, rpm, rate, step;
        int steps;           // steps run while consumption stays on
        float expectedTank;  // after them
        bool stillOn;
        int stepsRun;  // steps that actually burnt fuel (consumption off stops the burning)
    };
    // In the third row seven steps leave 0.125, still above the 0.1 reserve, and the eighth
    // reaches 0 and switches off. In the fourth, 0.5625 - 0.25 = 0.3125 stays on, and the next
    // step leaves 0.0625 and switches off. The last row shows that a tank exactly at the reserve
    // counts as reached, even with nothing burnt.
    const Case cases[] = {
        {1.0f, 1.0f, 5000, 0.1f, 0.25f, 8, 0.9f, true, 8},           // 0.0125 per step
        {1.0f, 1.0f, 10000, 1.0f, 0.125f, 5, 0.375f, true, 5},       // 0.125 per step
        {1.0f, 1.0f, 10000, 1.0f, 0.125f, 20, 0.0f, false, 8},       // empty after 8: off at 0
        {0.5625f, 1.0f, 10000, 1.0f, 0.25f, 20, 0.0625f, false, 2},  // 0.3125, then below the reserve: off
        {0.3f, 1.0f, 10000, 1.0f, 1.0f, 5, 0.0f, false, 1},          // never below 0
        {0.9f, 1.0f, 5000, -1.0f, 1.0f, 3, 1.0f, true, 3},           // never above the capacity
        {0.5f, 1.0f, 0, 1.0f, 1.0f, 10, 0.5f, true, 10},             // engine off: nothing burnt
        {0.1f, 1.0f, 0, 1.0f, 1.0f, 10, 0.1f, false, 1},             // at the reserve: off on the first step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("tank " + std::to_string(c.tank) + " rpm " + std::to_string(c.rpm) + " steps " +
                     std::to_string(c.steps));
        float tank = c.tank;
        bool on = true;
        int run = 0;
        // The tank and the switch are fed back from step to step, as a running car would do. The
        // step that switches consumption off is counted too, since `run` is raised before the
        // condition is tested again.
        for (int i = 0; i < c.steps && on; ++i, ++run) {
            const engine::FuelStep s = engine::consumeFuel(tank, c.capacity, c.rpm, c.rate, c.step);
            tank = s.tank;
            on = s.consumptionOn;
        }
        EXPECT_NEAR(tank, c.expectedTank, 1e-5);
        EXPECT_EQ(on, c.stillOn);
        EXPECT_EQ(run, c.stepsRun);
    }
}

TEST_F(VehicleTest, IdlingCarDrainsToTheReserveOnceThenKeepsRunningWithConsumptionOff) {
    CarController& car = makeCar();
    // Without control the car stays put and the throttle plays no part, so the rpm and therefore
    // the burn rate stay constant for the whole run.
    car.canControl = false;  // held, engine idling at 800 rpm
    car.useFuelConsumption = true;
    car.fuelTank = 0.5f;
    car.fuelConsumptionRate = 0.06f;
    EXPECT_FLOAT_EQ(car.engineRpm(), 800);
    // 0.08 x 0.06 = 0.0048 per second: 0.4 of the tank lasts 83.3 s.
    drive(80);
    // 0.5 - 0.384 = 0.116, just above the reserve, so consumption must still be on here.
    EXPECT_NEAR(car.fuelTank, 0.5f - 80 * 0.0048f, 1e-3);
    EXPECT_TRUE(car.useFuelConsumption);
    // Brings the total to 85 s, past the 83.3 s at which the reserve is reached.
    drive(5);
    EXPECT_FALSE(car.useFuelConsumption);
    EXPECT_LE(car.fuelTank, 0.1f);
    // The switch-off has to come within two frames' burn (0.00016) of the reserve. If the tank
    // kept draining until 85 s it would read 0.092 and fail here.
    EXPECT_GT(car.fuelTank, 0.1f - 0.0048f * kStep * 2);
    const float reserve = car.fuelTank;
    drive(10);
    // Compared exactly: once consumption is off, nothing may be taken from the tank.
    EXPECT_EQ(car.fuelTank, reserve);
    // Reaching the reserve ends the burning but does not stall the engine.
    EXPECT_TRUE(car.engineRunning);
    EXPECT_GT(car.engineRpm(), 0);
}

// The capacity starts at 0.5 to show that the stop replaces it with 1 instead of filling the tank
// to the old limit.
TEST_F(VehicleTest, FuelStopFillsAOneUnitTankAndEndsConsumption) {
    CarController& car = makeCar();
    car.fuelTankCapacity = 0.5f;
    car.fuelTank = 0.2f;
    car.useFuelConsumption = true;
    car.fuelStop();
    EXPECT_EQ(car.fuelTankCapacity, 1);
    EXPECT_EQ(car.fuelTank, 1);
    EXPECT_FALSE(car.useFuelConsumption);
    // With consumption still on, an idling engine would bring the tank below 1 in these 5 s.
    drive(5);
    EXPECT_EQ(car.fuelTank, 1);
}

// ---- Driving --------------------------------------------------------------------------------------

TEST_F(VehicleTest, FullGasAcceleratesForwardUpToTopSpeedAndNoFurther) {
    // Steps frame by frame instead of using drive(), because a brief dip or overshoot in the
    // middle of the run would not show in the final speed.
    CarController& car = makeCar();
    car.throttleInput = 1;
    float last = car.speed;
    bool everAbove = false;
    for (int i = 0; i < 60 * 20; ++i) {
        world.step();
        EXPECT_GE(car.speed, last - 0.01f);  // the springs settle in the first frames
        // Collected in a flag so that one overshoot gives a single failure and not one for every
        // later frame.
        everAbove = everAbove || car.speed > car.maxSpeed;
        last = car.speed;
    }
    EXPECT_FALSE(everAbove);
    EXPECT_NEAR(car.speed, 150, 0.01);
    // Gears are counted from 0, so the last one is `gearCount - 1`.
    EXPECT_EQ(car.currentGear, car.gearCount - 1);
    EXPECT_NEAR(car.engineRpm(), car.maxEngineRpm, 1);
    EXPECT_GT(car.transform().position().z, 300);
    EXPECT_NEAR(car.transform().position().x, 0, 1e-2);

    // A lower top speed set while faster brings the car down to it, not below.
    car.maxSpeed = 100;
    // Rolling drag alone would take off only about 15 km/h in 3 s. Losing 50 shows that the new
    // limit itself slows the car.
    drive(3);
    EXPECT_NEAR(car.speed, 100, 0.05);
    EXPECT_LE(car.speed, 100);
}

// Both cars run in the same frames from the same speed, so only the brake separates them.
TEST_F(VehicleTest, WithoutGasTheCarRollsToAStopAndTheBrakeStopsItSooner) {
    CarController& coasting = makeCar("coasting");
    CarController& braking = makeCar("braking");
    coasting.speed = braking.speed = 60;
    braking.semiAutomaticGear = true;  // so that braking at a standstill does not select reverse
    braking.brakeInput = 1;
    drive(0.5f);
    // 60 - 0.5 x 5 = 57.5 after half a second, and 52.5 after the further second below.
    EXPECT_NEAR(coasting.speed, 57.5f, 0.2);  // rolling drag 5 km/h per second
    // Up to 60 km/h per second at full brake, plus the drag; the tyres give somewhat less.
    EXPECT_LT(braking.speed, 45);
    // Lower limit from brake and drag together: 60 - 0.5 x (60 + 5) = 27.5, with 1 km/h to spare.
    EXPECT_GT(braking.speed, 27.5f - 1);
    drive(1);
    // At the full rate the stop takes about 0.9 s. The check comes at 1.5 s, so it also covers the
    // car staying at rest with the brake still pressed.
    EXPECT_NEAR(braking.speed, 0, 0.5);  // and it stays at 0
    EXPECT_NEAR(coasting.speed, 52.5f, 0.2);
}

TEST_F(VehicleTest, TheHandBrakeStopsAMovingCarAndHoldsIt) {
    // The time limits leave room above the ideal rate of 40 + 5 km/h per second: 50 km/h would
    // take 1.1 s, 30 would take 0.7 s and 100 would take 2.2 s.
    struct Case {
        const char* name;
        float speed;      // km/h when the hand brake goes on
        float stoppedBy;  // seconds: up to 40 km/h per second on the rear wheels, less as their tyres slip
    };
    for (const Case c : {Case{"town speed", 50, 2}, Case{"reversing", -30, 1.8f}, Case{"fast", 100, 3.5f}}) {
        SCOPED_TRACE(c.name);
        CarController& car = makeCar(c.name);
        // A twin without the hand brake, started at the same speed, shows what drag alone does in
        // the same time.
        CarController& coasting = makeCar(std::string(c.name) + " coasting");
        car.speed = coasting.speed = c.speed;
        car.semiAutomaticGear = coasting.semiAutomaticGear = true;
        // The gear has to match the direction of travel: a negative speed goes with reverse gear,
        // -1.
        if (c.speed < 0) car.currentGear = coasting.currentGear = -1;
        car.handbrakeInput = 1;
        drive(0.5f);
        // Rolling drag alone takes 2.5 km/h off in half a second; the hand brake much more.
        EXPECT_LT(std::abs(car.speed), std::abs(coasting.speed) - 10);
        drive(c.stoppedBy - 0.5f);
        EXPECT_LT(std::abs(car.speed), 0.5f);
        const Vec3 stopped = car.transform().position();
        drive(1);
        // Exactly 0 a second later, so the held car neither creeps nor rocks back and forth.
        EXPECT_EQ(car.speed, 0);  // it stands
        EXPECT_LT(engine::distance(car.transform().position(), stopped), 0.02f);
        // Each case makes two cars, so the braked one had index `carsMade - 2`: 0 in the first
        // case, 2 (x = 20) in the second.
        EXPECT_NEAR(car.transform().position().x, 10.0f * static_cast<float>(carsMade - 2), 0.1f);  // straight
        // By now the twin has rolled for `stoppedBy + 1` seconds at 5 km/h per second. For the
        // first case the floor is 50 - 5 x 3 - 1 = 34 km/h.
        EXPECT_GT(std::abs(coasting.speed), std::abs(c.speed) - 5 * (c.stoppedBy + 1) - 1);
        world.destroy(car.object());
        world.destroy(coasting.object());
    }
}

// The brakes give the deceleration the car asks for, plus its rolling drag, as long as the tyres grip.
TEST_F(VehicleTest, BrakesAndTheHandBrakeDecelerateAtTheirSetRates) {
    struct Case {
        const char* name;
        float speed;  // km/h
        float brake, handbrake;
        float expected;  // km/h per second
    };
    // The start speeds are high enough that no case reaches a standstill within the half second
    // measured, which would lower the average. The largest loss, 65 x 0.5 = 32.5 km/h, still
    // leaves the 50 km/h case moving.
    const Case cases[] = {
        {"full brake at 100", 100, 1, 0, 60 + 5},  {"full brake at 50", 50, 1, 0, 60 + 5},
        {"half brake at 80", 80, 0.5f, 0, 30 + 5}, {"hand brake at 100", 100, 0, 1, 40 + 5},
        {"hand brake at 60", 60, 0, 1, 40 + 5},    {"half hand brake at 80", 80, 0, 0.5f, 20 + 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CarController& car = makeCar(c.name);
        car.semiAutomaticGear = true;
        car.speed = c.speed;
        // One frame at speed before the brakes go on. The starting speed is read after it, so the
        // measured drop covers exactly the half second of braking.
        world.step();
        car.brakeInput = c.brake;
        car.handbrakeInput = c.handbrake;
        const float before = car.speed;
        drive(0.5f);
        const float rate = (before - car.speed) / 0.5f;
        // The tolerance is 5 percent of the expected rate, for example 65 +/- 3.25 or 25 +/- 1.25
        // km/h per second.
        EXPECT_NEAR(rate, c.expected, c.expected * 0.05f);
        world.destroy(car.object());
    }
}

TEST_F(VehicleTest, SteeringRightTurnsTowardsPlusXAndAStandingCarDoesNotTurn) {
    CarController& car = makeCar();
    car.steerInput = 1;
    drive(1);
    // The front wheels reach full lock at a standstill, as the next check shows, yet the heading
    // must not change.
    EXPECT_NEAR(car.transform().eulerAngles().y, 0, 1e-3);
    EXPECT_FLOAT_EQ(car.steerAngle, car.maxSteerAngle);
    car.speed = 30;
    // A little gas keeps the car rolling through the turn; the steering input is still held from
    // above.
    car.throttleInput = 0.2f;
    drive(1);
    EXPECT_GT(car.transform().position().x, 0.5f);
    const float yaw = car.transform().eulerAngles().y;
    // Angles are read back as 0 to 360 degrees, so a turn to the left would give a value near 360
    // and fail the upper limit below.
    EXPECT_GT(yaw, 10);
    EXPECT_LT(yaw, 91);  // capped turn rate: 90 degrees per second with the arcade preset
}

// A gear change takes time, during which the throttle has no effect. The waits of 0.3 s are long
// enough for the change to finish.
TEST_F(VehicleTest, SemiAutomaticReverseGearDrivesBackwardsAfterTheGearChange) {
    CarController& car = makeCar();
    car.semiAutomaticGear = true;
    car.changeGear(-1);
    car.throttleInput = 1;
    world.step();
    EXPECT_TRUE(car.changingGear());
    EXPECT_NEAR(car.speed, 0, 0.05);  // no drive while the gear changes
    drive(0.3f);
    EXPECT_FALSE(car.changingGear());
    EXPECT_EQ(car.currentGear, -1);
    drive(10);
    EXPECT_NEAR(car.speed, -car.maxReverseSpeed, 0.01);
    EXPECT_LT(car.transform().position().z, -30);
    // Back into drive: the gas first brakes the backwards roll, then drives forwards.
    car.changeGear(0);
    // The gas is still held from the reverse run, so after the change it first has to cancel the
    // full reverse speed. The extra 3 s cover that and the start forwards.
    drive(0.3f + 3);
    EXPECT_GE(car.currentGear, 0);
    EXPECT_GT(car.speed, 0);
}

// In automatic mode the pedals swap roles with the direction: the one pointing against the motion
// brakes, and the gear follows only once the car has come to rest.
TEST_F(VehicleTest, AutomaticGearboxReversesOnTheBrakeAtAStandstillAndReturnsOnGas) {
    CarController& car = makeCar();
    car.brakeInput = 1;
    drive(0.5f);
    EXPECT_EQ(car.currentGear, -1);
    drive(1);
    const float backwards = car.speed;
    EXPECT_LT(backwards, -10);  // in reverse the brake pedal drives backwards
    car.brakeInput = 0;
    car.throttleInput = 1;  // ... and the gas pedal brakes
    drive(0.2f);
    // Speed is negative in reverse, so braking adds to it: 0.2 s at 65 km/h per second raises it
    // by 13.
    EXPECT_NEAR(car.speed, backwards + 0.2f * (60 + 5), 2.5f);  // full brake plus drag
    // The car is still rolling backwards at this point, so the gearbox may not change yet.
    EXPECT_EQ(car.currentGear, -1);
    drive(2);
    EXPECT_GE(car.currentGear, 0);
    EXPECT_GT(car.speed, 0);
}

// Both cars get full gas and neither moves, but for different reasons: in neutral the engine revs
// to its limit without driving the wheels, while the killed engine stays at 0 rpm.
TEST_F(VehicleTest, NeutralOrAStoppedEngineGivesNoDriveButTheEngineRevsInNeutral) {
    CarController& neutral = makeCar("neutral");
    CarController& off = makeCar("off");
    neutral.neutralGear = true;
    off.killEngine();
    neutral.throttleInput = off.throttleInput = 1;
    drive(2);
    EXPECT_NEAR(neutral.speed, 0, 0.05);
    EXPECT_NEAR(off.speed, 0, 0.05);
    EXPECT_FLOAT_EQ(neutral.engineRpm(), neutral.maxEngineRpm);
    EXPECT_EQ(off.engineRpm(), 0);
    // The throttle was never released, so starting the engine is all it takes to drive off.
    off.startEngine();
    drive(1);
    EXPECT_GT(off.speed, 0);
}

TEST_F(VehicleTest, AKinematicBodyHoldsTheCarWhereItIsAndControlOffHoldsItOnItsBrakes) {
    struct Case {
        bool kinematic, canControl;
    };
    // The last case combines both flags to show that the kinematic body wins: the car is not
    // braked and keeps its speed value.
    for (const Case c : {Case{true, true}, Case{false, false}, Case{true, false}}) {
        SCOPED_TRACE(std::string("kinematic ") + (c.kinematic ? "yes" : "no") + ", control " +
                     (c.canControl ? "yes" : "no"));
        CarController& car = makeCar();
        // Overrides the place in the row, so each case starts from the same spot and can be
        // compared with fixed coordinates.
        car.transform().setPosition({3, 0, 4});
        car.rigidBody().isKinematic = c.kinematic;
        car.canControl = c.canControl;
        car.speed = 50;
        car.throttleInput = 1;
        car.steerInput = 1;
        drive(2);
        if (c.kinematic) {
            EXPECT_EQ(car.transform().position(), (Vec3{3, 0, 4}));
            // The speed value is left as set although the car does not move. Other tests use this
            // to pin a speed for pedals and gauges.
            EXPECT_EQ(car.speed, 50);
        } else {
            // 50 km/h braked at 60 km/h per second: about 0.8 s and 6 m, straight on.
            EXPECT_NEAR(car.speed, 0, 0.5f);
            EXPECT_NEAR(car.transform().position().z, 4 + 5.8f, 3.5f);
            EXPECT_NEAR(car.transform().position().x, 3, 0.1f);
        }
        // Steering is held at full right in all three cases and must not turn the car in any of
        // them.
        EXPECT_NEAR(car.transform().eulerAngles().y, 0, 0.5f);
        world.destroy(car.object());
    }
}

TEST_F(VehicleTest, AWallStopsTheCarWithoutLettingItThrough) {
    struct Case {
        const char* name;
        float thickness;  // metres
        float speed;      // km/h when it is 20 m from the wall; the gas stays down
    };
    // At 150 km/h the car covers about 0.7 m per frame, far more than the 5 cm wall is thick.
    // Checking for overlap only at the end of each frame could miss it.
    for (const Case c : {Case{"thick wall, from rest", 1, 0}, Case{"thin wall, top speed", 0.05f, 150}}) {
        SCOPED_TRACE(c.name);
        auto& wall = world.createObject("wall").addComponent<BoxCollider>();
        wall.size = {10, 3, c.thickness};
        wall.transform().setPosition({0, 1.5f, 20 + c.thickness / 2});  // face at z = 20
        CarController& car = makeCar();
        // Needed from the second case on, where makeCar() puts the car at x = 10, outside the wall
        // that spans -5 to 5.
        car.transform().setPosition({0, 0, 0});
        car.speed = c.speed;
        car.throttleInput = 1;
        float furthest = 0;
        for (int i = 0; i < 60 * 6; ++i) {
            world.step();
            // Keeps the furthest point reached, because a rebound could hide a moment of
            // penetration from a check on the final position.
            furthest = std::max(furthest, car.transform().position().z);
        }
        // The origin can get to 20 - 2 = 18 with the nose touching, so the accepted range is 17.5
        // to 18.2.
        EXPECT_LT(furthest, 20 - 2 + 0.2f);  // the nose never passes the face (shape margins aside)
        EXPECT_GT(furthest, 20 - 2 - 0.5f);  // ... and reached it
        EXPECT_LT(std::abs(car.speed), 5);   // pressed against the wall
        world.destroy(car.object());
        world.destroy(wall.object());
        world.step();
    }
}

TEST_F(VehicleTest, GrazingAWallKeepsMostOfTheSpeed) {
    // A wall along the car's path, 5 cm from its right side; the car steers slightly into it.
    auto& wall = world.createObject("wall").addComponent<BoxCollider>();
    wall.size = {1, 3, 200};
    // The wall is 1 m wide, so its near face lies at 1.55 - 0.5 = 1.05, against the car's side at
    // x = 1.
    wall.transform().setPosition({1.55f, 1.5f, 100});
    CarController& car = makeCar();
    car.speed = 60;
    car.throttleInput = 0.5f;
    car.steerInput = 0.1f;
    drive(1);
    EXPECT_GT(car.speed, 45);
    // The car can use up the 5 cm gap and no more than a small margin beyond it.
    EXPECT_LT(car.transform().position().x, 0.1f);
}

TEST_F(VehicleTest, TriggerAndBodyCollidersAreNoObstacles) {
    auto& zone = world.createObject("zone").addComponent<BoxCollider>();
    zone.size = {10, 1, 1};
    // A trigger takes no part in the collision response, so the car must drive through it.
    zone.isTrigger = true;
    zone.transform().setPosition({0, 0, 10});
    SceneObject& pedestrian = world.createObject("pedestrian");
    pedestrian.addComponent<RigidBody>();
    pedestrian.addComponent<BoxCollider>();
    pedestrian.transform().setPosition({0, 0, 20});
    CarController& car = makeCar();
    car.throttleInput = 1;
    drive(10);
    // The zone is at z = 10 and the pedestrian at z = 20, so reaching 40 means neither of them
    // held the car up.
    EXPECT_GT(car.transform().position().z, 40);
}

TEST_F(VehicleTest, SimulatorPresetAcceleratesSlowerForEveryCar) {
    CarController& arcade = makeCar("arcade");
    arcade.throttleInput = 1;
    drive(2);
    // Stored before the preset changes, because the arcade car goes on driving during the second
    // run and its speed would no longer stand for two seconds from rest.
    const float arcadeSpeed = arcade.speed;
    CarController::setHandlingPreset(HandlingPreset::Simulator);
    CarController& simulator = makeCar("simulator");
    simulator.throttleInput = 1;
    drive(2);
    EXPECT_GT(arcadeSpeed, 30);
    EXPECT_LT(simulator.speed, arcadeSpeed * 0.85f);
}

// The two cars differ only in which wheels are driven and run side by side in the same frames.
TEST_F(VehicleTest, AllWheelDriveAcceleratesHarderThanRearWheelDrive) {
    CarController& rear = makeCar("rear");
    CarController& all = makeCar("all");
    all.driveType = engine::DriveType::AllWheels;
    rear.throttleInput = all.throttleInput = 1;
    drive(2);
    EXPECT_GT(all.speed, rear.speed * 1.1f);
}

// The active vehicle is handed out as a reference that turns empty when its car is destroyed, so
// callers have to test it before use.
TEST_F(VehicleTest, ActivePlayerVehicleReadsEmptyOnceItsCarIsDestroyed) {
    CarController& car = makeCar();
    CarController::setActivePlayerVehicle(&car);
    EXPECT_EQ(CarController::activePlayerVehicle().get(), &car);
    world.destroy(car.object());
    EXPECT_FALSE(CarController::activePlayerVehicle());
}

TEST_F(VehicleTest, ACarSwitchedOffDuringAGearChangeFinishesTheChange) {
    CarController& car = makeCar();
    car.changeGear(-1);
    EXPECT_TRUE(car.changingGear());
    // No frame runs between this and the checks: switching the object off has to complete the
    // pending change itself, since an inactive car gets no more updates to finish it.
    car.object().setActive(false);
    EXPECT_FALSE(car.changingGear());
    EXPECT_EQ(car.currentGear, -1);
    car.changeGear(0);  // inactive: at once
    EXPECT_EQ(car.currentGear, 0);
}

TEST_F(VehicleTest, RegisteredFieldsAndOperationsReachTheCar) {
    engine::registerVehicleTypes();
    CarController& car = makeCar();
    // The lookups below go through the car's own registered type, the way data by name would reach
    // it.
    const engine::TypeInfo& type = car.type();
    ASSERT_EQ(type.name, "CarController");
    struct FlagCase {
        const char* field;
        // Pointer to member, so each registered name can be compared with the real field of this
        // very car.
        bool CarController::*member;
    };
    for (const FlagCase c : {FlagCase{"lowBeamHeadlightsOn", &CarController::lowBeamHeadlightsOn},
                             FlagCase{"highBeamHeadlightsOn", &CarController::highBeamHeadlightsOn},
                             FlagCase{"canControl", &CarController::canControl},
                             FlagCase{"semiAutomaticGear", &CarController::semiAutomaticGear},
                             FlagCase{"neutralGear", &CarController::neutralGear}}) {
        SCOPED_TRACE(c.field);
        const engine::FieldInfo* f = type.findField(c.field);
        ASSERT_NE(f, nullptr);
        auto* address = static_cast<bool*>(f->address(&car));
        // Comparing addresses and not values catches a name bound to the wrong flag, which could
        // happen to hold the same value.
        EXPECT_EQ(address, &(car.*c.member));
    }
    // The measures live in the car's second base, at an offset inside the car: a scene value must
    // land in them and nowhere else.
    struct MeasureCase {
        const char* field;
        float engine::VehicleSettings::*member;
    };
    for (const MeasureCase c : {MeasureCase{"wheelBase", &engine::VehicleSettings::wheelBase},
                                MeasureCase{"trackWidth", &engine::VehicleSettings::trackWidth},
                                MeasureCase{"wheelMountHeight", &engine::VehicleSettings::wheelMountHeight}}) {
        SCOPED_TRACE(c.field);
        const engine::FieldInfo* f = type.findField(c.field);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->address(&car), &(car.*c.member));
    }
    // Writes through the registered address and reads the plain member, covering each indicator
    // state from off to all.
    for (int state = engine::kIndicatorsOff; state <= engine::kIndicatorsAll; ++state) {
        *static_cast<int*>(type.findField("indicatorsOn")->address(&car)) = state;
        EXPECT_EQ(car.indicatorsOn, state);
    }
    // The operation starts an ordinary gear change, so the result shows only after the change has
    // run its time.
    type.findOperation("changeGear")->call(car, engine::Value{-1});
    drive(0.3f);
    EXPECT_EQ(car.currentGear, -1);
    type.findOperation("fuelStop")->call(car, {});
    EXPECT_EQ(car.fuelTankCapacity, 1);
    // These types are looked up in the global registry, which registerVehicleTypes() fills.
    for (const char* name : {"ChaseCamera", "PedalButton", "MobileButtons", "DashboardInputs", "DashboardDisplay"})
        EXPECT_NE(engine::TypeRegistry::global().find(name), nullptr) << name;
}

// ---- Pedals and dashboard -------------------------------------------------------------------------

class PedalTest : public VehicleTest {
protected:
    // The pedal has no screen rectangle, so tests work it through press(), release() or keys. The
    // kind is set before the step that starts it.
    PedalButton& makePedal(PedalKind kind) {
        auto& pedal = world.createObject("pedal").addComponent<PedalButton>();
        pedal.kind = kind;
        world.step();
        return pedal;
    }
};

TEST_F(PedalTest, InputRisesWhileHeldAndFallsAfterRelease) {
    PedalButton& gas = makePedal(PedalKind::Gas);  // rises 4 per second, falls 6 per second
    ASSERT_TRUE(gas.press());
    world.advanceFrames(6);
    // 6 frames x 4 / 60 = 0.4.
    EXPECT_NEAR(gas.input, 6 * kStep * 4, 1e-5);
    drive(0.25f);
    // Another 15 frames would bring the sum to 1.4; the input is held at exactly 1.
    EXPECT_EQ(gas.input, 1);
    gas.release();
    world.advanceFrames(5);
    // 1 - 5 x 6 / 60 = 0.5. The following 12 frames would take off 1.2, so the input ends at
    // exactly 0.
    EXPECT_NEAR(gas.input, 1 - 5 * kStep * 6, 1e-5);
    drive(0.2f);
    EXPECT_EQ(gas.input, 0);
}

TEST_F(PedalTest, SlowStartRisesAtA045ShareBelow130KmhOfTheActiveCar) {
    CarController& car = makeCar();
    car.rigidBody().isKinematic = true;  // held, so that its speed stays as set
    CarController::setActivePlayerVehicle(&car);
    PedalButton& gas = makePedal(PedalKind::Gas);
    gas.slowStart = true;
    struct Case {
        float speed, expectedRate;
    };
    // 129 and 130 km/h stand on either side of the limit, and 130 itself already gives the full
    // rate. -140 shows that the size of the speed counts, not its direction. Six frames give 0.18
    // at the slow rate and 0.4 at the full one.
    for (const Case c : {Case{0, 4 * 0.45f}, Case{129, 4 * 0.45f}, Case{130, 4}, Case{-140, 4}}) {
        SCOPED_TRACE(c.speed);
        // release() only starts the input falling over later frames, so it is set back by hand to
        // start each case from 0.
        gas.input = 0;
        car.speed = c.speed;
        gas.press();
        world.advanceFrames(6);
        EXPECT_NEAR(gas.input, 6 * kStep * c.expectedRate, 1e-5);
        gas.release();
    }
}

// The scale changes within press() and release() themselves; no frame is run in between. Turning
// the feedback off affects only the look, and the button is still held.
TEST_F(PedalTest, PressFeedbackScalesTheButtonWhilePressed) {
    PedalButton& brake = makePedal(PedalKind::Brake);
    brake.press();
    EXPECT_FLOAT_EQ(brake.transform().localScale().x, 0.85f);
    brake.release();
    EXPECT_FLOAT_EQ(brake.transform().localScale().x, 1);
    brake.pressFeedback = false;
    brake.press();
    EXPECT_FLOAT_EQ(brake.transform().localScale().x, 1);
    EXPECT_TRUE(brake.held);
}

TEST_F(PedalTest, AHiddenButtonIgnoresPressesAndDropsItsInput) {
    PedalButton& left = makePedal(PedalKind::Left);
    left.press();
    world.advanceFrames(10);
    // Hiding the button has to clear the hold, the input and the pressed scale at once, since it
    // gets no further frames in which the input could fall.
    left.object().setActive(false);
    EXPECT_FALSE(left.held);
    EXPECT_EQ(left.input, 0);
    EXPECT_FLOAT_EQ(left.transform().localScale().x, 1);
    EXPECT_FALSE(left.press());
    EXPECT_FALSE(left.held);
}

TEST_F(PedalTest, AFingerDownInsideTheButtonHoldsItUntilLiftedWhereverItMoves) {
    SceneObject& canvas = world.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    SceneObject& o = world.createObject("Gas", &canvas);
    auto& rect = o.addComponent<engine::UIRect>();
    // With anchor and pivot both at (0, 0), the anchored position is the corner of the rectangle
    // with the lowest coordinates.
    rect.anchor = rect.pivot = {0, 0};
    rect.anchoredPosition = {1600, 100};
    rect.size = {200, 300};  // (1600, 100) .. (1800, 400)
    auto& gas = o.addComponent<PedalButton>();
    world.step();

    // Finger 1 stays down for the rest of the test. It serves again at the end, when it slides
    // onto the button after starting outside it.
    world.input().touchDown(1, {100, 100});  // elsewhere on the screen
    world.step();
    EXPECT_FALSE(gas.held);
    world.input().touchDown(2, {1700, 200});
    world.step();
    EXPECT_TRUE(gas.held);
    EXPECT_FLOAT_EQ(gas.transform().localScale().x, 0.85f);
    // The hold belongs to the finger that started it, not to its current position, so sliding off
    // does not release the pedal.
    world.input().touchMove(2, {900, 900});  // slides off: still held
    world.step();
    EXPECT_TRUE(gas.held);
    world.input().touchUp(2);
    world.step();
    EXPECT_FALSE(gas.held);
    EXPECT_FLOAT_EQ(gas.transform().localScale().x, 1);

    // A finger that slides onto the button does not press it.
    world.input().touchMove(1, {1700, 200});
    world.step();
    EXPECT_FALSE(gas.held);
}

TEST_F(PedalTest, KeysPressLikeAFingerAndAClearedHoldWaitsForTheNextPress) {
    PedalButton& handbrake = makePedal(PedalKind::Handbrake);
    world.input().keyDown("space");
    world.advanceFrames(3);
    EXPECT_TRUE(handbrake.held);
    // Clearing the flag from outside must last: the pedal reacts to the key going down, not to the
    // key being down, or it would be held again on the next frame.
    handbrake.held = false;  // the HUD takes the controls away while the key stays down
    world.advanceFrames(3);
    EXPECT_FALSE(handbrake.held);
    world.input().keyUp("space");
    // A frame has to see the key up, so that the next keyDown() counts as a new press.
    world.step();
    world.input().keyDown("space");
    world.step();
    EXPECT_TRUE(handbrake.held);
    world.input().keyUp("space");
    world.step();
    EXPECT_FALSE(handbrake.held);
}

// Adds on-screen controls to the car tests: pedals feed MobileButtons, and DashboardInputs passes
// the combined result to the active player vehicle.
class DashboardTest : public PedalTest {
protected:
    void SetUp() override {
        PedalTest::SetUp();
        SceneObject& canvas = world.createObject("controls");
        buttons = &canvas.addComponent<MobileButtons>();
        inputs = &canvas.addComponent<DashboardInputs>();
        inputs->buttons = buttons;
        // Each makePedal() call runs a frame, so the two components above already run before the
        // pedals are linked to them below.
        gas = &makePedal(PedalKind::Gas);
        left = &makePedal(PedalKind::Left);
        right = &makePedal(PedalKind::Right);
        buttons->gasPedal = gas;
        buttons->leftButton = left;
        buttons->rightButton = right;
    }
    MobileButtons* buttons = nullptr;
    DashboardInputs* inputs = nullptr;
    PedalButton *gas = nullptr, *left = nullptr, *right = nullptr;
};

TEST_F(DashboardTest, ButtonsDriveTheActivePlayerVehicleOnly) {
    CarController& player = makeCar("player");
    CarController& other = makeCar("other");
    CarController::setActivePlayerVehicle(&player);
    gas->press();
    left->press();
    drive(1);
    EXPECT_EQ(player.throttleInput, 1);
    // Left counts as -1 and right as +1, so pressing both cancels out.
    EXPECT_EQ(player.steerInput, -1);
    EXPECT_GT(player.speed, 0);
    EXPECT_NEAR(other.speed, 0, 0.05);
    right->press();
    // Long enough for the right button to rise to the same full input as the left one.
    drive(0.3f);
    EXPECT_EQ(player.steerInput, 0);  // both sides held

    // Handing the controls to the other vehicle leaves the first one without input.
    CarController::setActivePlayerVehicle(&other);
    // One frame is enough: the car that loses the controls is cleared and the new one takes over
    // the pedal's full input without a fresh rise.
    world.step();
    EXPECT_EQ(player.throttleInput, 0);
    EXPECT_EQ(other.throttleInput, 1);
}

TEST_F(DashboardTest, DisablingTheControlsReleasesTheButtonsAndClearsTheCarInputs) {
    CarController& car = makeCar();
    CarController::setActivePlayerVehicle(&car);
    gas->press();
    drive(0.5f);
    // The checks follow without a frame in between, so disabling the two components must itself
    // drop the hold and clear the car, or it would keep accelerating.
    buttons->setEnabled(false);
    inputs->setEnabled(false);
    EXPECT_FALSE(gas->held);
    EXPECT_EQ(car.throttleInput, 0);
    EXPECT_EQ(buttons->inputs().throttle, 0);
    const float coasting = car.speed;
    drive(1);
    EXPECT_LT(car.speed, coasting);
}

TEST_F(DashboardTest, DisplayShowsSpeedGearRevsAndFuelOfTheActiveCar) {
    SceneObject& panel = world.createObject("dashboard");
    auto& display = panel.addComponent<DashboardDisplay>();
    auto& speed = world.createObject("speed").addComponent<engine::Text>();
    auto& gear = world.createObject("gear").addComponent<engine::Text>();
    auto& fuel = world.createObject("fuel").addComponent<engine::Image>();
    SceneObject& needle = world.createObject("needle");
    display.speedText = &speed;
    display.gearText = &gear;
    display.fuelGauge = &fuel;
    display.rpmNeedle = needle.ref();
    CarController& car = makeCar();
    car.rigidBody().isKinematic = true;  // held, so that its speed stays as set
    CarController::setActivePlayerVehicle(&car);

    struct Case {
        float speed;
        int gear;
        bool neutral;
        const char* speedLabel;
        const char* gearLabel;
    };
    // Speed is shown without sign and rounded, so 87.6 reads 88 and -12.4 reads 12. Gear indices
    // start at 0 and are shown one higher, -1 is R, and neutral takes precedence over the selected
    // gear.
    for (const Case c : {Case{0, 0, false, "0", "1"}, Case{87.6f, 2, false, "88", "3"},
                         Case{-12.4f, -1, false, "12", "R"}, Case{30, 0, true, "30", "N"}}) {
        car.speed = c.speed;
        car.currentGear = c.gear;
        car.neutralGear = c.neutral;
        world.step();
        EXPECT_EQ(speed.text, c.speedLabel);
        EXPECT_EQ(gear.text, c.gearLabel);
    }
    car.neutralGear = false;
    car.currentGear = 0;
    car.speed = 30;  // first gear tops at 30 km/h: engine at its top rpm
    car.fuelTankCapacity = 0.5f;
    car.fuelTank = 0.125f;
    world.step();
    EXPECT_NEAR(needle.transform().localEulerAngles().z, 360 - 120, 1e-2);  // -120 degrees
    // The gauge shows the share of the capacity, not the amount: 0.125 / 0.5 = 0.25.
    EXPECT_FLOAT_EQ(fuel.fillAmount(), 0.25f);
    car.killEngine();
    world.step();
    // At 0 rpm the needle rests at +120 degrees, the opposite end of its travel from the top rpm.
    EXPECT_NEAR(needle.transform().localEulerAngles().z, 120, 1e-2);
}

// ---- Chase camera ---------------------------------------------------------------------------------

TEST_F(VehicleTest, ChaseCameraSitsBehindAndAboveTheCarAndSwingsRoundAfterIt) {
    CarController& car = makeCar();
    auto& camera = world.createObject("camera").addComponent<ChaseCamera>();
    camera.playerCar = &car;
    // Without smoothing the camera has to be in place in every frame, which allows the tight check
    // in the loop below.
    camera.followSpeed = 0;  // rigid
    world.step();
    EXPECT_LT(engine::distance(camera.transform().position(), Vec3{0, 2.5f, -6}),
              0.02f);  // the car sits on its springs
    car.throttleInput = 1;
    car.steerInput = 1;
    for (int i = 0; i < 120; ++i) {
        world.step();
        Vec3 level = car.transform().forward();
        level.y = 0;  // the car pitches on its springs; the camera follows its heading only
        // The expected place is rebuilt from the car's pose after the step: 6 m back along the
        // level heading and 2.5 m up. A camera that used the previous frame's pose would miss the
        // 1 mm tolerance.
        const Vec3 back = car.transform().position() - level.normalized() * 6 + Vec3{0, 2.5f, 0};
        ASSERT_NEAR(engine::distance(camera.transform().position(), back), 0, 1e-3) << "frame " << i;
    }
    // Facing the car: its forward axis points at the car's raised origin.
    const Vec3 toCar = (car.transform().position() + Vec3{0, 1, 0} - camera.transform().position()).normalized();
    // The dot product of two unit vectors is 1 only when they point the same way.
    EXPECT_NEAR(engine::dot(camera.transform().forward(), toCar), 1, 1e-4);
}

TEST_F(VehicleTest, SmoothChaseCameraLagsThenCatchesUpAndResetSnapsIntoPlace) {
    CarController& car = makeCar();
    auto& camera = world.createObject("camera").addComponent<ChaseCamera>();
    camera.playerCar = &car;
    world.step();
    car.transform().setPosition({0, 0, 10});
    world.step();
    const float lag = camera.transform().position().z;
    // The car's jump moves the target from z = -6 to z = 4. After one frame the camera must have
    // left the first and not yet reached the second.
    EXPECT_GT(lag, -6);
    EXPECT_LT(lag, 4);
    drive(3);
    EXPECT_NEAR(camera.transform().position().z, 4, 1e-3);
    car.transform().setPosition({50, 0, 0});
    camera.resetCamera();
    // No frame runs after the car is moved, so it has not settled on its springs and the place can
    // be compared exactly.
    EXPECT_EQ(camera.transform().position(), (Vec3{50, 2.5f, -6}));
}

TEST_F(VehicleTest, ChaseCameraJumpsToANewlyFollowedCar) {
    CarController& first = makeCar("first");
    CarController& second = makeCar("second");
    second.transform().setPosition({100, 0, 0});
    auto& camera = world.createObject("camera").addComponent<ChaseCamera>();
    camera.playerCar = &first;
    world.step();
    camera.playerCar = &second;
    // Smoothing is left on here, so arriving within a single frame shows that a change of car
    // skips it.
    world.step();
    EXPECT_LT(engine::distance(camera.transform().position(), Vec3{100, 2.5f, -6}), 0.02f);
}

TEST_F(VehicleTest, EngineSoundPitchRisesWithTheActiveCarsRpm) {
    CarController& car = makeCar();
    car.neutralGear = true;  // in neutral the engine revs with the throttle
    auto& sound = world.createObject("carSound").addComponent<engine::AudioSource>();
    auto& engineSound = sound.object().addComponent<engine::EngineSound>();
    engineSound.idlePitch = 0.8f;
    engineSound.topPitch = 2;
    world.step();
    // The source's own pitch must stay as it was while there is no car to read the revs from.
    EXPECT_FLOAT_EQ(sound.pitch(), 1) << "no active vehicle: unchanged";
    CarController::setActivePlayerVehicle(&car);
    struct Case {
        float throttle;
        bool running;
        float pitch;
    };
    // Pitch runs evenly from idle to top: half throttle gives 0.8 + 0.5 x (2 - 0.8) = 1.4. The
    // stopped engine is at 0 rpm, below idle, and the pitch stays at the idle value instead of
    // dropping further.
    for (const Case& c : {Case{0, true, 0.8f}, Case{0.5f, true, 1.4f}, Case{1, true, 2}, Case{1, false, 0.8f}}) {
        car.throttleInput = c.throttle;
        car.engineRunning = c.running;
        world.step();
        EXPECT_FLOAT_EQ(sound.pitch(), c.pitch) << "throttle " << c.throttle << " running " << c.running;
    }
}

}  // namespace
