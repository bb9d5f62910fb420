#pragma once
// `citydrive check-scenes [DIR]`: reads DIR/scenes.json and checks every scene file it names and
// the material looks beside it (material_looks.hpp), printing each problem line and then a summary
// line.
#include <filesystem>
#include <iosfwd>

namespace engine {
class AssetTable;
}

namespace app {

// 0 when every scene would load, 1 when the list (no build index 0 included), a scene file or the
// material looks have problems, 2 when DIR has no scene list.
int checkScenes(const std::filesystem::path& dir, engine::AssetTable& assets, std::ostream& out);

}  // namespace app
