/*
 * Resolves layer names to numbers, checks the names and pairs, and writes the result into the
 * collision matrix of the world's Physics. Enabling runs the checks before it touches the matrix,
 * then makes all layers meet and clears the ignored pairs, so nothing of an earlier matrix is
 * left. The matrix is shared by the whole world, so disabling also undoes pairs that other code
 * has set.
 */
#include "engine/physics/collision_layers.hpp"

#include <algorithm>

#include "engine/base/errors.hpp"
#include "engine/physics/physics.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"

namespace engine {
namespace {

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// Starting b at a is enough because setLayersCollide() sets both directions; it also covers each
// layer with itself.
void meetAll(Physics& physics) {
    for (int a = 0; a < kLayerCount; ++a)
        for (int b = a; b < kLayerCount; ++b) physics.setLayersCollide(a, b, true);
}

}  // namespace

int CollisionLayers::layer(std::string_view name) const {
    if (name.empty()) return -1;
    const auto it = std::find(names.begin(), names.end(), name);
    // A name found beyond the last possible layer counts as unknown, so no caller gets a number
    // outside the matrix.
    return it == names.end() || it - names.begin() >= kLayerCount ? -1 : static_cast<int>(it - names.begin());
}

std::vector<FieldProblem> CollisionLayers::problems() const {
    std::vector<FieldProblem> out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i >= static_cast<std::size_t>(kLayerCount)) {
            out.push_back(
                {"names", i, "", "at most " + std::to_string(kLayerCount) + " layer names", quoted(names[i])});
            continue;
        }
        // layer() finds the first use of a name, so a repeat shows as a different number: with
        // "car", "road", "car" only index 2 is reported.
        if (!names[i].empty() && layer(names[i]) != static_cast<int>(i))
            out.push_back({"names", i, "", "a layer name not used before", quoted(names[i])});
    }
    std::string known;
    for (std::size_t i = 0; i < names.size() && i < static_cast<std::size_t>(kLayerCount); ++i)
        if (!names[i].empty()) known += (known.empty() ? "" : ", ") + names[i];
    const std::string expected = "the name of a layer in names (" + (known.empty() ? "none" : known) + ")";
    for (std::size_t i = 0; i < ignore.size(); ++i)
        for (const auto& [key, name] : {std::pair{"a", &ignore[i].a}, std::pair{"b", &ignore[i].b}})
            if (layer(*name) < 0) out.push_back({"ignore", i, key, expected, quoted(*name)});
    return out;
}

void CollisionLayers::onEnabled() {
    const std::vector<FieldProblem> found = problems();
    if (!found.empty())
        throw SceneDataError("the CollisionLayers of " + object().name() + ": " + found.front().field + ": expected " +
                             found.front().expected + ", found " + found.front().found);
    Physics& physics = world().system<Physics>();
    meetAll(physics);
    for (const LayerPair& p : ignore) physics.setLayersCollide(layer(p.a), layer(p.b), false);
}

void CollisionLayers::onDisabled() { meetAll(world().system<Physics>()); }

}  // namespace engine
