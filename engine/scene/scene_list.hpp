#pragma once
// The scene list: the file (content/scenes/scenes.json) that names every scene of the game, its scene
// file and its build index.
//
//   {"scenes": [{"name": "FirstLoading", "file": "first_loading.json", "buildIndex": 0}, ...]}
//
// Scene files are named relative to the list's folder and lie inside it (symlinks resolved). Names and
// build indices are unique.
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class World;

struct SceneListEntry {
    std::string name;
    int buildIndex = 0;
    std::filesystem::path file;
};

// Reads and checks the list; throws SceneFileError (scene_values.hpp) with every problem line.
std::vector<SceneListEntry> readSceneList(const std::filesystem::path& listFile);

// Adds each scene to world.scenes(). Its prepare step reads and checks the scene file when the scene
// is loaded, so an edited file is picked up by the next load, and a file with problems leaves the
// current scene in place (World logs the problem lines).
void registerSceneList(World& world, const std::vector<SceneListEntry>& scenes);

}  // namespace engine
