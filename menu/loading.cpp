/*
 * Restarts the bar from 0 on enabling, shows the panel and leaves the stepping to the shared
 * FillBar routine.
 */
#include "menu/loading.hpp"

#include "engine/runtime/scene_object.hpp"

void Loading::onEnabled() {
    loadingtimeStart = 0;
    Loadingscreen->setActive(true);
    startRoutine(FillBar(0.056f));
}

void registerLoadingTypes() {
    auto type = engine::registerComponent<Loading>("Loading");
    type.field("Loadingscreen", &Loading::Loadingscreen);
    addLoadingBarFields(type);
}
