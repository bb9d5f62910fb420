#pragma once
// Screenshots: one frame of the world drawn offscreen and written as a PNG file.
#include <filesystem>

#include "app/frontend/render_pixels.hpp"
#include "app/frontend/render_surface.hpp"

namespace engine {
class World;
}

namespace frontend {

// Writes the pixels as a PNG file; throws std::runtime_error when it cannot.
void savePng(const Pixels& pixels, const std::filesystem::path& file);

// The world as it is now, drawn at that size on an offscreen surface.
Pixels renderOffscreen(const engine::World& world, PixelSize size);

}  // namespace frontend
