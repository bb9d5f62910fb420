#include "app/frontend/render_material.hpp"

#include "engine/services/assets.hpp"

namespace frontend {

namespace {

constexpr engine::Color kDirt{0.23f, 0.18f, 0.12f, 1};
constexpr engine::Color kRust{0.42f, 0.20f, 0.08f, 1};
// At full strength a layer covers this much of the colour under it, so the paint still shows.
constexpr float kDirtCover = 0.75f;
constexpr float kRustCover = 0.6f;

engine::Color cover(engine::Color under, engine::Color layer, float amount) {
    engine::Color out = engine::lerp(under, layer, engine::clamp01(amount));
    out.a = under.a;
    return out;
}

}  // namespace

engine::Color surfaceColor(const engine::Material* material) {
    if (!material) return {};
    engine::Color c = material->getColor("_Color");
    c = cover(c, kRust, material->getFloat("_RustIntensity") * kRustCover);
    return cover(c, kDirt, material->getFloat("_DirtIntensity") * kDirtCover);
}

}  // namespace frontend
