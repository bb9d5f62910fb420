/*
 * Reads a JSON file of material properties in two phases, so that a bad file changes no material.
 * readLooks checks the file and turns each good property into a closure, collecting problems on
 * the way; what happens to the closures is left to its caller. checkMaterialLooks drops them and
 * returns the problems, while addMaterialLooks runs them once it knows there are no problems. Both
 * treat a missing file as nothing to do.
 */
#include "app/material_looks.hpp"

#include <functional>
#include <nlohmann/json.hpp>

#include "engine/runtime/reflection.hpp"
#include "engine/scene/scene_values.hpp"
#include "engine/services/assets.hpp"

namespace app {

namespace {

using engine::SceneJson;

// Material properties refer to no scene objects.
class NoReferences : public engine::SceneReferences, public engine::SceneTargets {
public:
    explicit NoReferences(engine::AssetTable& assets) : assets_(assets) {}
    std::optional<std::size_t> object(const std::string&, const std::string&) const override { return std::nullopt; }
    std::vector<const engine::Component*> components(std::size_t) const override { return {}; }
    engine::AssetTable& assets() const override { return assets_; }
    engine::SceneObject* object(std::size_t) const override { return nullptr; }
    engine::Component* component(std::size_t, std::size_t) const override { return nullptr; }

private:
    engine::AssetTable& assets_;
};

// Reads the file; each property becomes a step that sets it. Problems go to `problems`.
std::vector<std::function<void()>> readLooks(const std::filesystem::path& file, engine::AssetTable& assets,
                                             engine::SceneProblems& problems) {
    std::vector<std::function<void()>> steps;
    const engine::ScenePlace root{file.string()};
    const auto doc = engine::readJsonFile(file, root.file(), root, "material file", problems);
    if (!doc) return steps;
    // Exactly one top-level key is allowed, so a misspelt or extra key is reported rather than
    // ignored.
    if (!doc->is_object() || doc->size() != 1 || !doc->contains("materials") || !(*doc)["materials"].is_object()) {
        problems.add(root, "an object with one key, materials, of material names", engine::describeJson(*doc));
        return steps;
    }
    const NoReferences refs(assets);
    static const engine::FieldType colorType = engine::detail::fieldTypeOf<engine::Color>();
    static const engine::FieldType floatType = engine::detail::fieldTypeOf<float>();
    const engine::ScenePlace materials = root.key("materials");
    for (const auto& [name, properties] : (*doc)["materials"].items()) {
        const engine::ScenePlace at = materials.key(name);
        if (!properties.is_object()) {
            problems.add(at, "an object of material properties", engine::describeJson(properties));
            continue;
        }
        for (const auto& [property, value] : properties.items()) {
            // The JSON type alone picks the conversion: 0 is read as a float, while "#3b3d42",
            // [0.1, 0.1, 0.1] and anything else that is not a number are tried as a colour.
            const bool number = value.is_number();
            const engine::FieldAssign assign =
                engine::convertValue(number ? floatType : colorType, value, at.key(property), "", refs, problems);
            if (!assign) continue;
            // The step outlives this function, so it copies refs, assign and the names; `assets`
            // is held by reference and must still exist when the step runs. The material is looked
            // up in here because a lookup creates it, which a mere check must not do.
            steps.push_back([&assets, refs, assign, name, property, number] {
                const auto material = assets.material(name);
                if (number) {
                    float v = 0;
                    // assign writes through an untyped pointer, so the variable must have the type
                    // the value was converted for: a float here, a Color below.
                    assign(refs, &v);
                    material->setFloat(property, v);
                } else {
                    engine::Color c;
                    assign(refs, &c);
                    material->setColor(property, c);
                }
            });
        }
    }
    return steps;
}

}  // namespace

std::vector<std::string> checkMaterialLooks(const std::filesystem::path& file, engine::AssetTable& assets) {
    if (!std::filesystem::exists(file)) return {};
    engine::SceneProblems problems;
    readLooks(file, assets, problems);
    return problems.lines();
}

void addMaterialLooks(const std::filesystem::path& file, engine::AssetTable& assets) {
    if (!std::filesystem::exists(file)) return;
    engine::SceneProblems problems;
    const auto steps = readLooks(file, assets, problems);
    if (!problems.empty()) throw engine::SceneFileError(problems.lines());
    for (const auto& step : steps) step();
}

}  // namespace app
