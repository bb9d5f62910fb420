/*
 * Assembles a ready-to-run engine world from a WorldSettings. Types are registered before the
 * world is created; then come the random seed, the shared shapes and the log sink. Preferences and
 * scene data are read last, so the sink is already attached when they are. The caller owns the
 * world returned.
 */
#include "app/game_world.hpp"

#include "ad_networks/ad_networks_types.hpp"
#include "ads/ads_types.hpp"
#include "app/frontend/render_shapes.hpp"
#include "app/frontend/render_sprites.hpp"
#include "app/material_looks.hpp"
#include "app/nav_bake.hpp"
#include "app/nav_bake.hpp"
#include "behaviours/behaviours_types.hpp"
#include "core/core_types.hpp"
#include "engine/engine_types.hpp"
#include "engine/nav/nav_cache.hpp"
#include "engine/nav/nav_cache.hpp"
#include "engine/runtime/world.hpp"
#include "engine/scene/scene_list.hpp"
#include "gameplay/gameplay_types.hpp"
#include "menu/menu_types.hpp"
#include "missions/missions_types.hpp"

namespace app {

std::filesystem::path defaultContentDir() { return CITYDRIVE_CONTENT_DIR; }

void registerAllTypes() {
    engine::registerEngineTypes();
    registerCoreTypes();
    registerGameplayTypes();
    registerAdsTypes();
    registerMenuTypes();
    registerBehavioursTypes();
    registerMissionsTypes();
    registerAdNetworksTypes();
}

std::unique_ptr<engine::World> makeGameWorld(const WorldSettings& settings) {
    registerAllTypes();
    engine::WorldOptions options;
    options.fixedStep = settings.step;
    options.rethrowInternalErrors = false;  // the player's game logs an engine fault and plays on
    auto world = std::make_unique<engine::World>(options);
    world->random().reseed(settings.seed);
    frontend::addShapeMeshes(world->assets());
    frontend::addSpriteShapes(world->assets());
    if (settings.log) world->log().addSink(settings.log);
    if (settings.prefsPath != ":memory:") world->openPreferences(settings.prefsPath);
    // An empty scenesDir skips all of these steps: the world gets no scene list or material looks,
    // and the navigation cache, shared by the whole process, keeps whatever folder an earlier call
    // gave it.
    if (!settings.scenesDir.empty()) {
        engine::registerSceneList(*world, engine::readSceneList(settings.scenesDir / "scenes.json"));
        addMaterialLooks(settings.scenesDir / kMaterialLooksFile, world->assets());
        // The scenes' baked navigation meshes come before any built in an earlier run.
        engine::NavMeshCache::global()->setShippedFolder(bakedNavFolder(settings.scenesDir));
    }
    return world;
}

}  // namespace app
