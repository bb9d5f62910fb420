#pragma once
// Every component type the gameplay fixture scenes name, registered once for the test binary (a
// second registration would renew the records that loaded bindings point to).
#include "core/core_types.hpp"
#include "engine/engine_types.hpp"
#include "gameplay/gameplay_types.hpp"
#include "tests/gameplay/hud_stand_ins.hpp"

namespace gameplaytest {

inline void registerGameplayTestTypes() {
    static const bool registered = [] {
        engine::registerEngineTypes();
        registerCoreTypes();
        registerGameplayTypes();
        hudtest::registerStandInTypes();
        return true;
    }();
    (void)registered;
}

}  // namespace gameplaytest
