#pragma once
// The navigation meshes shipped with the content: each scene's mesh is baked ahead of time into
// `<scenes>/navmesh/` (the game's worlds read it from there before their own cache, game_world.hpp),
// so a scene load builds no tiles.
//
//   bakeNavMeshes  loads every scene of the list and writes the mesh each one builds on loading into
//                  the folder, which then holds exactly those files (old ones go)
//   checkNavMeshes loads every scene with the folder as its only source and reports each scene whose
//                  load still had to build tiles (exit code 1)
#include <filesystem>
#include <iosfwd>

namespace app {

// The folder of the baked meshes of a scene folder.
std::filesystem::path bakedNavFolder(const std::filesystem::path& scenesDir);

int bakeNavMeshes(const std::filesystem::path& scenesDir, std::ostream& out);
int checkNavMeshes(const std::filesystem::path& scenesDir, std::ostream& out);

}  // namespace app
