#pragma once
// One frame of the game on a surface: the 3D view, then the UI over it. Made and used with the
// surface's context current (it keeps GL objects between frames).
#include "app/frontend/render_scene.hpp"
#include "app/frontend/render_surface.hpp"
#include "app/frontend/render_ui.hpp"

namespace engine {
class World;
}

namespace frontend {

class Renderer {
public:
    explicit Renderer(SceneLook look = {}) : scene_(look) {}

    // Draws the world into the surface (without presenting it): the 3D view where the blend puts
    // things (as they are now without one), the UI as it is now.
    void draw(const engine::World& world, RenderSurface& surface, const UiPointer& pointer = {},
              const FrameBlend& blend = {});

    // What the last draw asked of GL, the 3D view and the UI together.
    const DrawCount& lastFrame() const { return lastFrame_; }

private:
    SceneRenderer scene_;
    UiRenderer ui_;
    DrawCount lastFrame_;
};

}  // namespace frontend
