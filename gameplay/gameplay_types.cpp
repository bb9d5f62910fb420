#include "gameplay/gameplay_types.hpp"

#include "gameplay/after_midle_timeline.hpp"
#include "gameplay/game_play_handler.hpp"
#include "gameplay/level_data.hpp"
#include "gameplay/on_disable_delay_playable_director.hpp"
#include "gameplay/player_manager.hpp"
#include "gameplay/skip_cut_scene.hpp"
#include "gameplay/ui_manager.hpp"
#include "missions/destination_partical.hpp"
#include "missions/entry_point_check.hpp"
#include "missions/line_renderer_draw.hpp"
#include "missions/on_off_active.hpp"
#include "missions/path_draw_to_testination.hpp"
#include "missions/timer_for_ad.hpp"

void registerGameplayTypes() {
    registerLevelDataTypes();
    registerGamePlayHandlerTypes();
    registerOnDisableDelayPlayableDirectorTypes();
    registerAfterMidleTimelineTypes();
    registerSkipCutSceneTypes();
    registerUIManagerTypes();
    registerTimerForADTypes();
    registerPlayerManagerTypes();
    registerPathDrawToTestinationTypes();
    registerLineRendererDrawTypes();
    registerDestinationParticalTypes();
    registerOnOFFActiveTypes();
    registerEntryPointCheckTypes();
}
