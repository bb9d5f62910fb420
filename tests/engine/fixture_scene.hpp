#pragma once
// Test worlds from scene files under tests/fixtures/, read and built by the scene loader as the game
// reads its own scenes. Several files can make one scene: they are built together in one scene load,
// in order, each file's references staying inside it.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime/world.hpp"
#include "engine/scene/scene_loader.hpp"

namespace engine::testing {

inline std::filesystem::path fixturesFolder() {
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "fixtures";
}

// Builds `files` (relative to tests/fixtures/) as the scene "Fixture". A file with problems throws
// with every problem line. The frame that applies the load takes no time, so the clock still reads 0
// and the test's first frame is the scene's second.
inline void loadFixtureScene(World& world, const std::vector<std::string>& files) {
    std::vector<SceneBuilder> parts;
    for (const std::string& file : files) parts.push_back(prepareSceneFile(fixturesFolder() / file, world.assets()));
    world.scenes().add({"Fixture", -1, [parts] {
                            return [parts](World& w) {
                                for (const SceneBuilder& build : parts) build(w);
                            };
                        }});
    world.loadScene("Fixture");
    world.step(0);
}

// The object of the loaded scene with that id.
inline SceneObject& objectById(const World& world, const std::string& id) {
    SceneObject* object = world.findById(id);
    if (!object) throw std::runtime_error("the fixture scene has no object \"" + id + "\"");
    return *object;
}

// The first T on the object of the loaded scene with that id.
template <class T>
T& componentById(const World& world, const std::string& id) {
    T* component = objectById(world, id).getComponent<T>();
    if (!component) throw std::runtime_error("the fixture object \"" + id + "\" has no such component");
    return *component;
}

}  // namespace engine::testing
