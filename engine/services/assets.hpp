#pragma once
// Assets: data shared by reference between components (clips, sprites, materials, animator
// controllers). A component field holding std::shared_ptr<Asset> points at the one shared asset, so
// changing a material changes every renderer that uses it.
//
// Each asset type names its kind (`kAssetKind`, the name scene files and messages use) and carries a
// `name`. The World owns one AssetTable for its whole run: assets outlive scene loads, so a car paint
// chosen in the garage is still on the car's material in the level.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/math.hpp"

namespace engine {

// A sound. The front-end synthesises or loads the samples by name; the model only needs the length.
struct AudioClip {
    static constexpr const char* kAssetKind = "audio clip";
    std::string name;
    float length = 0;  // seconds
};

// A picture for UI images; the front-end draws it by name.
struct Sprite {
    static constexpr const char* kAssetKind = "sprite";
    std::string name;
};

// The state set an animator starts in. States are plain names ("Idle", "Walk"); the animator records
// what the game asks of it (see animation.hpp).
struct AnimatorController {
    static constexpr const char* kAssetKind = "animator controller";
    std::string name;
    std::string defaultState;
};

// A surface description: named float, colour and texture-offset properties ("_Color",
// "_RustIntensity", "_MainTex" offset). Reading a property that was never set gives the default
// (0, white, zero offset); hasProperty tells whether it was set, under any of the three kinds.
class Material {
public:
    static constexpr const char* kAssetKind = "material";
    std::string name;

    float getFloat(std::string_view property) const;
    void setFloat(std::string_view property, float value);
    Color getColor(std::string_view property) const;
    void setColor(std::string_view property, Color value);
    Vec2 getTextureOffset(std::string_view property) const;
    void setTextureOffset(std::string_view property, Vec2 offset);
    bool hasProperty(std::string_view property) const;
    // Whether the property was set as that kind (a reader that shows it, like a scenario, needs to know).
    bool hasFloat(std::string_view property) const { return floats_.contains(property); }
    bool hasColor(std::string_view property) const { return colors_.contains(property); }
    bool hasTextureOffset(std::string_view property) const { return offsets_.contains(property); }

private:
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, Vec2, std::less<>> offsets_;
};

// Every asset of the world by kind and name. Scene files name assets; the loader resolves the names
// here. Materials are made on first use by name (every use of a name gets the same material); other
// kinds must be added first (audio clips from the scene list, see scene_list.hpp), and a missing one is
// found as nullptr.
class AssetTable {
public:
    AssetTable();

    // Adds an asset under its kind and name, replacing one that was there.
    template <class A>
    void add(std::shared_ptr<A> asset) {
        const std::string name = asset->name;
        assets_[A::kAssetKind][name] = std::move(asset);
    }

    // The asset of that kind and name, made now if its kind is made on first use; else nullptr.
    std::shared_ptr<void> find(std::string_view kind, std::string_view name);
    template <class A>
    std::shared_ptr<A> find(std::string_view name) {
        return std::static_pointer_cast<A>(find(A::kAssetKind, name));
    }
    std::shared_ptr<Material> material(std::string_view name) { return find<Material>(name); }

    bool contains(std::string_view kind, std::string_view name) const;

    // From now on, finding a missing asset of kind A makes an empty one with that name.
    template <class A>
    void makeOnFirstUse() {
        makers_[A::kAssetKind] = [](std::string_view name) {
            auto asset = std::make_shared<A>();
            asset->name = std::string(name);
            return std::shared_ptr<void>(std::move(asset));
        };
    }

private:
    using Maker = std::function<std::shared_ptr<void>(std::string_view)>;
    std::map<std::string, std::map<std::string, std::shared_ptr<void>, std::less<>>, std::less<>> assets_;
    std::map<std::string, Maker, std::less<>> makers_;
};

}  // namespace engine
