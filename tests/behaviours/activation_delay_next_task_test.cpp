// Buttons and an indicator switched after a delay: on enable, once on the player's first entry, and
// not at all for other colliders; the button step's three modes; deactivation cancels the button
// step but not the indicator's timed call.
#include "behaviours/activation_delay_next_task.hpp"

#include <gtest/gtest.h>

#include "engine/media/ui.hpp"
#include "tests/behaviours/behaviours_world.hpp"

namespace {

class ActivationDelayNextTaskTest : public ::testing::Test {
protected:
    ActivationDelayNextTaskTest() {
        for (const char* name : {"Button0", "Button1"}) {
            engine::SceneObject& o = h.object(name, false);
            buttons.push_back(&o.addComponent<engine::Button>());
        }
        indicator = &h.object("Indicator", false);
    }
    // The task with the buttons (and an empty slot) and the indicator, set up by `setUp` while its
    // object is still off.
    template <class F>
    ActivationDelayNextTask& task(F setUp) {
        ActivationDelayNextTask& t = h.dormant<ActivationDelayNextTask>("Task");
        t.UIBtns = {buttons[0], {}, buttons[1]};
        t.Indicator = indicator->ref();
        setUp(t);
        t.object().setActive(true);
        return t;
    }
    // The same on a trigger zone.
    ActivationDelayNextTask& triggerTask() {
        ActivationDelayNextTask& t = h.zone<ActivationDelayNextTask>("Gate");
        t.UIBtns = {buttons[0], {}, buttons[1]};
        t.Indicator = indicator->ref();
        t.ItemsActivationInTrigger = true;
        t.IsFunPlayInTrigger = true;
        t.IsDisable = true;
        t.isDelayTimeTrigger = 0.5f;
        t.IndicatorActivationInTrigger = true;
        t.IndicatorIsOnOrOff = true;
        t.isDelayTimeStart = 1;
        return t;
    }
    bool buttonsShown() const { return buttons[0]->object().activeSelf() && buttons[1]->object().activeSelf(); }

    behaviourstest::BehavioursWorld h;
    std::vector<engine::Button*> buttons;
    engine::SceneObject* indicator = nullptr;
};

TEST_F(ActivationDelayNextTaskTest, PlayersFirstEntryShowsTheButtonsAndLaterTheIndicatorOnlyOnce) {
    ActivationDelayNextTask& gate = triggerTask();
    engine::SceneObject& player = h.mover("Car", "Player");
    h.enter(player, gate);
    EXPECT_TRUE(gate.isTriggerUsed);
    h.seconds(0.4);
    EXPECT_FALSE(buttons[0]->object().activeSelf());
    h.frames(1);  // the trigger's own delay for the buttons ...
    EXPECT_TRUE(buttonsShown());
    EXPECT_FALSE(indicator->activeSelf());
    h.seconds(0.5);  // ... and the start delay for the indicator
    EXPECT_TRUE(indicator->activeSelf());

    for (engine::Button* b : buttons) b->object().setActive(false);
    indicator->setActive(false);
    h.leave(player);
    h.enter(player, gate);
    h.seconds(2);
    EXPECT_FALSE(buttons[0]->object().activeSelf());
    EXPECT_FALSE(indicator->activeSelf());
    EXPECT_TRUE(h.errors().empty());
}

TEST_F(ActivationDelayNextTaskTest, UntaggedColliderDoesNothingAndLeavesTheTriggerArmed) {
    ActivationDelayNextTask& gate = triggerTask();
    engine::SceneObject& traffic = h.mover("TrafficCar", "Untagged");
    h.enter(traffic, gate);
    h.seconds(2);
    EXPECT_FALSE(gate.isTriggerUsed);
    EXPECT_FALSE(buttons[0]->object().activeSelf());
    EXPECT_FALSE(indicator->activeSelf());

    h.leave(traffic);
    h.enter(h.mover("Car", "Player"), gate);
    h.seconds(1);
    EXPECT_TRUE(gate.isTriggerUsed);
    EXPECT_TRUE(buttonsShown());
    EXPECT_TRUE(indicator->activeSelf());
}

TEST_F(ActivationDelayNextTaskTest, ButtonStepShowsOrLocksOrLeavesTheButtons) {
    struct Case {
        bool isDisable, isInputDisable;
        bool shown, interactable;  // after the step with the value false
    };
    const Case cases[] = {
        {true, false, false, true},
        {false, true, true, false},
        {true, true, false, true},   // showing wins
        {false, false, true, true},  // neither: nothing changes
    };
    for (const Case& c : cases) {
        behaviourstest::BehavioursWorld w;
        engine::SceneObject& o = w.object("Button");
        auto& button = o.addComponent<engine::Button>();
        auto& t = w.dormant<ActivationDelayNextTask>("Task");
        t.UIBtns = {&button};
        t.IsFunPlayInStart = true;
        t.ItemsActivationInStart = false;
        t.isDelayTimeStart = 0.3f;
        t.IsDisable = c.isDisable;
        t.IsInputDisable = c.isInputDisable;
        t.object().setActive(true);
        w.seconds(0.2);
        EXPECT_TRUE(o.activeSelf());
        EXPECT_TRUE(button.interactable);
        w.frames(1);
        EXPECT_EQ(o.activeSelf(), c.shown) << c.isDisable << c.isInputDisable;
        EXPECT_EQ(button.interactable, c.interactable) << c.isDisable << c.isInputDisable;
    }
}

TEST_F(ActivationDelayNextTaskTest, DeactivationCancelsTheButtonStepButNotTheIndicator) {
    ActivationDelayNextTask& t = task([](ActivationDelayNextTask& set) {
        set.IsFunPlayInStart = true;
        set.ItemsActivationInStart = true;
        set.IsDisable = true;
        set.IndicatorActivationInStart = true;
        set.IndicatorIsOnOrOff = true;
        set.isDelayTimeStart = 0.5f;
    });
    h.seconds(0.2);
    t.object().setActive(false);
    h.seconds(1);
    EXPECT_FALSE(buttons[0]->object().activeSelf());
    EXPECT_TRUE(indicator->activeSelf());  // a timed call goes on while its object is off
}

TEST_F(ActivationDelayNextTaskTest, IndicatorFlagWithoutAnIndicatorIsASceneDataError) {
    task([](ActivationDelayNextTask& set) {
        set.Indicator = {};
        set.IndicatorActivationInStart = true;
    });
    h.frames(1);
    ASSERT_EQ(h.errors().size(), 1u);
    EXPECT_NE(h.errors()[0].find("Indicator"), std::string::npos) << h.errors()[0];
}

}  // namespace
