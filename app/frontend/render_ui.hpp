#pragma once
// The UI over the 3D view: every shown canvas (lower sorting orders first) with its shown controls
// in hierarchy order, each control's rectangle mapped from the canvas's reference resolution onto
// the surface. On a control's object its image is drawn first, then its slider, then its text.
//
// Images are drawn in their colour (a filled image only its fill share, from the left). A slider is
// a dark track with a light bar up to its value. A text is centred in its rectangle, its font size
// grown and shrunk with the rectangle's UI scale. The image of a button is darker while the
// player holds it down, and greyed while the button is not interactable.
#include "app/frontend/render_gl.hpp"
#include "app/frontend/render_surface.hpp"
#include "app/frontend/render_text.hpp"
#include "engine/base/math.hpp"

namespace engine {
class Button;
class SceneObject;
class World;
}  // namespace engine

namespace frontend {

// What the player is doing to the UI now, for the looks that follow it.
struct UiPointer {
    const engine::Button* pressed = nullptr;  // the button held down, if any
};

class UiRenderer {
public:
    UiRenderer();

    // Draws over the bound framebuffer.
    void draw(const engine::World& world, PixelSize size, const UiPointer& pointer);

private:
    struct Frame;
    void drawObject(const engine::SceneObject& object, const Frame& frame);
    void drawQuad(float x, float y, float width, float height, const engine::Color& color,
                  const TextTexture* texture = nullptr);

    GlProgram program_;
    GlMesh quad_;
    TextRenderer text_;
};

}  // namespace frontend
