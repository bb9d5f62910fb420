/*
 * Draws the 3D scene, then the UI over it, which calls back into the scene renderer for the
 * minimap.
 */
#include "app/frontend/render_frame.hpp"

namespace frontend {

void Renderer::draw(const engine::World& world, RenderSurface& surface, const UiPointer& pointer,
                    const FrameBlend& blend) {
    surface.bind();
    const PixelSize size = surface.size();
    scene_.draw(world, size, blend);
    ui_.draw(world, size, pointer,
             [&](const engine::MinimapCamera& camera, PixelArea area) { scene_.drawMap(world, camera, area, size); });
    // Taken last, because the callback also draws through scene_.
    lastFrame_ = scene_.takeCount();
    lastFrame_ += ui_.takeCount();
}

}  // namespace frontend
