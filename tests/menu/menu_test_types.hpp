#pragma once
// Every component type the menu fixture scenes name, registered once for the test binary (a second
// registration would renew the records that loaded bindings point to).
#include "ads/ads_types.hpp"
#include "core/core_types.hpp"
#include "engine/engine_types.hpp"
#include "engine/runtime/reflection.hpp"
#include "gameplay/gameplay_types.hpp"
#include "menu/car_turner.hpp"
#include "menu/menu_types.hpp"
#include "tests/gameplay/hud_stand_ins.hpp"

namespace menutest {

// The swipe control as the garage sees it.
class TestSwipe : public CarTurner {};

inline void registerMenuTestTypes() {
    static const bool registered = [] {
        engine::registerEngineTypes();
        registerCoreTypes();
        registerGameplayTypes();
        registerAdsTypes();
        registerMenuTypes();
        hudtest::registerStandInTypes();
        engine::registerComponent<TestSwipe>("TestSwipe");
        return true;
    }();
    (void)registered;
}

}  // namespace menutest
