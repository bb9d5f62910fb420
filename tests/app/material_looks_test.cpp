// The material looks beside the scene list: a game world starts with the colours and numbers the
// file gives, and leaves a material it does not name as it was.
#include "app/material_looks.hpp"

#include <gtest/gtest.h>

#include "app/game_world.hpp"
#include "engine/runtime/world.hpp"
#include "engine/scene/scene_values.hpp"
#include "engine/services/assets.hpp"
#include "tests/engine/temp_dir.hpp"

namespace {

using engine::testing::TempDir;
using engine::testing::writeFile;

// Writes a small content folder for each test, with an empty scene list and a looks file, and
// reads the materials back. One test goes through a whole game world, the other calls the loading
// and checking functions directly on a bare asset table. GoogleTest builds a new fixture object
// per test, so the second test can overwrite the looks file without touching the first.
class MaterialLooks : public ::testing::Test {
protected:
    MaterialLooks() {
        // The world is built from this folder, so it gets a scene list even though no scene is
        // needed here.
        writeFile(dir.path() / "scenes.json", R"({"scenes": []})");
        // The file covers a leading comment, both ways to write a colour (hex text and a list of
        // numbers) and a plain number beside a colour.
        writeFile(dir.path() / app::kMaterialLooksFile, R"(// the town's colours
{"materials": {
  "Asphalt": {"_Color": "#334455"},
  "Glass": {"_Color": [0.5, 0.7, 0.9, 0.75]},
  "CarPaint": {"_Color": "#ff0000", "_DirtIntensity": 0.25}
}})");
    }

    std::unique_ptr<engine::World> world() const {
        app::WorldSettings settings;
        settings.scenesDir = dir.path();
        return app::makeGameWorld(settings);
    }

    TempDir dir;
};

TEST_F(MaterialLooks, AWorldStartsWithThePropertiesTheFileGives) {
    const auto w = world();
    struct Case {
        const char* material;
        engine::Color color;
    };
    // Hex pairs are divided by 255, so 0x33 is 51 / 255 = 0.2. A colour written with six digits
    // gets alpha 1, while Glass brings its own 0.75.
    for (const Case& c : {Case{"Asphalt", {0x33 / 255.0f, 0x44 / 255.0f, 0x55 / 255.0f, 1}},
                          Case{"Glass", {0.5f, 0.7f, 0.9f, 0.75f}}, Case{"CarPaint", {1, 0, 0, 1}}}) {
        const engine::Color got = w->assets().material(c.material)->getColor("_Color");
        EXPECT_NEAR(got.r, c.color.r, 1e-5) << c.material;
        EXPECT_NEAR(got.g, c.color.g, 1e-5) << c.material;
        EXPECT_NEAR(got.b, c.color.b, 1e-5) << c.material;
        EXPECT_NEAR(got.a, c.color.a, 1e-5) << c.material;
    }
    EXPECT_FLOAT_EQ(w->assets().material("CarPaint")->getFloat("_DirtIntensity"), 0.25f);
    // Asking for a material the file does not name still gives one, only without the colour.
    EXPECT_FALSE(w->assets().material("Tyres")->hasColor("_Color"));
}

TEST_F(MaterialLooks, AFileWithAProblemSetsNothing) {
    writeFile(dir.path() / app::kMaterialLooksFile,
              R"({"materials": {"Asphalt": {"_Color": "#334455"}, "Glass": {"_Color": "blue"}}})");
    engine::AssetTable assets;
    EXPECT_THROW(app::addMaterialLooks(dir.path() / app::kMaterialLooksFile, assets), engine::SceneFileError);
    // Asphalt is valid and stands before the bad Glass entry, so a loader that applied values
    // while reading would have left its colour behind.
    EXPECT_FALSE(assets.material("Asphalt")->hasColor("_Color"));
    // The same file reported through the check gives a list of problems where loading throws.
    const auto problems = app::checkMaterialLooks(dir.path() / app::kMaterialLooksFile, assets);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("materials.json: $.materials.Glass._Color: expected a colour"), std::string::npos)
        << problems[0];
}

}  // namespace
