/*
 * Runs the game's own scene loading to fill a folder of mesh files or to test it. Both entry
 * points go through loadEach, which gives each scene a fresh world but shares one cache among
 * them. The cache's counters therefore run on from scene to scene, and each callback compares them
 * with the previous value to see what its own scene added.
 */
#include "app/nav_bake.hpp"

#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <system_error>

#include "app/game_world.hpp"
#include "engine/nav/nav_cache.hpp"
#include "engine/nav/nav_service.hpp"
#include "engine/runtime/scenes.hpp"
#include "engine/runtime/world.hpp"

namespace app {

namespace fs = std::filesystem;

namespace {

// Loads each scene of the list in a world of its own whose navigation goes through `cache`; `after`
// sees the scene's name once its load has been applied. Returns whether every scene loaded.
bool loadEach(const fs::path& scenesDir, const std::shared_ptr<engine::NavMeshCache>& cache, std::ostream& out,
              const std::function<void(const std::string&)>& after) {
    WorldSettings settings;
    settings.scenesDir = scenesDir;
    std::vector<std::string> names;
    const auto list = makeGameWorld(settings);
    for (const engine::SceneEntry& entry : list->scenes().all()) names.push_back(entry.name);
    bool loaded = true;
    for (const std::string& name : names) {
        const auto world = makeGameWorld(settings);
        // The cache must be in place before the load, since the mesh is fetched or built while the
        // scene loads.
        world->system<engine::Navigation>().setCache(cache);
        world->loadScene(name);
        // loadScene only requests the scene; this step applies it, so the active name means
        // something only afterwards.
        world->step();
        if (world->activeSceneName() != name) {
            out << "nav: scene " << name << " did not load\n";
            loaded = false;
            continue;
        }
        after(name);
    }
    return loaded;
}

std::set<fs::path> meshFiles(const fs::path& folder) {
    std::set<fs::path> out;
    std::error_code missing;
    // With an error code passed, a missing folder gives an empty range instead of an exception, so
    // a first bake works.
    for (const auto& entry : fs::directory_iterator(folder, missing))
        if (entry.path().extension() == ".navmesh") out.insert(entry.path().filename());
    return out;
}

}  // namespace

fs::path bakedNavFolder(const fs::path& scenesDir) { return scenesDir / "navmesh"; }

int bakeNavMeshes(const fs::path& scenesDir, std::ostream& out) {
    const fs::path folder = bakedNavFolder(scenesDir);
    // Old files go before anything is baked, or meshes of scenes dropped from the list would stay.
    for (const fs::path& old : meshFiles(folder)) fs::remove(folder / old);
    const auto cache = std::make_shared<engine::NavMeshCache>(folder);
    std::size_t written = 0;
    const bool loaded = loadEach(scenesDir, cache, out, [&](const std::string& name) {
        // A running total: if it goes from 2 to 3, this scene wrote a file; if it stays at 3, the
        // scene gets no line.
        const std::size_t now = cache->stats().filesWritten;
        if (now > written) out << "nav: baked the mesh of " << name << "\n";
        written = now;
    });
    out << "nav: " << meshFiles(folder).size() << " mesh file(s) in " << folder.string() << "\n";
    return loaded ? 0 : 1;
}

int checkNavMeshes(const fs::path& scenesDir, std::ostream& out) {
    const fs::path folder = bakedNavFolder(scenesDir);
    const auto cache = std::make_shared<engine::NavMeshCache>();
    cache->setShippedFolder(folder);
    int problems = 0;
    std::size_t built = 0;
    const bool loaded = loadEach(scenesDir, cache, out, [&](const std::string& name) {
        const engine::NavMeshCache::Stats stats = cache->stats();
        if (stats.tilesBuilt > built) {
            out << "nav: scene " << name << " built " << stats.tilesBuilt - built
                << " tile(s) on loading: its mesh is not in " << folder.string() << " (run citydrive bake-nav)\n";
            ++problems;
        }
        built = stats.tilesBuilt;
    });
    out << "nav: " << problems << " problem(s)\n";
    // A scene that failed to load is not counted in `problems`, so `loaded` is tested as well.
    return loaded && problems == 0 ? 0 : 1;
}

}  // namespace app
