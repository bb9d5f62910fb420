// Check-point gates and object switches: the groups switched on enable and disable, the target chain
// advanced on every pass with or without the sound, and the car brought back when a switch goes off.
#include "gameplay/on_off_active.hpp"

#include <gtest/gtest.h>

#include "tests/gameplay/guide_fixture.hpp"

namespace {

using hudtest::oneShotNames;

// Drives the player's car through a trigger gate and watches the level record, the target objects,
// the sound source and the fuel timer. One pass is an entry followed by an exit, and it moves the
// level's target index on by one while switching the gate's own arrow off. The remaining tests use
// the same component as a plain switch, where enabling and disabling it swaps two groups of
// objects or hands the car back to the level.
class GateTest : public ::testing::Test {
protected:
    GateTest() {
        gate = &h.zone<OnOFFActive>("Gate");
        gate->UseTrigger = true;
        arrow = &h.world.createObject("GateArrow");
        gate->Target = arrow->ref();
    }
    int nextIndex() { return h.levelRecord().NextDetinationIndex; }
    // Leaving is part of a pass: without it the car would stay inside the gate and the next call
    // would be no new entry.
    void pass() {
        h.reach(*h.carObject, *gate);
        h.leave(*h.carObject);
    }

    guidetest::GuideWorld h;
    OnOFFActive* gate = nullptr;
    engine::SceneObject* arrow = nullptr;
};

TEST_F(GateTest, SilentGateAdvancesTheTargetOnEveryPass) {
    pass();
    EXPECT_EQ(nextIndex(), 1);
    EXPECT_TRUE(h.targets[0]->activeSelf());
    EXPECT_FALSE(arrow->activeSelf());

    // The second pass takes the index from 1 to 2, hides the target shown by the first pass and
    // shows the one after it.
    pass();
    EXPECT_EQ(nextIndex(), 2);
    EXPECT_FALSE(h.targets[0]->activeSelf());
    EXPECT_TRUE(h.targets[1]->activeSelf());

    // Gives a delayed cue time to start, so its absence means something.
    h.frames(5);
    for (const std::string& name : oneShotNames(*h.ui->SoundSource)) EXPECT_NE(name, "CheckPointHit");
}

TEST_F(GateTest, SoundingGatePlaysTheCheckPointCue) {
    gate->isplaySound = true;
    pass();
    h.frames(2);
    EXPECT_EQ(oneShotNames(*h.ui->SoundSource), std::vector<std::string>{"CheckPointHit"});
    EXPECT_EQ(nextIndex(), 1);
}

TEST_F(GateTest, OnlyThePlayerWithTheTriggerOnCounts) {
    engine::SceneObject& traffic = h.world.createObject("TrafficCar");
    // The body and collider make this a real physical visitor, so being another object than the
    // player's car is what keeps the index at 0.
    traffic.addComponent<engine::RigidBody>().isKinematic = true;
    traffic.addComponent<engine::BoxCollider>();
    h.reach(traffic, *gate);
    EXPECT_EQ(nextIndex(), 0);
    EXPECT_TRUE(arrow->activeSelf());

    gate->UseTrigger = false;
    pass();
    EXPECT_EQ(nextIndex(), 0);
    EXPECT_TRUE(arrow->activeSelf());
}

TEST_F(GateTest, PastTheEndOfTheChainTheFuelTimerPauses) {
    h.levelRecord().NextDetinationIndex = 3;
    h.ui->StartTimer();
    // The timer must be running beforehand, or finding it stopped after the pass would prove
    // nothing.
    ASSERT_FALSE(h.timer->StopTimer);
    pass();
    EXPECT_TRUE(h.timer->StopTimer);
    // The index goes on counting from 3 to 4 even though the pass pauses the timer.
    EXPECT_EQ(nextIndex(), 4);
}

TEST(ObjectSwitch, EnablingAndDisablingSwapTheGroupsSkippingEmptySlots) {
    guidetest::GuideWorld h;
    engine::SceneObject& shown = h.world.createObject("Shown");
    engine::SceneObject& hidden = h.world.createObject("Hidden");
    shown.setActive(false);
    engine::SceneObject& holder = h.world.createObject("Switch");
    holder.setActive(false);
    auto& sw = holder.addComponent<OnOFFActive>();
    // The empty slot comes last in one group and first in the other, so the loops must skip it and
    // still reach the filled one.
    sw.EnableObject = {shown.ref(), {}};
    sw.DisableObject = {{}, hidden.ref()};

    holder.setActive(true);
    EXPECT_TRUE(shown.activeSelf());
    EXPECT_FALSE(hidden.activeSelf());
    // Only the component is disabled here; its object stays active, and the groups still swap
    // back.
    sw.setEnabled(false);
    EXPECT_FALSE(shown.activeSelf());
    EXPECT_TRUE(hidden.activeSelf());
    EXPECT_TRUE(h.errors().empty());
}

TEST(ObjectSwitch, SwitchingOffAskedToActivatesThePlayersCar) {
    for (const bool activate : {true, false}) {
        guidetest::GuideWorld h;
        engine::SceneObject& start = h.world.createObject("CarStart");
        start.transform().setPosition({5, 0, 7});
        h.levelRecord().CarStartPosition = start.ref();
        // Cleared so that a car found there afterwards can only have been put there by the switch.
        h.level->CurrentPlayerCar = {};
        auto& sw = h.world.createObject("Switch").addComponent<OnOFFActive>();
        sw.isActivePlayerCar = activate;
        sw.setEnabled(false);
        EXPECT_EQ(h.level->CurrentPlayerCar.get(), activate ? h.car : nullptr) << activate;
        // Compares two truths: with the flag the car must stand at the start point, without it the
        // car must be somewhere else.
        EXPECT_EQ(h.carObject->transform().position() == start.transform().position(), activate) << activate;
    }
}

}  // namespace
