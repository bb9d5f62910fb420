#pragma once
// The scene list: every scene has a name and a build index. A scene's `prepare` step checks its data
// and returns the builder that creates its objects; when prepare throws, the load is abandoned and
// the current scene stays.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

using SceneBuilder = std::function<void(World&)>;

struct SceneEntry {
    std::string name;
    int buildIndex = 0;
    std::function<SceneBuilder()> prepare;
};

class SceneRegistry {
public:
    void add(SceneEntry entry);
    const SceneEntry* find(std::string_view name) const;
    const SceneEntry* find(int buildIndex) const;
    const std::vector<SceneEntry>& all() const { return entries_; }

private:
    std::vector<SceneEntry> entries_;
};

// An asynchronous scene load in flight. Progress reads 0.9 while activation is held back, 1 when done.
struct SceneLoadOperation {
    std::string scene;
    bool allowActivation = true;
    bool done = false;
    float progress = 0;
};

}  // namespace engine
