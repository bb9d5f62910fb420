#pragma once
// Scene values: JSON values of a scene file (or of a scenario's `set`) checked against a registered
// field type and turned into an assignment. Every check happens before anything is assigned, so a
// value with problems assigns nothing.
//
// How each field kind is written (docs/scenes.md has the full format):
//   int 3 · float 2.5 · bool true · string "text" · vector2 [x, y] · vector3 [x, y, z]
//   colour [r, g, b], [r, g, b, a] (0..1) or "#rrggbb" / "#rrggbbaa"
//   scene object   "objectId" or null
//   component      "objectId" (its first component that fits the field) or
//                  {"object": "objectId", "component": "Type"}, or null
//   asset          "assetName" (looked up by the field's asset kind) or null
//   enum           "ValueName"          record   {"field": value, ...} (fields left out keep defaults)
//   array          [value, ...]         event    [{"target": id, "component": "Type", "op": "Name", "arg": ...}]
//
// Problems are lines `FILE: JSON-PATH: expected ..., found ...`.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/reflection.hpp"

namespace engine {

class AssetTable;

// Scene JSON keeps the keys of each object in file order, so problems and fields come in that order.
using SceneJson = nlohmann::ordered_json;
class SceneObject;

// A place in a scene file: the file as it was named and a JSON path such as
// "$.objects[2].components[0].fields.speed".
// The file's name is shared by every place in it (a load makes one place for each value it reads).
class ScenePlace {
public:
    ScenePlace() = default;
    ScenePlace(std::string file, std::string path = "$")
        : path(std::move(path)), file_(std::make_shared<const std::string>(std::move(file))) {}

    const std::string& file() const;
    ScenePlace key(std::string_view name) const;
    ScenePlace index(std::size_t i) const;

    std::string path = "$";

private:
    ScenePlace(std::shared_ptr<const std::string> file, std::string path)
        : path(std::move(path)), file_(std::move(file)) {}

    std::shared_ptr<const std::string> file_;
};

// The problems found in one file, in the order found; a line reported twice (a template used twice)
// is kept once.
class SceneProblems {
public:
    void add(const ScenePlace& at, std::string_view expected, std::string_view found);
    bool empty() const { return lines_.empty(); }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
    std::set<std::string> seen_;
};

// A scene file that cannot load; what() holds its problem lines, one per line.
class SceneFileError : public std::runtime_error {
public:
    explicit SceneFileError(std::vector<std::string> problems);
    const std::vector<std::string>& problems() const { return problems_; }

private:
    std::vector<std::string> problems_;
};

// How a JSON value reads in a problem line: "\"abc\"", "3.5", "true", "null", "an array of 2 items",
// "an object".
std::string describeJson(const SceneJson& value);

// Reads a JSON file (comments allowed). When it cannot be read (missing, not a regular file, over
// 64 MiB) the problem goes to `namedAt` (the file's own root, or the place in another file that named
// it), a syntax error to the file's root; then nothing is returned. Refused at their JSON path, before
// any value is built: values nested more than 256 deep, a key given twice in one object, a string
// (or key) over 1 MiB or with a NUL character in it. `what` names the file's role: "scene file",
// "template file", ...
std::optional<SceneJson> readJsonFile(const std::filesystem::path& path, const std::string& name,
                                      const ScenePlace& namedAt, std::string_view what, SceneProblems& problems);

// Whether `file` lies inside `folder`, both with symlinks and ".." resolved; the folder itself is not
// inside.
bool isInsideFolder(const std::filesystem::path& file, const std::filesystem::path& folder);

// What references inside values may name while they are checked. Objects are numbered by the
// implementation; `scope` is where the reference was written (template instances see their own ids
// first, see scene_loader.hpp).
class SceneReferences {
public:
    virtual ~SceneReferences() = default;
    virtual std::optional<std::size_t> object(const std::string& id, const std::string& scope) const = 0;
    // One component per component of that object, in order (a sample of its type when the object is
    // not built yet), so that fields and operations can check what a reference would point at.
    virtual std::vector<const Component*> components(std::size_t object) const = 0;
    virtual AssetTable& assets() const = 0;
};

// The objects and components those numbers stand for, once they exist.
class SceneTargets {
public:
    virtual ~SceneTargets() = default;
    virtual SceneObject* object(std::size_t object) const = 0;
    virtual Component* component(std::size_t object, std::size_t index) const = 0;
};

// Writes a checked value into a field's member.
using FieldAssign = std::function<void(const SceneTargets&, void* member)>;

// Checks `value` against `type` and returns its assignment; on problems adds them and returns an
// empty function.
FieldAssign convertValue(const FieldType& type, const SceneJson& value, const ScenePlace& at, const std::string& scope,
                         const SceneReferences& refs, SceneProblems& problems);

// Whether `type` is `named` or has it among its registered bases.
bool isTypeOrBase(const TypeInfo& type, const TypeInfo& named);

}  // namespace engine
