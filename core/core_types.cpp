/*
 * Single entry point that runs both registration functions, game manager first.
 */
#include "core/core_types.hpp"

#include "core/game_manager.hpp"
#include "core/level_data.hpp"

void registerCoreTypes() {
    registerGameManagerTypes();
    registerLevelDataTypes();
}
