// The touch area that turns a car model: only a drag of the one finger that went down on it turns
// the model, by the finger's sideways movement and the frame time.
#include "missions/touch_area.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"
#include "engine/services/log.hpp"
#include "tests/missions/fuel_timer_world.hpp"

namespace {

class TouchAreaTest : public ::testing::Test {
protected:
    TouchAreaTest() {
        missionstest::registerMissionsTestTypes();
        world.setFixedStep(0.02f);
        world.log().addSink(log);
        area.Car = &model;
        area.Speed = 2;
    }
    float yaw() const { return model.transform().localEulerAngles().y; }
    int logged(const std::string& text) const {
        int n = 0;
        for (const auto& line : log->lines()) n += line.text == text;
        return n;
    }

    engine::World world;
    std::shared_ptr<engine::CaptureSink> log = std::make_shared<engine::CaptureSink>();
    engine::SceneObject& model = world.createObject("CarModel");
    TouchArea& area = world.createObject("TouchArea").addComponent<TouchArea>();
};

TEST_F(TouchAreaTest, DraggingTheOneFingerTurnsTheModelAgainstTheDrag) {
    world.input().touchDown(1, {100, 300});
    area.OnDown();
    world.step();  // the finger is down but has not moved
    EXPECT_FLOAT_EQ(yaw(), 0);
    EXPECT_EQ(logged("Enter Car "), 1);

    world.input().touchMove(1, {110, 300});  // 10 px to the right: -2 x 10 x 0.02 = -0.4 degrees
    world.step();
    EXPECT_NEAR(yaw(), 359.6f, 1e-3f);
    EXPECT_EQ(logged("Car (0, 359.6, 0)"), 1);
    EXPECT_EQ(logged("Enter Car "), 2);

    world.input().touchUp(1);
    world.step();
    EXPECT_FALSE(area.Clicked);
}

TEST_F(TouchAreaTest, ASecondFingerOrAFingerThatDidNotStartOnTheAreaTurnsNothing) {
    world.input().touchDown(1, {100, 300});
    world.input().touchDown(2, {500, 300});
    area.OnDown();
    world.step();
    world.input().touchMove(1, {150, 300});
    world.step();
    EXPECT_FLOAT_EQ(yaw(), 0);
    EXPECT_EQ(logged("Enter Car "), 0);

    world.input().touchUp(2);
    area.OnUP();
    world.step();
    world.input().touchMove(1, {200, 300});
    world.step();
    EXPECT_FLOAT_EQ(yaw(), 0);
}

}  // namespace
