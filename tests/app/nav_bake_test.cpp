// Baked navigation meshes: the check names a scene whose load would build its mesh, the bake writes
// the mesh beside the scenes, and the check then passes.
#include "app/nav_bake.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/app/test_world.hpp"
#include "tests/engine/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

TEST(NavBake, TheCheckNamesAnUnbakedSceneAndPassesOnceTheBakeWroteItsMesh) {
    const engine::testing::TempDir content;
    const fs::path scenes = content.path() / "scenes";
    fs::copy(apptest::fixtures() / "level_flow" / "scenes", scenes, fs::copy_options::recursive);

    std::ostringstream before;
    EXPECT_EQ(app::checkNavMeshes(scenes, before), 1);
    EXPECT_NE(before.str().find("scene Gameplay built"), std::string::npos) << before.str();
    EXPECT_NE(before.str().find("run citydrive bake-nav"), std::string::npos) << before.str();

    std::ostringstream baked;
    EXPECT_EQ(app::bakeNavMeshes(scenes, baked), 0) << baked.str();
    EXPECT_NE(baked.str().find("baked the mesh of Gameplay"), std::string::npos) << baked.str();
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(app::bakedNavFolder(scenes)))
        files += entry.path().extension() == ".navmesh" ? 1 : 0;
    EXPECT_EQ(files, 1u);

    std::ostringstream after;
    EXPECT_EQ(app::checkNavMeshes(scenes, after), 0) << after.str();
    EXPECT_EQ(after.str(), "nav: 0 problem(s)\n");
}

}  // namespace
