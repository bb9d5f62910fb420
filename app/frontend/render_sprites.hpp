#pragma once
// The sprites scene files can name, drawn from their names as the sound clips are: "Circle" (a
// disc), "Ring" (a circle's rim), "Rounded" (a square with rounded corners), "Arrow" (a triangle
// pointing up) and the icons of render_icons.hpp ("Coin", "Fuel", "Lock", "Star", "Car", "Play",
// "Gear", "Cart", "Home", "Pause", "Video"), each a white shape on clear, with soft edges, that an
// Image tints with its colour. Any other sprite is drawn as a plain white square.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/frontend/render_text.hpp"

namespace engine {
class AssetTable;
struct Sprite;
}  // namespace engine

namespace frontend {

// The shape's coverage, `size` by `size` values from 0 (clear) to 255 (covered), rows from the top.
std::vector<std::uint8_t> spriteCoverage(std::string_view name, int size);

// Adds the shapes and icons under their names, so scenes can name them in Image.sprite.
void addSpriteShapes(engine::AssetTable& assets);

// Each sprite's GL texture, made on first use and kept; needs the surface's context current.
class SpriteTextures {
public:
    SpriteTextures() = default;
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    const TextTexture& texture(const engine::Sprite& sprite);

private:
    std::map<std::string, TextTexture, std::less<>> textures_;
};

}  // namespace frontend
