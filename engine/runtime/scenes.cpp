/*
 * Keeps scene entries in one list searched front to back, by name or by build index.
 */
#include "engine/runtime/scenes.hpp"

#include <algorithm>

namespace engine {

// An entry with a known name is replaced in place; a new one may reallocate the list, invalidating
// pointers that find returned.
void SceneRegistry::add(SceneEntry entry) {
    auto same = [&](const SceneEntry& e) { return e.name == entry.name; };
    if (auto it = std::find_if(entries_.begin(), entries_.end(), same); it != entries_.end())
        *it = std::move(entry);
    else
        entries_.push_back(std::move(entry));
}

const SceneEntry* SceneRegistry::find(std::string_view name) const {
    for (const SceneEntry& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

const SceneEntry* SceneRegistry::find(int buildIndex) const {
    for (const SceneEntry& e : entries_)
        if (e.buildIndex == buildIndex) return &e;
    return nullptr;
}

}  // namespace engine
