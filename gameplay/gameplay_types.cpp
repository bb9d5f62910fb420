/*
 * Hands registration to one function per gameplay module, in a fixed sequence, and does nothing
 * else itself. The register functions for types such as PlayerManager and LineRendererDraw tie
 * string names to member pointers, so a type whose call is dropped here loses those names.
 */
#include "gameplay/gameplay_types.hpp"

#include "gameplay/after_midle_timeline.hpp"
#include "gameplay/destination_partical.hpp"
#include "gameplay/entry_point_check.hpp"
#include "gameplay/game_play_handler.hpp"
#include "gameplay/line_renderer_draw.hpp"
#include "gameplay/on_disable_delay_playable_director.hpp"
#include "gameplay/on_off_active.hpp"
#include "gameplay/path_draw_to_testination.hpp"
#include "gameplay/player_manager.hpp"
#include "gameplay/skip_cut_scene.hpp"
#include "gameplay/ui_manager.hpp"

void registerGameplayTypes() {
    registerGamePlayHandlerTypes();
    registerOnDisableDelayPlayableDirectorTypes();
    registerAfterMidleTimelineTypes();
    registerSkipCutSceneTypes();
    registerUIManagerTypes();
    registerPlayerManagerTypes();
    registerPathDrawToTestinationTypes();
    registerLineRendererDrawTypes();
    registerDestinationParticalTypes();
    registerOnOFFActiveTypes();
    registerEntryPointCheckTypes();
}
