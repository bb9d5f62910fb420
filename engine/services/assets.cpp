/*
 * Keeps material properties and shared assets in maps that are searched by string_view without
 * building a string. Reading a property does not add it, while AssetTable::find may make and store
 * an asset, so later finds of that name share it.
 */
#include "engine/services/assets.hpp"

namespace engine {
namespace {

template <class Map, class V>
V valueOr(const Map& map, std::string_view key, V fallback) {
    const auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}

template <class Map, class V>
void store(Map& map, std::string_view key, V value) {
    // A string key is built only for a new property; a known one is overwritten in place.
    if (const auto it = map.find(key); it != map.end())
        it->second = value;
    else
        map.emplace(std::string(key), value);
}

}  // namespace

float Material::getFloat(std::string_view property) const { return valueOr(floats_, property, 0.0f); }
void Material::setFloat(std::string_view property, float value) { store(floats_, property, value); }
Color Material::getColor(std::string_view property) const { return valueOr(colors_, property, Color{}); }
void Material::setColor(std::string_view property, Color value) { store(colors_, property, value); }
Vec2 Material::getTextureOffset(std::string_view property) const { return valueOr(offsets_, property, Vec2{}); }
void Material::setTextureOffset(std::string_view property, Vec2 offset) { store(offsets_, property, offset); }

bool Material::hasProperty(std::string_view property) const {
    return hasFloat(property) || hasColor(property) || hasTextureOffset(property);
}

// Material is the one kind registered here; another kind needs its own makeOnFirstUse call.
AssetTable::AssetTable() { makeOnFirstUse<Material>(); }

std::shared_ptr<void> AssetTable::find(std::string_view kind, std::string_view name) {
    if (const auto kindIt = assets_.find(kind); kindIt != assets_.end())
        if (const auto it = kindIt->second.find(name); it != kindIt->second.end()) return it->second;
    const auto maker = makers_.find(kind);
    // Without a maker the table is left unchanged, so an asset added later is still found.
    if (maker == makers_.end()) return nullptr;
    std::shared_ptr<void> made = maker->second(name);
    assets_[std::string(kind)][std::string(name)] = made;
    return made;
}

// Never makes an asset: a material reads as absent until find or add has stored it.
bool AssetTable::contains(std::string_view kind, std::string_view name) const {
    const auto kindIt = assets_.find(kind);
    return kindIt != assets_.end() && kindIt->second.contains(name);
}

}  // namespace engine
