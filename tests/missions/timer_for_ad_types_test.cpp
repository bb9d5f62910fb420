// The fuel timer as scene files and bindings see it: registered fields and button operations.
#include <gtest/gtest.h>

#include "engine/runtime/reflection.hpp"
#include "missions/missions_types.hpp"

namespace {

using engine::ArgKind;

// Registers the mission types, looks TimerForAD up by name in the global registry and checks that
// each listed operation exists with the expected argument kind and that each listed field exists.
// Lookup is by exact string, so the spellings here are part of the contract: renaming one in the
// registration alone fails this test.
TEST(FuelTimerTypes, ButtonOperationsAndFieldsAreRegisteredByTheirNames) {
    registerMissionsTypes();
    const engine::TypeInfo* type = engine::TypeRegistry::global().find("TimerForAD");
    // The assertion is fatal because `type` is dereferenced from here on.
    ASSERT_NE(type, nullptr);
    // The second value is the kind of argument a binding has to supply. `OnStopTimer` takes an
    // Int, though the timer tests pass it only 0 and 1, while `OnResumeTimer` takes a Bool.
    const std::vector<std::pair<const char*, ArgKind>> operations{{"OnClickRemainingFuleBtn", ArgKind::None},
                                                                  {"OnClickWatchVideoFuelReward", ArgKind::None},
                                                                  {"OnClickRefillFuel", ArgKind::None},
                                                                  {"OnClickCrossFulePanelBtn", ArgKind::None},
                                                                  {"SkipFulePanel", ArgKind::None},
                                                                  {"OnClickRestartBtn", ArgKind::None},
                                                                  {"RewardbtnShow", ArgKind::Bool},
                                                                  {"LowFule", ArgKind::Bool},
                                                                  {"ActiveAlarmSyste", ArgKind::Bool},
                                                                  {"ResetSliderValue", ArgKind::Float},
                                                                  {"DisplayTime", ArgKind::Float},
                                                                  {"OnResumeTimer", ArgKind::Bool},
                                                                  {"OnStopTimer", ArgKind::Int}};
    for (const auto& [op, arg] : operations) {
        const engine::OperationInfo* info = type->findOperation(op);
        ASSERT_NE(info, nullptr) << op;
        EXPECT_EQ(info->arg, arg) << op;
    }
    // Field checks do not stop at the first failure, so one run names each missing field.
    for (const char* field : {"SetMaxValue", "SettimeValue", "FuleSliderGameplay", "FulePanel", "AdLoadingPanel"})
        EXPECT_NE(type->findField(field), nullptr) << field;
}

}  // namespace
