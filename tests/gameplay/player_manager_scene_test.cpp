// The vehicle rig as a scene file fills it: seat flags, material lists, parts and points.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/core_types.hpp"
#include "engine/engine_types.hpp"
#include "engine/runtime/world.hpp"
#include "engine/scene/scene_loader.hpp"
#include "gameplay/gameplay_types.hpp"
#include "gameplay/player_manager.hpp"

namespace {

// Writes a small JSON scene to a temporary file, loads it through the scene loader and checks that
// the fields of the vehicle rig arrive with the right types. Type registration has to come before
// the load, since the file refers to components by name. References are compared by identity, not
// by name, so a look-alike object would fail.
TEST(PlayerManagerScene, SceneFileFillsSeatsMaterialsAndParts) {
    engine::registerEngineTypes();
    registerCoreTypes();
    registerGameplayTypes();
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "citydrive_rig_scene.json";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the loader reads the file.
    std::ofstream(file) << R"({
      "objects": [
        {"id": "body", "name": "Body", "components": [{"type": "MeshRenderer"}]},
        {"id": "exit", "name": "ExitPoint"},
        {"id": "car", "name": "Car", "active": false, "components": [
          {"type": "PlayerManager", "fields": {
            "AvailableSite": [true, false, true],
            "isSittingCarFadeSystem": true,
            "CarBodyParts": ["body"],
            "StartForExitPos": "exit",
            "DirtyBodyMatrials": ["CarDirt", "CarInteriorDirt", "CarGlassDirt"],
            "Wheel_M": "WheelDirt"
          }}
        ]}
      ]
    })";
    engine::World world;
    // Lets the material names in the file resolve without asset files.
    world.assets().makeOnFirstUse<engine::Material>();
    world.scenes().add({"Rig", 7, [&] { return engine::prepareSceneFile(file, world.assets()); }});
    world.loadScene("Rig");
    world.step();
    // Removed before the first assertion, because a failing ASSERT returns and would leave the
    // file behind.
    std::filesystem::remove(file);

    const engine::SceneObject* car = world.find("Car");
    ASSERT_NE(car, nullptr);
    const PlayerManager* rig = car->getComponent<PlayerManager>();
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(rig->AvailableSite, (std::deque<bool>{true, false, true}));
    EXPECT_TRUE(rig->isSittingCarFadeSystem);
    ASSERT_EQ(rig->CarBodyParts.size(), 1u);
    // The id names an object, but the field holds its renderer, hence the step back through
    // object().
    EXPECT_EQ(&rig->CarBodyParts[0]->object(), world.find("Body"));
    EXPECT_EQ(rig->StartForExitPos.get(), world.find("ExitPoint"));
    ASSERT_EQ(rig->DirtyBodyMatrials.size(), 3u);
    EXPECT_EQ(rig->DirtyBodyMatrials[2], world.assets().material("CarGlassDirt"));
    EXPECT_EQ(rig->Wheel_M, world.assets().material("WheelDirt"));
}

}  // namespace
