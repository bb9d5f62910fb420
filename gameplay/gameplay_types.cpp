#include "gameplay/gameplay_types.hpp"

#include "gameplay/level_data.hpp"

void registerGameplayTypes() {
    registerLevelDataTypes();
}
