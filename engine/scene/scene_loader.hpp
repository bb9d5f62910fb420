#pragma once
// Scene files: the JSON description of a scene's objects (the format is in docs/scenes.md).
//
// A scene file lists objects (name, id, tag, layer, active flag, transform, components with their
// fields, children) and may define templates, or include template files, whose object subtrees are
// instantiated with overrides. Reading a file checks everything before anything is built: unknown
// keys, component types and fields, values of the wrong kind, missing required keys, dangling and
// duplicate ids, bindings to unknown operations or with the wrong argument kind, parent cycles,
// unknown or self-using templates, objects nested more than 100 deep (by children, templates or parent
// ids), templates used inside each other more than 100 deep, includes outside the scene file's folder
// (symlinks resolved), and what readJsonFile refuses. Every problem of the file (and of the template
// files it includes) is one line `FILE: JSON-PATH: expected ..., found ...`; a file with problems
// builds nothing.
//
// Ids. An object id is unique in its scene and registered with World::setObjectId when the scene is
// built. Inside a template instance the template's ids become "instanceId/innerId" (nested instances
// add one more level); a reference written inside a template names the template's own objects
// first, then those of the enclosing scopes, so "body" in a template used as "ped1" means
// "ped1/body". References reach objects of the same scene file only.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/runtime/scenes.hpp"
#include "engine/scene/scene_values.hpp"

namespace engine {

class AssetTable;

// Reads and checks the scene file and returns the builder a scene load runs (World::loadScene through
// a SceneEntry's prepare). Assets named by the file are looked up in `assets`. Throws SceneFileError
// with every problem line when the file has problems. The builder may only run inside a scene load,
// so that the new objects' events come after the whole scene is built and filled.
SceneBuilder prepareSceneFile(const std::filesystem::path& file, AssetTable& assets);

// The problem lines of a scene file; empty when it would load.
std::vector<std::string> checkSceneFile(const std::filesystem::path& file, AssetTable& assets);

}  // namespace engine
