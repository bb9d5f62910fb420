/*
 * Reads the JSON scene list into a SceneList and enters the result in a world. readSceneList
 * gathers the problems of scenes, clips and sprites in one SceneProblems and throws them together
 * at the end; an unreadable document or a missing scenes array ends it sooner. registerSceneList
 * then adds the assets and gives the world, for each scene, a function that calls prepareSceneFile
 * when it is run.
 */
#include "engine/scene/scene_list.hpp"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/runtime/world.hpp"
#include "engine/scene/scene_loader.hpp"
#include "engine/scene/scene_values.hpp"

namespace engine {
namespace {

using json = SceneJson;

// Far below the largest int, so the get<int> in readEntry loses nothing.
constexpr long long kMaxBuildIndex = 1'000'000;
// 24 * 60 * 60 = 86400 seconds; a clip of exactly that length is still accepted.
constexpr double kMaxClipSeconds = 24 * 60 * 60;

// One entry of the list, or nothing after adding its problems.
std::optional<SceneListEntry> readEntry(const json& s, const ScenePlace& at, const std::filesystem::path& folder,
                                        SceneProblems& problems) {
    if (!s.is_object()) {
        problems.add(at, "a scene {\"name\", \"file\", \"buildIndex\"}", describeJson(s));
        return std::nullopt;
    }
    // Unknown and missing keys are all reported before giving up. Past the return below the three
    // keys are known to exist, which s["name"] needs: operator[] on a const json must not be given
    // a missing key.
    bool ok = true;
    for (const auto& [key, v] : s.items())
        if (key != "name" && key != "file" && key != "buildIndex") {
            problems.add(at.key(key), "one of the keys name, file, buildIndex", json(key).dump());
            ok = false;
        }
    for (const char* key : {"name", "file", "buildIndex"})
        if (!s.contains(key)) {
            problems.add(at, std::string("the key \"") + key + "\"", "a scene without it");
            ok = false;
        }
    if (!ok) return std::nullopt;

    SceneListEntry entry;
    const json& name = s["name"];
    if (name.is_string() && !name.get<std::string>().empty()) {
        entry.name = name.get<std::string>();
    } else {
        problems.add(at.key("name"), "a scene name", describeJson(name));
        ok = false;
    }
    const json& file = s["file"];
    if (file.is_string() && !file.get<std::string>().empty()) {
        entry.file = folder / file.get<std::string>();
        // Tested on the joined path, since a name such as "../x.json" is a non-empty string and
        // yet leads out of the folder.
        if (!isInsideFolder(entry.file, folder)) {
            problems.add(at.key("file"), "a scene file inside the scene list's folder", describeJson(file));
            ok = false;
        }
    } else {
        problems.add(at.key("file"), "a scene file name", describeJson(file));
        ok = false;
    }
    const json& index = s["buildIndex"];
    // Compared as long long, because a value such as 5000000000 would not fit the int taken below.
    // A number written as 1.0 is refused too, as it is not an integer in JSON terms.
    if (index.is_number_integer() && index.get<long long>() >= 0 && index.get<long long>() <= kMaxBuildIndex) {
        entry.buildIndex = index.get<int>();
    } else {
        problems.add(at.key("buildIndex"), "a build index (an int from 0)", describeJson(index));
        ok = false;
    }
    if (!ok) return std::nullopt;
    return entry;
}

// The "audioClips" object: clip names and their lengths in seconds.
std::vector<AudioClip> readAudioClips(const json& clips, const ScenePlace& at, SceneProblems& problems) {
    std::vector<AudioClip> out;
    if (!clips.is_object()) {
        problems.add(at, "an object of clip names and lengths in seconds", describeJson(clips));
        return out;
    }
    // A bad clip is reported and left out while the rest are still read. The parsed object holds
    // each key once, so repeated names need no test here, unlike in readSprites.
    for (const auto& [name, length] : clips.items()) {
        if (name.empty())
            problems.add(at.key(name), "a clip name", "an empty name");
        else if (!length.is_number() || !(length.get<double>() > 0) || length.get<double>() > kMaxClipSeconds)
            problems.add(at.key(name), "a clip length in seconds (above 0, at most a day)", describeJson(length));
        else
            out.push_back({name, length.get<float>()});
    }
    return out;
}

// The "sprites" array: sprite names, each given once.
std::vector<std::string> readSprites(const json& sprites, const ScenePlace& at, SceneProblems& problems) {
    std::vector<std::string> out;
    if (!sprites.is_array()) {
        problems.add(at, "an array of sprite names", describeJson(sprites));
        return out;
    }
    // Each name is compared with those accepted so far: of two equal names the first stays and the
    // second is reported.
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const json& name = sprites[i];
        if (!name.is_string() || name.get<std::string>().empty())
            problems.add(at.index(i), "a sprite name", describeJson(name));
        else if (std::find(out.begin(), out.end(), name.get<std::string>()) != out.end())
            problems.add(at.index(i), "a sprite name not given before", describeJson(name));
        else
            out.push_back(name.get<std::string>());
    }
    return out;
}

}  // namespace

SceneList readSceneList(const std::filesystem::path& listFile) {
    SceneProblems problems;
    const ScenePlace root{listFile.string()};
    const auto doc = readJsonFile(listFile, root.file(), root, "scene list", problems);
    if (!doc) throw SceneFileError(problems.lines());
    // The order of the tests matters: contains and the index are reached only on an object. has
    // merely chooses between describing a wrong value and saying that the key is absent.
    if (!doc->is_object() || !doc->contains("scenes") || !(*doc)["scenes"].is_array()) {
        const bool has = doc->is_object() && doc->contains("scenes");
        problems.add(root.key("scenes"), "an array of scenes",
                     has ? describeJson((*doc)["scenes"]) : "a scene list without it");
        throw SceneFileError(problems.lines());
    }
    SceneList list;
    // audioClips and sprites may be left out; their lists then stay empty.
    for (const auto& [key, v] : doc->items())
        if (key == "audioClips")
            list.audioClips = readAudioClips(v, root.key(key), problems);
        else if (key == "sprites")
            list.sprites = readSprites(v, root.key(key), problems);
        else if (key != "scenes")
            problems.add(root.key(key), "one of the keys scenes, audioClips, sprites", json(key).dump());

    std::vector<SceneListEntry>& entries = list.scenes;
    std::map<std::string, std::string> names;  // where each name and build index was first given
    std::map<int, std::string> indices;
    const json& scenes = (*doc)["scenes"];
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const ScenePlace at = root.key("scenes").index(i);
        auto entry = readEntry(scenes[i], at, listFile.parent_path(), problems);
        if (!entry) continue;
        // The name is claimed before the index is tried. A scene refused for its index therefore
        // still holds its name, while one refused for its name claims no index.
        if (auto [it, fresh] = names.emplace(entry->name, at.path); !fresh)
            problems.add(at.key("name"), "a scene name not used before",
                         json(entry->name).dump() + ", already at " + it->second);
        else if (auto [jt, freshIndex] = indices.emplace(entry->buildIndex, at.path); !freshIndex)
            problems.add(at.key("buildIndex"), "a build index not used before",
                         std::to_string(entry->buildIndex) + ", already at " + jt->second);
        else
            entries.push_back(std::move(*entry));
    }
    // One problem anywhere discards the whole list, so a caller does not get a partial one.
    if (!problems.empty()) throw SceneFileError(problems.lines());
    return list;
}

// Each asset is a new shared copy, so the table does not depend on list staying alive.
void addListAssets(AssetTable& assets, const SceneList& list) {
    for (const AudioClip& clip : list.audioClips) assets.add(std::make_shared<AudioClip>(clip));
    for (const std::string& name : list.sprites) assets.add(std::make_shared<Sprite>(Sprite{name}));
}

// The stored functions hold world by reference, so they must not be run after it is gone; each
// holds its file path by value, so list may be destroyed after this call.
void registerSceneList(World& world, const SceneList& list) {
    addListAssets(world.assets(), list);
    for (const SceneListEntry& s : list.scenes)
        world.scenes().add(
            {s.name, s.buildIndex, [&world, file = s.file] { return prepareSceneFile(file, world.assets()); }});
}

}  // namespace engine
