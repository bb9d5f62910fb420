/*
 * Draws one frame of a world on an offscreen surface and reads its pixels back, and writes such
 * pixels to a PNG file through SDL_image.
 */
#include "app/frontend/screenshot.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <memory>
#include <stdexcept>

#include "app/frontend/platform_offscreen.hpp"
#include "app/frontend/render_frame.hpp"

namespace frontend {

// The cast is there because SDL takes a non-const pointer. The pitch is in bytes, four to a pixel,
// so 640 pixels make rows of 2560.
void savePng(const Pixels& pixels, const std::filesystem::path& file) {
    // The surface only borrows the pixels.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Rgba*>(pixels.data.data()), pixels.width, pixels.height, 32,
                                           pixels.width * 4, SDL_PIXELFORMAT_RGBA32),
        &SDL_FreeSurface);
    if (!surface) throw std::runtime_error(std::string("screenshot: ") + SDL_GetError());
    if (IMG_SavePNG(surface.get(), file.c_str()) != 0)
        throw std::runtime_error("screenshot: " + file.string() + " could not be written: " + IMG_GetError());
}

Pixels renderOffscreen(const engine::World& world, PixelSize size) {
    // Declared before the renderer so that it is destroyed after it.
    OffscreenSurface surface(size);
    Renderer renderer;
    renderer.draw(world, surface);
    return surface.readPixels();
}

}  // namespace frontend
