// The car wash: the wash timeline from the entry with a 20 s cut-scene (level complete at 22 s, clean
// materials at 24.5 s) and with one shorter than 3 s (the car stays pinned); a second entry and an
// entry without a rig; the washing machine's 7.6 s hold.
#include <gtest/gtest.h>

#include "missions/car_wash_start.hpp"
#include "missions/washing_system.hpp"
#include "tests/missions/places_world.hpp"

namespace {

// Holds references to the scene's parts so each test can read their state just before and at a
// given moment of the wash.
class CarWashTest : public ::testing::Test {
protected:
    CarWashTest()
        : wash(h.part<CarWashStart>("wash")),
          cutScene(h.part<engine::TimelinePlayer>("washCut")),
          cannons(h.part<engine::Animator>("cannons")),
          swing(h.part<engine::Animator>("swing")),
          dryer(h.part<RotateObj>("dryer")),
          spot(h.place("washSpot")),
          exitSign(h.place("exitSign")),
          water(h.place("water")),
          air(h.place("air")),
          body(h.part<engine::MeshRenderer>("body")) {}

    // Compares with a small tolerance, since the position is a floating-point copy of the spot's.
    bool pinned() const {
        return engine::distance(h.carObject->transform().position(), spot.transform().position()) < 1e-4f;
    }
    // Pushes the car off its spot; a pinned car is back on it after the next frame.
    bool pinnedAfterPush() {
        h.carObject->transform().setPosition({5, 0, 5});
        h.frames(1);
        return pinned();
    }
    std::string bodyMaterial() const { return body.material() ? body.material()->name : "none"; }
    // Reads the material asset itself, not the renderer's slot, so it still works once the body
    // has been given another material.
    float bodyRust() { return h.world.assets().material("DirtyBody")->getFloat("_RustIntensity"); }

    // Must stay the first member: members are initialised in declaration order, and the references
    // below are looked up in this world.
    placestest::PlacesWorld h{"missions/car_wash.json"};
    CarWashStart& wash;
    engine::TimelinePlayer& cutScene;
    engine::Animator& cannons;
    engine::Animator& swing;
    RotateObj& dryer;
    engine::SceneObject& spot;
    engine::SceneObject& exitSign;
    engine::SceneObject& water;
    engine::SceneObject& air;
    engine::MeshRenderer& body;
};

TEST_F(CarWashTest, TwentySecondWashCompletesTheLevelAtTwentyTwoAndCleansTheCarAtTwentyFourAndAHalf) {
    // Times given to at() count from the latest arrival, so the checks below read as seconds since
    // the car drove in. Most steps are tested 0.01 s early and then on time.
    h.arrive(wash);
    EXPECT_TRUE(wash.CarEnterTriger);
    EXPECT_EQ(h.count("UIP_Hide"), 1);
    EXPECT_FALSE(h.place("entryMarker").activeSelf());
    EXPECT_TRUE(cutScene.isPlaying());
    EXPECT_FALSE(h.car->canControl);
    EXPECT_FALSE(h.car->rigidBody().isKinematic);  // the wash lets the body go again until 2 s

    h.at(1.99);
    EXPECT_FALSE(dryer.enabled());
    h.at(2);
    EXPECT_TRUE(dryer.enabled());
    EXPECT_TRUE(pinned());
    EXPECT_NEAR(h.carObject->transform().eulerAngles().y, 180, 1e-3);
    EXPECT_TRUE(h.car->rigidBody().isKinematic);
    EXPECT_FLOAT_EQ(h.ui->MusicSource->volume(), 0.1f);
    h.at(2.99);
    EXPECT_FALSE(wash.StartMoving);
    // Placed at 2 s but not yet held, so the push succeeds and leaves the car off its spot. The
    // hold that starts at 3 s has to bring it back.
    EXPECT_FALSE(pinnedAfterPush());
    h.at(3);
    EXPECT_TRUE(wash.StartMoving);
    EXPECT_EQ(wash.Player.get(), h.carObject);
    EXPECT_TRUE(pinnedAfterPush());

    h.at(4.99);
    EXPECT_FALSE(cannons.enabled());
    EXPECT_FLOAT_EQ(bodyRust(), 0);
    h.at(5);
    EXPECT_TRUE(cannons.enabled());
    // The rust value jumps up from 0 and has already lost its first step within the same frame.
    EXPECT_FLOAT_EQ(bodyRust(), 0.99f);  // the dirt fades, one step a frame
    h.at(5.99);
    EXPECT_FALSE(water.activeSelf());
    h.at(6);
    EXPECT_TRUE(water.activeSelf());
    h.at(8.99);
    EXPECT_FALSE(swing.enabled());
    h.at(9);
    EXPECT_TRUE(swing.enabled());
    h.at(9.99);
    EXPECT_FALSE(air.activeSelf());
    h.at(10);
    EXPECT_TRUE(air.activeSelf());
    h.at(17.99);
    EXPECT_TRUE(cannons.enabled());
    // Cannons and water each run for 13 s, from 5 to 18 s and from 6 to 19 s.
    h.at(18);
    EXPECT_FALSE(cannons.enabled());
    h.at(18.99);
    EXPECT_TRUE(water.activeSelf());
    h.at(19);
    EXPECT_FALSE(water.activeSelf());

    h.at(19.99);
    EXPECT_TRUE(wash.StartMoving);
    EXPECT_TRUE(cutScene.object().activeSelf());
    h.at(20);
    // The end of the cut-scene, not a fixed time, releases the car. The push below confirms that
    // nothing puts it back.
    EXPECT_FALSE(wash.StartMoving);
    EXPECT_FALSE(cutScene.object().activeSelf());
    EXPECT_FALSE(pinnedAfterPush());
    h.at(21.99);
    EXPECT_FALSE(exitSign.activeSelf());
    EXPECT_FALSE(h.ui->IsLevelCompleted);
    // Completion follows the end of the cut-scene by 2 s: 20 gives 22 here, and a 2 s cut-scene
    // gives 4 in the next test.
    h.at(22);
    EXPECT_TRUE(exitSign.activeSelf());
    EXPECT_TRUE(h.ui->IsLevelCompleted);

    h.at(22.99);
    // The swing and the air outlast the level's completion. On at 9 and 10 s, each runs for 14 s.
    EXPECT_TRUE(swing.enabled());
    h.at(23);
    EXPECT_FALSE(swing.enabled());
    h.at(23.99);
    EXPECT_TRUE(air.activeSelf());
    h.at(24);
    EXPECT_FALSE(air.activeSelf());
    h.at(24.49);
    EXPECT_EQ(bodyMaterial(), "DirtyBody");
    h.at(24.5);
    EXPECT_EQ(bodyMaterial(), "Paint");
    EXPECT_EQ(h.part<engine::MeshRenderer>("wheel").material()->name, "Wheel");
    EXPECT_TRUE(dryer.enabled());  // the spinning parts are never stopped
    h.at(25);
    EXPECT_FALSE(h.carObject->activeSelf());  // the level-complete sequence switches the level off
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

// The release belongs to the cut-scene's end and the hold to a fixed 3 s. With a 2 s cut-scene the
// release comes first, so the later hold has nothing left to end it.
TEST_F(CarWashTest, ACutSceneShorterThanThreeSecondsLeavesTheCarPinned) {
    cutScene.duration = 2;
    h.arrive(wash);
    h.at(2);
    EXPECT_FALSE(wash.StartMoving);
    EXPECT_FALSE(cutScene.object().activeSelf());
    h.at(3);
    EXPECT_TRUE(wash.StartMoving);
    h.at(4);
    // The rest of the wash does not depend on the hold, so the level still completes 2 s after the
    // cut-scene.
    EXPECT_TRUE(h.ui->IsLevelCompleted);
    h.at(6.5);
    EXPECT_TRUE(wash.StartMoving);
    EXPECT_TRUE(pinnedAfterPush());
    h.at(30);
    EXPECT_TRUE(wash.StartMoving);
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

TEST_F(CarWashTest, ASecondEntryIsIgnored) {
    h.arrive(wash);
    h.at(4);
    // The car has to leave the zone before it can enter again. CarEnterTriger is what turns the
    // second entry away.
    h.leave(*h.carObject);
    h.arrive(wash);
    EXPECT_EQ(h.count("UIP_Hide"), 1);
    h.at(16);  // 20 s after the first entry: its cannons are off, and no second wash keeps them on
    // A second wash begun at 4 s would run its cannons from 9 to 22 s, so they would still be on
    // here.
    EXPECT_FALSE(cannons.enabled());
}

// The player tag alone is enough for the entry steps: the controls hide, the marker goes and the
// level's car is stopped, although it is not what entered. Everything that needs the rig is left
// out, and the cut-scene object is switched off.
TEST_F(CarWashTest, APlayerWithoutTheRigStopsTheCarButNoWashOrCompletionFollows) {
    engine::SceneObject& walker = h.world.createObject("Walker");
    walker.setTag("Player");
    walker.addComponent<engine::RigidBody>().isKinematic = true;
    walker.addComponent<engine::SphereCollider>().radius = 0.3f;
    h.arrive(walker, wash);
    EXPECT_TRUE(wash.CarEnterTriger);
    EXPECT_EQ(h.count("UIP_Hide"), 1);
    EXPECT_FALSE(h.car->canControl);
    EXPECT_FALSE(h.place("entryMarker").activeSelf());
    EXPECT_FALSE(cutScene.object().activeSelf());
    // Later than the last step of a full wash at 24.5 s, so a step still scheduled would have
    // shown itself.
    h.at(30);
    EXPECT_TRUE(dryer.enabled());  // scheduled on entry all the same
    EXPECT_FALSE(h.ui->IsLevelCompleted);
    EXPECT_FALSE(cannons.enabled());
    EXPECT_EQ(bodyMaterial(), "DirtyBody");
}

TEST(WashingSystem, HoldsTheCarForSevenPointSixSecondsWhileItsPartsMoveOnce) {
    placestest::PlacesWorld h{"missions/car_wash.json"};
    WashingSystem& washer = h.part<WashingSystem>("washer");
    engine::Animator& brush = h.part<engine::Animator>("brush");
    // Run before the arrival because the brush is switched off by the machine's own first frame,
    // not by the scene.
    h.frames(1);
    EXPECT_FALSE(brush.enabled());  // stopped on the machine's first frame
    h.arrive(washer);
    EXPECT_TRUE(washer.OneTimeCheck);
    EXPECT_FALSE(h.car->canControl);
    h.at(1.29);
    EXPECT_FALSE(brush.enabled());
    EXPECT_EQ(h.count("UIP_Hide"), 0);
    // The car loses control on entry, but only now is it moved into the machine and turned,
    // together with the start of the parts and the hiding of the controls.
    h.at(1.3);
    EXPECT_TRUE(brush.enabled());
    EXPECT_EQ(h.count("UIP_Hide"), 1);
    EXPECT_TRUE(h.place("washerLights").activeSelf());
    EXPECT_NEAR(engine::distance(h.carObject->transform().position(), {20, 0, 22}), 0, 1e-4);
    EXPECT_NEAR(h.carObject->transform().eulerAngles().y, 90, 1e-3);
    h.at(7.59);
    EXPECT_TRUE(brush.enabled());
    EXPECT_EQ(h.count("UIP_Show"), 0);
    // The parts have run for 6.3 s. The controls come back into view now, and by 8.7 s the car can
    // be driven again.
    h.at(7.6);
    EXPECT_FALSE(brush.enabled());
    EXPECT_EQ(h.count("UIP_Show"), 1);
    h.at(8.7);
    EXPECT_TRUE(h.car->canControl);

    h.leave(*h.carObject);
    h.arrive(washer);
    // Well past the 1.3 s at which a new wash would have started the brush and hidden the controls
    // a second time. OneTimeCheck stays set, so the car is not even stopped.
    h.at(3);
    EXPECT_FALSE(brush.enabled());
    EXPECT_EQ(h.count("UIP_Hide"), 1);
    EXPECT_TRUE(h.car->canControl);
    EXPECT_TRUE(h.errors().empty()) << h.errors().front();
}

}  // namespace
