#include "app/game_world.hpp"

#include "core/game_manager.hpp"
#include "engine/animation.hpp"
#include "engine/audio.hpp"
#include "engine/minimap.hpp"
#include "engine/nav_components.hpp"
#include "engine/physics.hpp"
#include "engine/render.hpp"
#include "engine/scene_list.hpp"
#include "engine/touch_controls.hpp"
#include "engine/traffic.hpp"
#include "engine/ui.hpp"
#include "engine/vehicle.hpp"
#include "engine/world.hpp"

namespace app {

std::filesystem::path defaultContentDir() { return CITYDRIVE_CONTENT_DIR; }

void registerAllTypes() {
    engine::registerAnimationTypes();
    engine::registerAudioTypes();
    engine::registerMinimapTypes();
    engine::registerNavigationTypes();
    engine::registerPhysicsTypes();
    engine::registerRenderTypes();
    engine::registerTouchControlTypes();
    engine::registerTrafficTypes();
    engine::registerUiTypes();
    engine::registerVehicleTypes();
    registerGameManagerTypes();
}

std::unique_ptr<engine::World> makeGameWorld(const WorldSettings& settings) {
    registerAllTypes();
    engine::WorldOptions options;
    options.fixedStep = settings.step;
    auto world = std::make_unique<engine::World>(options);
    world->random().reseed(settings.seed);
    if (settings.prefsPath != ":memory:") world->openPreferences(settings.prefsPath);
    if (!settings.scenesDir.empty())
        engine::registerSceneList(*world, engine::readSceneList(settings.scenesDir / "scenes.json"));
    return world;
}

}  // namespace app
