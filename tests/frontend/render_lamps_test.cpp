// Car lamps follow their car: head lights with either beam, each indicator blinking on its side (and
// both with the hazards), dimmed when off; parts that are not lamps, or lamps without a car, are not.
#include "app/frontend/render_lamps.hpp"

#include <gtest/gtest.h>

#include "engine/kits/vehicle/car_controller.hpp"
#include "engine/runtime/world.hpp"

namespace {

using frontend::LampState;

TEST(CarLamps, FollowTheCarsLights) {
    engine::World world;
    engine::SceneObject& body = world.createObject("Car");
    auto& car = body.addComponent<engine::CarController>();
    const engine::SceneObject& head = world.createObject("HeadLights", &body);
    const engine::SceneObject& left = world.createObject("IndicatorLeft", &body);
    const engine::SceneObject& right = world.createObject("IndicatorRight", &body);
    // These two expect no lamp state at all, which differs from LampState::Off: a lamp that is off
    // still has a state. The second shows that the name alone is not enough.
    EXPECT_FALSE(frontend::lampState(world.createObject("Body", &body), 0));
    EXPECT_FALSE(frontend::lampState(world.createObject("HeadLights"), 0)) << "no car above it";

    struct Case {
        const char* name;
        bool lowBeam, highBeam;
        int indicators;
        float time;
        LampState head, left, right;
    };
    // The time is handed to lampState directly and the world is never stepped, so each row picks
    // its own moment of the blink: with the left indicator set, 0.1 finds it lit and 0.5 finds it
    // dark.
    const Case cases[] = {
        {"all off", false, false, engine::kIndicatorsOff, 0.1f, LampState::Off, LampState::Off, LampState::Off},
        {"low beam", true, false, engine::kIndicatorsOff, 0.1f, LampState::On, LampState::Off, LampState::Off},
        {"high beam", false, true, engine::kIndicatorsOff, 0.1f, LampState::On, LampState::Off, LampState::Off},
        {"left, lit half", false, false, engine::kIndicatorsLeft, 0.1f, LampState::Off, LampState::On, LampState::Off},
        {"left, dark half", false, false, engine::kIndicatorsLeft, 0.5f, LampState::Off, LampState::Off,
         LampState::Off},
        {"right", false, false, engine::kIndicatorsRight, 0.7f, LampState::Off, LampState::Off, LampState::On},
        {"hazards", false, false, engine::kIndicatorsAll, 1.4f, LampState::Off, LampState::On, LampState::On},
    };
    for (const Case& c : cases) {
        // All three settings are written for every case, so no light carries over from the row
        // before.
        car.lowBeamHeadlightsOn = c.lowBeam;
        car.highBeamHeadlightsOn = c.highBeam;
        car.indicatorsOn = c.indicators;
        EXPECT_EQ(frontend::lampState(head, c.time), c.head) << c.name;
        EXPECT_EQ(frontend::lampState(left, c.time), c.left) << c.name;
        EXPECT_EQ(frontend::lampState(right, c.time), c.right) << c.name;
        // Either beam gives exactly one entry, although the world holds two objects named
        // HeadLights: the one without a car adds none.
        EXPECT_EQ(frontend::lampBeams(world).size(), c.lowBeam || c.highBeam ? 1u : 0u) << c.name;
    }
    const engine::Color amber{1, 0.6f, 0.1f, 1};
    // Only the ratio is fixed, not the shades: if the unlit green were 0.2, the lit one would have
    // to exceed 0.4.
    EXPECT_GT(frontend::lampColor(amber, LampState::On).g, frontend::lampColor(amber, LampState::Off).g * 2);
}

}  // namespace
