#include "gameplay/gameplay_types.hpp"

#include "gameplay/after_midle_timeline.hpp"
#include "gameplay/game_play_handler.hpp"
#include "gameplay/level_data.hpp"
#include "gameplay/on_disable_delay_playable_director.hpp"
#include "gameplay/skip_cut_scene.hpp"
#include "gameplay/ui_manager.hpp"
#include "missions/timer_for_ad.hpp"

void registerGameplayTypes() {
    registerLevelDataTypes();
    registerGamePlayHandlerTypes();
    registerOnDisableDelayPlayableDirectorTypes();
    registerAfterMidleTimelineTypes();
    registerSkipCutSceneTypes();
    registerUIManagerTypes();
    registerTimerForADTypes();
}
