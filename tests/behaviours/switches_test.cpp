// The small switches: DisableMe, EnableMeSimple, HideGameObject (real time), ObjectOnOff, ONOff,
// OnEnableDelay (cancelled by deactivation), OFFAnimation and ActivePlayerReffCar.
#include <gtest/gtest.h>

#include "behaviours/active_player_reff_car.hpp"
#include "behaviours/disable_me.hpp"
#include "behaviours/enable_me_simple.hpp"
#include "behaviours/hide_game_object.hpp"
#include "behaviours/object_on_off.hpp"
#include "behaviours/off_animation.hpp"
#include "behaviours/on_enable_delay.hpp"
#include "behaviours/on_off.hpp"
#include "engine/kits/ui_animation/ui_animator.hpp"
#include "gameplay/game_play_handler.hpp"
#include "tests/behaviours/behaviours_world.hpp"

namespace {

using behaviourstest::BehavioursWorld;

// SpecificObject chooses what goes off: the timer's own object when false, ObjectOff when true.
// Each row gets its own world, so a switch-off in one row cannot affect the next.
TEST(DisableMe, SwitchesOffItselfOrItsObjectAfterTheDelayOrNothing) {
    struct Case {
        bool specific, withTarget;
        bool selfOff, targetOff;
    };
    // The first row takes the timer's own object off even though a target is assigned. The last
    // asks for a target but has none, so nothing goes off and no error is logged.
    for (const Case c :
         {Case{false, true, true, false}, Case{true, true, false, true}, Case{true, false, false, false}}) {
        BehavioursWorld h;
        engine::SceneObject& target = h.object("Target");
        // The component sits on an inactive object until setActive(true), so its fields must be
        // filled in before that call starts the delay.
        auto& d = h.dormant<DisableMe>("Timer");
        d.DelayTime = 0.5f;
        d.SpecificObject = c.specific;
        if (c.withTarget) d.ObjectOff = target.ref();
        d.object().setActive(true);
        // At 0.4 s the 0.5 s delay is still running, so both objects must be on. The single frame
        // that follows has to complete it.
        h.seconds(0.4);
        EXPECT_TRUE(d.object().activeSelf());
        EXPECT_TRUE(target.activeSelf());
        h.frames(1);
        EXPECT_EQ(!d.object().activeSelf(), c.selfOff) << c.specific << c.withTarget;
        EXPECT_EQ(!target.activeSelf(), c.targetOff) << c.specific << c.withTarget;
        EXPECT_TRUE(h.errors().empty());
    }
}

// Activation takes effect inside setActive itself, so no frame is stepped before the checks.
TEST(EnableMeSimple, SwitchesItsObjectOnAndNeverOff) {
    BehavioursWorld h;
    engine::SceneObject& shown = h.object("Shown", false);
    auto& e = h.dormant<EnableMeSimple>("Enabler");
    e.EnableObject = shown.ref();
    e.object().setActive(true);
    EXPECT_TRUE(shown.activeSelf());
    // Switching the enabler off must not undo what it did, unlike ObjectOnOff, which reverses
    // itself.
    e.object().setActive(false);
    EXPECT_TRUE(shown.activeSelf());
}

TEST(HideGameObject, HidesAfterRealSecondsWhileTheGameIsPaused) {
    // True hides TargetItem and leaves the hint on. False hides the hint itself and leaves the
    // target on, even though TargetItem is assigned.
    for (const bool hideTarget : {true, false}) {
        BehavioursWorld h;
        engine::SceneObject& target = h.object("Target");
        auto& hide = h.dormant<HideGameObject>("Hint");
        hide.DelayTime = 1;
        hide.HideTargetItem = hideTarget;
        hide.TargetItem = target.ref();
        // The time scale goes to 0 before activation, so no game time passes at all. A delay
        // counted in game time would never end here.
        h.world.setTimeScale(0);
        hide.object().setActive(true);
        h.seconds(0.9);
        EXPECT_TRUE(hide.object().activeSelf());
        EXPECT_TRUE(target.activeSelf());
        h.frames(1);
        EXPECT_EQ(target.activeSelf(), !hideTarget);
        EXPECT_EQ(hide.object().activeSelf(), hideTarget);
        // Game time is still exactly 0 after the hide, which shows that the delay ran on the real
        // clock.
        EXPECT_EQ(h.world.time().time, 0);
    }
}

TEST(ObjectOnOff, EnabledThenDisabledLeavesEveryObjectOppositeToItsEnabledState) {
    BehavioursWorld h;
    engine::SceneObject& on = h.object("On", false);
    engine::SceneObject& off = h.object("Off");
    auto& s = h.dormant<ObjectOnOff>("Switch");
    // The empty entry comes first in one list and last in the other. It must be skipped without
    // keeping the real entry from being switched.
    s.OnActiveObjs = {{}, on.ref()};
    s.OnDeactivateObjs = {off.ref(), {}};
    s.object().setActive(true);
    EXPECT_TRUE(on.activeSelf());
    EXPECT_FALSE(off.activeSelf());
    s.object().setActive(false);
    EXPECT_FALSE(on.activeSelf());
    EXPECT_TRUE(off.activeSelf());
}

// TurnOn reacts to enabling and TurnOff to disabling. Neither step reverses the other, so both
// objects can end up in a state that neither started in.
TEST(ONOff, EnablingAndDisablingEachTouchOnlyTheirOwnObject) {
    BehavioursWorld h;
    engine::SceneObject& turnOn = h.object("TurnOn", false);
    engine::SceneObject& turnOff = h.object("TurnOff", false);
    auto& s = h.dormant<ONOff>("Switch");
    s.TurnOn = turnOn.ref();
    s.TurnOff = turnOff.ref();
    s.object().setActive(true);
    EXPECT_TRUE(turnOn.activeSelf());
    EXPECT_FALSE(turnOff.activeSelf());  // enabling leaves TurnOff alone
    // TurnOff began inactive, so it is switched on by hand. Otherwise the check after disabling
    // would pass even if disabling did nothing.
    turnOff.setActive(true);
    // This disables the component while its object stays active, so the reaction has to come from
    // the component's own state and not just from hiding the object.
    s.setEnabled(false);
    EXPECT_FALSE(turnOff.activeSelf());
    EXPECT_TRUE(turnOn.activeSelf());  // disabling leaves TurnOn alone
}

// Activates the delayed switch at the end of the constructor, so each test body begins with the
// full 1 s delay ahead of it and the target off.
class OnEnableDelayTest : public ::testing::Test {
protected:
    OnEnableDelayTest() {
        target = &h.object("Target", false);
        delayed = &h.dormant<OnEnableDelay>("Delayed");
        delayed->delayTime = 1;
        delayed->OnCheck = true;
        // The empty second entry goes through both paths: setting the targets after the delay and
        // switching them off on deactivation.
        delayed->TargetObj = {target->ref(), {}};
        delayed->object().setActive(true);
    }
    BehavioursWorld h;
    // Both pointers refer to things created through h and own nothing. They are set in the
    // constructor body, once h exists.
    engine::SceneObject* target = nullptr;
    OnEnableDelay* delayed = nullptr;
};

TEST_F(OnEnableDelayTest, SetsTheTargetsAfterTheDelay) {
    h.seconds(0.9);
    EXPECT_FALSE(target->activeSelf());
    h.frames(1);
    EXPECT_TRUE(target->activeSelf());
}

// Two effects are checked: the targets go off at once, and the step that was due at 1 s never
// switches them on again.
TEST_F(OnEnableDelayTest, DeactivationBeforeTheDelaySwitchesTheTargetsOffAndCancelsTheStep) {
    h.seconds(0.5);
    target->setActive(true);  // switched on by something else meanwhile
    delayed->object().setActive(false);
    EXPECT_FALSE(target->activeSelf());
    // Runs to 2.5 s after activation, well past the 1 s mark, so a step that was still pending
    // would have shown itself.
    h.seconds(2);
    EXPECT_FALSE(target->activeSelf());
}

TEST(OFFAnimation, EnablesAndOrDisablesEveryAnimatorAfterTheDelay) {
    struct Case {
        bool activate, deactivate, startEnabled, endEnabled;
    };
    // With both flags set the animators end disabled, so disabling has the last word. That row
    // also starts disabled, so an enable left standing would show up as a failure.
    for (const Case c :
         {Case{true, false, false, true}, Case{false, true, true, false}, Case{true, true, false, false}}) {
        BehavioursWorld h;
        std::vector<engine::UIAnimator*> animators;
        for (const char* name : {"PanelA", "PanelB"}) {
            auto& a = h.object(name).addComponent<engine::UIAnimator>();
            a.setEnabled(c.startEnabled);
            animators.push_back(&a);
        }
        auto& off = h.dormant<OFFAnimation>("Panels");
        off.ActivePlz = c.activate;
        off.DeactivePlz = c.deactivate;
        off.delay = 0.5f;
        off.PanelAnimation = {animators[0], animators[1]};
        off.object().setActive(true);
        h.seconds(0.4);
        // Nothing may change before the 0.5 s delay is over. The loop below then checks both
        // panels, so handling just the first entry would fail.
        EXPECT_EQ(animators[1]->enabled(), c.startEnabled);
        h.frames(1);
        for (engine::UIAnimator* a : animators) EXPECT_EQ(a->enabled(), c.endEnabled) << c.activate << c.deactivate;
        EXPECT_TRUE(h.errors().empty());
    }
}

// An empty animator entry is reported, not skipped: exactly one error, whose text names the
// component type.
TEST(OFFAnimation, AnEmptyEntryIsASceneDataError) {
    BehavioursWorld h;
    auto& off = h.dormant<OFFAnimation>("Panels");
    off.ActivePlz = true;
    off.PanelAnimation = {{}};
    off.object().setActive(true);
    h.frames(2);
    // A fatal assertion, because the next line indexes the first error and needs it to exist.
    ASSERT_EQ(h.errors().size(), 1u);
    EXPECT_NE(h.errors()[0].find("OFFAnimation"), std::string::npos) << h.errors()[0];
}

TEST(ActivePlayerReffCar, ActivatesTheSlotOfTheCurrentCarOnly) {
    struct Case {
        int carIndex;
        std::vector<bool> shown;  // slots 0, 1 (slot 2 is empty)
    };
    // Index 1 shows the second car. Index 2 hits the empty slot, 3 is one past the end and -1 is
    // below the start; those three show no car and log no error.
    for (const Case& c :
         {Case{1, {false, true}}, Case{2, {false, false}}, Case{3, {false, false}}, Case{-1, {false, false}}}) {
        BehavioursWorld h;
        auto& level = h.dormant<GamePlayHandler>("Level");  // a controller that starts no level
        // The current index is found through this static, so it must be set before the cars object
        // is activated below.
        GamePlayHandler::instance = &level;
        level.CurrentCarIndex = c.carIndex;
        engine::SceneObject& car0 = h.object("Car0", false);
        engine::SceneObject& car1 = h.object("Car1", false);
        auto& cars = h.dormant<ActivePlayerReffCar>("Cars");
        cars.PlayerReffCars = {car0.ref(), car1.ref(), {}};
        cars.object().setActive(true);
        EXPECT_EQ(car0.activeSelf(), c.shown[0]) << c.carIndex;
        EXPECT_EQ(car1.activeSelf(), c.shown[1]) << c.carIndex;
        EXPECT_TRUE(h.errors().empty());
        // The static outlives this pass of the loop while the level belongs to the pass's world,
        // so it is cleared before that world goes away.
        GamePlayHandler::instance = {};
    }
}

}  // namespace
