#pragma once
// How a material looks: its "_Color" (the paint colour on a car's body), darkened and browned by
// the dirt the car gathers ("_DirtIntensity") and the rust on its parts ("_RustIntensity"), each
// counted from 0 (clean) to 1 (fully dirty or rusty).
#include "engine/base/math.hpp"

namespace engine {
class Material;
}

namespace frontend {

// The colour to shade with; white for no material.
engine::Color surfaceColor(const engine::Material* material);

}  // namespace frontend
