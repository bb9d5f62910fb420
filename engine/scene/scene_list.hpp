#pragma once
// The scene list: the file (content/scenes/scenes.json) that names every scene of the game, its scene
// file and its build index, the game's audio clips with their lengths in seconds, and the names of its
// sprites (the pictures of UI images, which the front-end draws by name).
//
//   {"scenes": [{"name": "FirstLoading", "file": "first_loading.json", "buildIndex": 0}, ...],
//    "audioClips": {"Music": 95, "CheckPoint": 0.6},
//    "sprites": ["LevelOpen", "LevelLocked"]}
//
// Scene files are named relative to the list's folder and lie inside it (symlinks resolved). Names and
// build indices are unique. The clips and sprites go into the world's asset table for its whole run, so
// every scene can name them.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/services/assets.hpp"

namespace engine {

class World;

struct SceneListEntry {
    std::string name;
    int buildIndex = 0;
    std::filesystem::path file;
};

struct SceneList {
    std::vector<SceneListEntry> scenes;
    std::vector<AudioClip> audioClips;
    std::vector<std::string> sprites;
};

// Reads and checks the list; throws SceneFileError (scene_values.hpp) with every problem line.
SceneList readSceneList(const std::filesystem::path& listFile);

// Adds the list's audio clips and sprites to `assets`.
void addListAssets(AssetTable& assets, const SceneList& list);

// Adds the audio clips and sprites to world.assets() and each scene to world.scenes(). A scene's prepare step reads and
// checks the scene file when the scene is loaded, so an edited file is picked up by the next load, and a file with
// problems leaves the current scene in place (World logs the problem lines).
void registerSceneList(World& world, const SceneList& list);

}  // namespace engine
