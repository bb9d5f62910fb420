/*
 * Turns sprite names into antialiased white textures. Registering adds sprites that carry just a
 * name; the pixels are made when a sprite's texture is first asked for, by measuring each pixel
 * centre's signed distance to the shape's edge and turning that into alpha. The result is kept
 * under the name, so sprites of the same name share one texture. Making and deleting textures
 * needs the GL context to be current.
 */
#include "app/frontend/render_sprites.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "app/frontend/render_icons.hpp"
#include "engine/services/assets.hpp"

namespace frontend {

namespace {

constexpr int kTextureSize = 128;
constexpr const char* kShapes[] = {"Circle", "Ring", "Rounded", "Arrow"};

// How much of a pixel lies inside, from its distance to the edge (negative inside), in pixels.
float inside(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// The signed distance in pixels from the shape's edge at pixel centre (x, y) of a size-wide square.
float edgeDistance(std::string_view name, float x, float y, float size) {
    const float half = size / 2, cx = x - half, cy = y - half;
    // Icons are measured from -1 to 1 with y up, hence the flipped sign, and scaled back to
    // pixels; an icon wins over a shape of the same name.
    if (const auto icon = iconDistance(name, cx / half, -cy / half)) return *icon * half;
    const float radius = std::hypot(cx, cy);
    if (name == "Circle") return radius - (half - 1);
    // At size 128 the band's middle lies at radius 51.2 and reaches about 9.1 to either side.
    if (name == "Ring") return std::abs(radius - (half - size / 10)) - size / 14;
    if (name == "Rounded") {
        const float corner = size / 5, box = half - 1 - corner;
        const float dx = std::max(std::abs(cx) - box, 0.0f), dy = std::max(std::abs(cy) - box, 0.0f);
        return std::hypot(dx, dy) - corner;
    }
    if (name == "Arrow") {
        // Tip at the top centre, base along the bottom; y grows downwards.
        const float top = 1, bottom = size - 1, halfBase = half - 1;
        const float along = (y - top) / (bottom - top);  // 0 at the tip, 1 at the base
        // The sideways overshoot is scaled to the perpendicular distance from the slanted side: at
        // size 128, 10 pixels sideways count as about 8.9.
        const float sideDistance =
            (std::abs(cx) - along * halfBase) * (bottom - top) / std::hypot(bottom - top, halfBase);
        return std::max({sideDistance, top - y, y - bottom});
    }
    // Far enough inside for full coverage everywhere, so an unknown name gives an opaque square.
    return -size;  // a plain square
}

}  // namespace

std::vector<std::uint8_t> spriteCoverage(std::string_view name, int size) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size) * size);
    const auto s = static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            out[static_cast<std::size_t>(y) * size + x] = static_cast<std::uint8_t>(std::lround(
                255 * inside(edgeDistance(name, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, s))));
    // Rows run from the top down; a pixel centred exactly on the edge gets 128.
    return out;
}

void addSpriteShapes(engine::AssetTable& assets) {
    std::vector<std::string_view> names(std::begin(kShapes), std::end(kShapes));
    for (const std::string_view icon : iconNames()) names.push_back(icon);
    for (const std::string_view name : names) {
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->name = name;
        assets.add(sprite);
    }
}

SpriteTextures::~SpriteTextures() {
    for (auto& [name, texture] : textures_) glDeleteTextures(1, &texture.texture);
}

const TextTexture& SpriteTextures::texture(const engine::Sprite& sprite) {
    if (const auto found = textures_.find(sprite.name); found != textures_.end()) return found->second;
    const std::vector<std::uint8_t> coverage = spriteCoverage(sprite.name, kTextureSize);
    std::vector<std::uint8_t> rgba;
    rgba.reserve(coverage.size() * 4);
    // White in clear pixels too, so linear filtering brings no dark fringe to the edges.
    for (const std::uint8_t a : coverage) rgba.insert(rgba.end(), {255, 255, 255, a});
    TextTexture& made = textures_[sprite.name];
    made.width = made.height = kTextureSize;
    glGenTextures(1, &made.texture);
    glBindTexture(GL_TEXTURE_2D, made.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTextureSize, kTextureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // There are no mipmaps, and GL's default minifying filter would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return made;
}

}  // namespace frontend
