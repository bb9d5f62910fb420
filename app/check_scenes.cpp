/*
 * Reads a scene list, then runs the look check and the check of each listed scene file against one
 * asset table, writing problem lines to `out` as they are found. A list that cannot be read ends
 * the run at once, since there are no entries to go on with. Later problems are only counted, so
 * one run shows them together.
 */
#include "app/check_scenes.hpp"

#include <algorithm>
#include <ostream>

#include "app/material_looks.hpp"
#include "engine/scene/scene_list.hpp"
#include "engine/scene/scene_loader.hpp"
#include "engine/scene/scene_values.hpp"

namespace app {

int checkScenes(const std::filesystem::path& dir, engine::AssetTable& assets, std::ostream& out) {
    const std::filesystem::path list = dir / "scenes.json";
    if (!std::filesystem::is_regular_file(list)) {
        out << list.string() << ": no scene list here\n";
        return 2;
    }
    engine::SceneList sceneList;
    try {
        sceneList = engine::readSceneList(list);
    } catch (const engine::SceneFileError& e) {
        for (const std::string& line : e.problems()) out << line << "\n";
        out << "check-scenes: the scene list has " << e.problems().size() << " problem(s)\n";
        return 1;
    }
    // The checks below are given this same table, so the list's assets go in first.
    engine::addListAssets(assets, sceneList);
    std::size_t problems = 0;
    for (const std::string& line : checkMaterialLooks(dir / kMaterialLooksFile, assets)) {
        out << line << "\n";
        ++problems;
    }
    const auto first = [](const engine::SceneListEntry& s) { return s.buildIndex == 0; };
    // Also true for an empty list, which therefore counts one problem here, worded as "no scenes".
    if (std::none_of(sceneList.scenes.begin(), sceneList.scenes.end(), first)) {
        out << list.string() << ": $.scenes: expected a scene with build index 0 (the one the game starts with), found "
            << (sceneList.scenes.empty() ? "no scenes" : "none") << "\n";
        ++problems;
    }
    for (const engine::SceneListEntry& s : sceneList.scenes) {
        const auto lines = engine::checkSceneFile(s.file, assets);
        for (const std::string& line : lines) out << line << "\n";
        // Each line counts as one problem: one look line and two scenes with 2 and 0 lines give 3,
        // and exit code 1.
        problems += lines.size();
    }
    out << "check-scenes: " << sceneList.scenes.size() << " scene(s), " << problems << " problem(s)\n";
    return problems == 0 ? 0 : 1;
}

}  // namespace app
