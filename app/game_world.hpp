#pragma once
// The world as the citydrive program runs it: every registered type, the shared assets, the scene
// list and the preference store, wired in one place for the game, the scenario runner and the scene
// check.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {
class LogSink;
class World;
}  // namespace engine

namespace app {

// The content folder the build was made from (holding scenes/ and scenarios/).
std::filesystem::path defaultContentDir();

// Registers every component, record and enum type of the engine and the game. Safe to call again.
void registerAllTypes();

struct WorldSettings {
    // The folder with scenes.json; empty for a world without scenes (the scene check reads the list
    // itself).
    std::filesystem::path scenesDir;
    std::string prefsPath = ":memory:";
    float step = 1.0f / 60.0f;
    std::uint64_t seed = 1;
    // Attached to the world's log before anything is opened, so problems found while setting up (a
    // preference store file that could not be read and was moved aside) reach it; none when empty.
    std::shared_ptr<engine::LogSink> log;
};

// A world with everything registered, the scene list of settings.scenesDir and its material looks
// (material_looks.hpp) added, the scenes' baked navigation meshes (nav_bake.hpp) made the shipped
// folder of the process-wide navigation cache, and the preference store opened. Throws engine::SceneFileError when the
// scene list or the material looks have problems.
std::unique_ptr<engine::World> makeGameWorld(const WorldSettings& settings);

}  // namespace app
