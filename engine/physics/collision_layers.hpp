#pragma once
// The collision matrix of a scene: the names of its physics layers and the pairs of layers whose
// colliders pass through each other. While a CollisionLayers is enabled on an active object, the
// world's matrix (Physics::setLayersCollide) is every layer meeting every other one except the pairs
// of `ignore`; when it goes, every layer meets every other one again. One per world: the one enabled
// last decides.
//
// `names[i]` names layer i (an object's `layer` in the scene file stays its number); an empty name
// leaves a layer unnamed. A scene file whose names are more than 32, repeat a name, or whose pairs
// name a layer not in `names`, does not load: each problem names its JSON path.
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/component.hpp"
#include "engine/runtime/reflection.hpp"

namespace engine {

// Two layers, by name, whose colliders do not meet.
struct LayerPair {
    std::string a, b;
};

class CollisionLayers : public Component {
public:
    std::vector<std::string> names;  // names[i]: layer i
    std::vector<LayerPair> ignore;

    // The number of the layer called `name`, or -1.
    int layer(std::string_view name) const;
    // What is wrong with the names and pairs (see above).
    std::vector<FieldProblem> problems() const;

    void onEnabled() override;
    void onDisabled() override;
};

}  // namespace engine
