#include "gameplay/gameplay_types.hpp"

#include "gameplay/level_data.hpp"
#include "gameplay/ui_manager.hpp"
#include "missions/timer_for_ad.hpp"

void registerGameplayTypes() {
    registerLevelDataTypes();
    registerUIManagerTypes();
    registerTimerForADTypes();
}
