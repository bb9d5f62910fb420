#pragma once
// The UI over the 3D view: every shown canvas (lower sorting orders first) with its shown controls
// in hierarchy order, each control's rectangle mapped from the canvas's reference resolution onto
// the surface. On a control's object its image is drawn first, then its slider, then its text.
//
// Images are drawn in their colour, times their sprite's shape when they have one
// (render_sprites.hpp); a filled image only its fill share, from the left. A slider is a dark track
// with a light bar up to its value. A text is centred in its rectangle, its font size grown and
// shrunk with the rectangle's UI scale. The image of a button is darker while the player holds it
// down, and greyed while the button is not interactable.
//
// A minimap shows, inside its rectangle, the map view its camera sees (drawn by the 3D renderer
// through MapView), its route as a line in the route's colour, the followed player (its own item)
// at the centre and the highlighted items as squares of their colour and size, the current target's
// with a white rim.
#include <functional>
#include <utility>

#include "app/frontend/render_gl.hpp"
#include "app/frontend/render_sprites.hpp"
#include "app/frontend/render_surface.hpp"
#include "app/frontend/render_text.hpp"
#include "engine/base/math.hpp"

namespace engine {
class Button;
class MinimapCamera;
class MinimapRenderer;
class SceneObject;
class World;
}  // namespace engine

namespace frontend {

// What the player is doing to the UI now, for the looks that follow it.
struct UiPointer {
    const engine::Button* pressed = nullptr;  // the button held down, if any
};

// Draws what a map camera sees into a rectangle of the bound framebuffer.
using MapView = std::function<void(const engine::MinimapCamera& camera, PixelArea area)>;

class UiRenderer {
public:
    UiRenderer();

    // Draws over the bound framebuffer; minimaps show `mapView` (none: their frame only).
    void draw(const engine::World& world, PixelSize size, const UiPointer& pointer, const MapView& mapView = {});
    // Draw calls and triangles since the last take, which starts the count again.
    DrawCount takeCount() { return std::exchange(count_, {}); }

private:
    struct Frame;
    void drawObject(const engine::SceneObject& object, const Frame& frame);
    void drawMinimap(const engine::MinimapRenderer& map, float x, float y, float width, float height,
                     const Frame& frame);
    void drawSegment(engine::Vec2 a, engine::Vec2 b, float width, const engine::Color& color);
    void useProgram(PixelSize size);
    // A quad in the colour, times the texture when given, of which the left `textureWidth` share
    // (a filled image's fill) is shown.
    void drawQuad(float x, float y, float width, float height, const engine::Color& color,
                  const TextTexture* texture = nullptr, float textureWidth = 1);

    GlProgram program_;
    GlMesh quad_;
    TextRenderer text_;
    SpriteTextures sprites_;
    DrawCount count_;
};

}  // namespace frontend
