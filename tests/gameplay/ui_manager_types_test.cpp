// The HUD as scene files and bindings see it: registered fields and operations, and operations called
// by name.
#include <gtest/gtest.h>

#include "core/core_types.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/scene/binding.hpp"
#include "gameplay/gameplay_types.hpp"
#include "tests/gameplay/hud_fixture.hpp"

namespace {

using engine::ArgKind;

class HudTypesTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so the types are registered before any lookup
    // by name.
    static void SetUpTestSuite() {
        registerCoreTypes();
        registerGameplayTypes();
    }
    static const engine::TypeInfo& typeOf(const char* name) {
        const engine::TypeInfo* type = engine::TypeRegistry::global().find(name);
        EXPECT_NE(type, nullptr) << name;
        return *type;
    }
};

TEST_F(HudTypesTest, ButtonAndEventOperationsAreBoundByTheirNames) {
    // Scene bindings find operations by these strings, so the spelling must match exactly, odd
    // names such as onRestrat included. Renaming a method without keeping its registered name
    // would break the scenes that use it. The second value is the kind of argument a binding
    // passes.
    const std::vector<std::pair<const char*, std::vector<std::pair<const char*, ArgKind>>>> table{
        {"UIManager",
         {{"OnClickShowPausePanel", ArgKind::None},
          {"OnClickResumeGame", ArgKind::None},
          {"OnClickHomeBtn", ArgKind::None},
          {"onRestrat", ArgKind::None},
          {"OnClickNextBtn", ArgKind::None},
          {"OnClickWatchVideoDoubleReward", ArgKind::None},
          {"HideObj", ArgKind::None},
          {"CarHorn", ArgKind::None},
          {"ActiveJoystickIndicator", ArgKind::Bool},
          {"ActiveSwipIndicator", ArgKind::Bool},
          {"OFFIndicators", ArgKind::None},
          {"StartTimer", ArgKind::None},
          {"OnStopTimer", ArgKind::Int},
          {"Hide_TPS_Control", ArgKind::Float},
          {"MusicVolumeSet", ArgKind::Float},
          {"ShowLevelComplete", ArgKind::None}}}};
    for (const auto& [typeName, operations] : table) {
        const engine::TypeInfo& type = typeOf(typeName);
        for (const auto& [op, arg] : operations) {
            const engine::OperationInfo* info = type.findOperation(op);
            // Fatal, because the next line reads through the pointer.
            ASSERT_NE(info, nullptr) << typeName << "." << op;
            EXPECT_EQ(info->arg, arg) << typeName << "." << op;
        }
    }
    for (const char* field : {"LevelReward", "DelayTyping", "HornIndex", "CarHorns", "timerForAD", "StopMusic"})
        EXPECT_NE(typeOf("UIManager").findField(field), nullptr) << field;
}

TEST_F(HudTypesTest, ABoundPauseButtonAndATimedStartWork) {
    hudtest::HudWorld h;
    h.start();
    // Built by hand the way a scene button would hold it: target component, operation, argument
    // and label. The argument 1 makes OnStopTimer stop the timer.
    const engine::Binding pause{engine::Handle<engine::Component>(h.ui), h.ui->type().findOperation("OnStopTimer"), 1,
                                "pause fuel"};
    // A call by name with a 0.5 s delay, checked on both sides at 0.4 s and 0.6 s.
    h.ui->invoke("StartTimer", 0.5f);
    h.seconds(0.4);
    EXPECT_FALSE(h.ui->TimerStartOneTime);
    h.seconds(0.2);
    EXPECT_TRUE(h.ui->TimerStartOneTime);
    // Still running here, so the stop below can only come from the raised event.
    EXPECT_FALSE(h.timer->StopTimer);
    engine::SceneEvent{{pause}}.raise(h.world);
    EXPECT_TRUE(h.timer->StopTimer);
}

}  // namespace
