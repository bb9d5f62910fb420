#pragma once
// The looks of the game's materials: `materials.json` beside the scene list names materials and the
// properties they start with, before any scene uses them.
//
//   {"materials": {"Asphalt": {"_Color": "#3b3d42"},
//                  "Tyres": {"_Color": [0.1, 0.1, 0.1], "_DirtIntensity": 0}}}
//
// A property whose value is a colour (written as scene files write colours) sets a colour; a number
// sets a float. A content folder without the file leaves every material white.
#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class AssetTable;
}

namespace app {

// The file's name beside scenes.json.
inline constexpr const char* kMaterialLooksFile = "materials.json";

// The problems of the file, each `FILE: JSON-PATH: expected ..., found ...`; none when it is fine or
// absent. Sets nothing.
std::vector<std::string> checkMaterialLooks(const std::filesystem::path& file, engine::AssetTable& assets);

// Sets every property the file gives on the table's materials. Throws engine::SceneFileError with
// the file's problems (and then sets nothing).
void addMaterialLooks(const std::filesystem::path& file, engine::AssetTable& assets);

}  // namespace app
