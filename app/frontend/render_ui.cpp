/*
 * Walks the object trees of the canvases and turns their shown controls into plain or textured
 * quads. draw() sets the GL state and gives each canvas a Frame with its scale to pixels, then
 * drawObject() recurses from the canvas's object. Depth testing is off, so whatever is drawn later
 * covers what came before, and the order of calls is the layering. The shapes share one program
 * and one mesh that is refilled for each, so useProgram() has to run again after other code has
 * drawn in between.
 */
#include "app/frontend/render_ui.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "app/frontend/render_world.hpp"
#include "engine/kits/minimap/minimap.hpp"
#include "engine/media/ui.hpp"

namespace frontend {

using engine::Color;

namespace {

const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
uniform mat4 projection;
out vec2 textureUv;
void main() {
    textureUv = uv;
    gl_Position = projection * vec4(position, 0.0, 1.0);
}
)";

// With `textured` at 0 the sample is left out of the result, so plain quads need not care which
// texture is still bound.
const char* const kFragmentShader = R"(#version 330 core
in vec2 textureUv;
uniform vec4 color;
uniform int textured;
uniform sampler2D picture;
out vec4 fragment;
void main() {
    fragment = textured == 1 ? color * texture(picture, textureUv) : color;
}
)";

// Two floats of position, then two of texture coordinates, matching locations 0 and 1 of the
// vertex shader.
constexpr int kLayout[] = {2, 2, 0};
constexpr float kPressedShade = 0.7f;
constexpr Color kDisabledGrey{0.5f, 0.5f, 0.5f, 1};
constexpr float kDisabledGreyShare = 0.6f;
constexpr float kDisabledAlpha = 0.6f;
constexpr Color kSliderTrack{0.1f, 0.1f, 0.12f, 0.7f};
constexpr Color kSliderBar{0.95f, 0.95f, 0.95f, 0.9f};
constexpr float kRouteWidth = 8;  // canvas units
constexpr float kTargetRim = 4;

// Alpha stays as it is, so a pressed button darkens without turning more transparent.
Color shaded(Color c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }

// Moves the colour 0.6 of the way to mid grey, so white becomes 0.7 in each channel. The blended
// alpha is then replaced by the colour's own times 0.6, which keeps a translucent image
// translucent.
Color greyed(Color c) {
    Color out = engine::lerp(c, kDisabledGrey, kDisabledGreyShare);
    out.a = c.a * kDisabledAlpha;
    return out;
}

}  // namespace

// One canvas's mapping onto the surface.
struct UiRenderer::Frame {
    // Pixels per canvas unit, separate for each axis, so a canvas is stretched to fill the
    // surface: a 1920 by 1080 reference on 960 by 1080 pixels gives 0.5 and 1.
    float scaleX = 1;
    float scaleY = 1;
    const UiPointer* pointer = nullptr;
    const MapView* mapView = nullptr;
    PixelSize size;
};

UiRenderer::UiRenderer() : program_(kVertexShader, kFragmentShader) {}

// Sets the whole state that drawQuad() and drawSegment() rely on, so it can be called again at any
// point to restore it.
void UiRenderer::useProgram(PixelSize size) {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    program_.set("projection", pixelProjection(static_cast<float>(size.width), static_cast<float>(size.height)));
    // Sampler unit 0 goes with the GL_TEXTURE0 below: drawQuad() binds its texture on whichever
    // unit is active.
    program_.set("picture", 0);
    glActiveTexture(GL_TEXTURE0);
}

void UiRenderer::draw(const engine::World& world, PixelSize size, const UiPointer& pointer, const MapView& mapView) {
    const std::vector<engine::Canvas*> canvases = canvasesInDrawOrder(world);
    useProgram(size);
    for (const engine::Canvas* canvas : canvases) {
        const engine::Vec2 reference = canvas->referenceResolution;
        // A reference size of zero would divide by zero in the scales, so such a canvas is skipped
        // with its contents.
        if (reference.x <= 0 || reference.y <= 0) continue;
        const Frame frame{static_cast<float>(size.width) / reference.x, static_cast<float>(size.height) / reference.y,
                          &pointer, &mapView, size};
        drawObject(canvas->object(), frame);
    }
    // Comes after the last canvas, since texts not yet asked for would be freed and have to be set
    // again.
    text_.endFrame();
}

void UiRenderer::drawMinimap(const engine::MinimapRenderer& map, float x, float y, float width, float height,
                             const Frame& frame) {
    const engine::MinimapCamera* camera = map.camera.get();
    if (!camera) return;
    // An empty MapView skips the picture; the route and markers are still drawn. The view draws
    // with GL state of its own, hence the useProgram() after it.
    if (*frame.mapView) {
        const PixelArea area{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
                             static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height))};
        (*frame.mapView)(*camera, area);
        useProgram(frame.size);
    }
    // Takes a point from the map's view to canvas units and on to surface pixels, or gives nothing
    // when the map has no place for it.
    const auto onSurface = [&](engine::Vec2 view) -> std::optional<engine::Vec2> {
        const std::optional<engine::Vec2> canvas = map.viewToCanvas(view);
        if (!canvas) return std::nullopt;
        return engine::Vec2{canvas->x * frame.scaleX, canvas->y * frame.scaleY};
    };
    // The route, clipped to the map's rectangle.
    glEnable(GL_SCISSOR_TEST);
    // The scissor counts pixels from the bottom-left corner, as x and y do. It must be off again
    // after the route, or the rest of the UI would be cut to this map.
    glScissor(static_cast<int>(x), static_cast<int>(y), static_cast<int>(std::ceil(width)),
              static_cast<int>(std::ceil(height)));
    if (const engine::MinimapRoute* route = map.route.get()) {
        const std::vector<engine::Vec2> corners = map.routeInView();
        // Writing i + 1 < size keeps an empty route from wrapping the unsigned count. A segment
        // with an end that does not map is left out whole.
        for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
            const auto a = onSurface(corners[i]), b = onSurface(corners[i + 1]);
            if (a && b) drawSegment(*a, *b, kRouteWidth * frame.scaleY, route->color);
        }
    }
    glDisable(GL_SCISSOR_TEST);
    // The followed player at the centre, in its own item's colour.
    const engine::SceneObject* followed = camera->target.get() ? camera->target.get() : &camera->object();
    // Without a target the camera's own object stands for the player. The square appears only if
    // that object has an enabled MinimapItem.
    const auto* own = followed->getComponent<engine::MinimapItem>();
    if (const auto centre = onSurface({0, 0}); own && own->isActiveAndEnabled() && centre) {
        const float side = own->size * frame.scaleY;
        drawQuad(centre->x - side / 2, centre->y - side / 2, side, side, own->color);
    }
    for (const engine::MinimapMarker& marker : map.markers()) {
        const engine::MinimapItem* item = marker.item.get();
        const auto at = onSurface(marker.position);
        if (!item || !at) continue;
        const float side = item->size * frame.scaleY;
        if (marker.isTarget) {
            // The rim is a larger square drawn first and then covered: at scale 1 an item of size
            // 20 gets a white square of 28, of which 4 show on each side.
            const float rim = side + kTargetRim * 2 * frame.scaleY;
            drawQuad(at->x - rim / 2, at->y - rim / 2, rim, rim, {1, 1, 1, 1});
        }
        drawQuad(at->x - side / 2, at->y - side / 2, side, side, item->color);
    }
}

// A straight band from a to b.
void UiRenderer::drawSegment(engine::Vec2 a, engine::Vec2 b, float width, const Color& color) {
    const float dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
    // Equal ends give no direction and would divide by zero below.
    if (length <= 0 || width <= 0) return;
    // Half the width along the normal. From (0, 0) to (10, 0) with width 8 this is (0, 4), so the
    // band runs from y = -4 to y = 4.
    const float nx = -dy / length * width / 2, ny = dx / length * width / 2;
    const float vertices[] = {a.x + nx, a.y + ny, 0, 0, a.x - nx, a.y - ny, 0, 0,
                              b.x - nx, b.y - ny, 0, 0, b.x + nx, b.y + ny, 0, 0};
    const unsigned indices[] = {0, 1, 2, 0, 2, 3};
    program_.set("color", color);
    program_.set("textured", 0);
    quad_.upload(vertices, 4, 4, kLayout, indices, 6, true);
    quad_.draw(count_);
}

void UiRenderer::drawObject(const engine::SceneObject& object, const Frame& frame) {
    // Returning here hides the whole subtree, as the children are reached only through this call.
    if (!object.activeInHierarchy()) return;
    const engine::UIRect* rect = object.getComponent<engine::UIRect>();
    // Without an enabled rectangle the object's own controls are skipped, but its children are
    // still visited.
    if (rect && rect->isActiveAndEnabled()) {
        const engine::UIArea area = rect->canvasArea();
        const float x = area.min.x * frame.scaleX, y = area.min.y * frame.scaleY;
        const float width = area.size.x * frame.scaleX, height = area.size.y * frame.scaleY;

        if (const auto* image = object.getComponent<engine::Image>(); image && image->isActiveAndEnabled()) {
            Color c = image->color;
            if (const auto* button = object.getComponent<engine::Button>(); button && button->isActiveAndEnabled()) {
                // Being disabled wins over being pressed, so a held button that is not
                // interactable looks grey.
                if (!button->interactable)
                    c = greyed(c);
                else if (frame.pointer->pressed == button)
                    c = shaded(c, kPressedShade);
            }
            // The share narrows both the quad and the part of the sprite it shows, so the sprite
            // is cut and not squeezed: 0.25 of a 200 pixel image draws its left quarter 50 pixels
            // wide.
            const float shown = image->imageType == engine::ImageType::Filled ? image->fillAmount() : 1.0f;
            const TextTexture* sprite = image->sprite ? &sprites_.texture(*image->sprite) : nullptr;
            drawQuad(x, y, width * shown, height, c, sprite, shown);
        }
        if (const auto* map = object.getComponent<engine::MinimapRenderer>(); map && map->isActiveAndEnabled())
            drawMinimap(*map, x, y, width, height, frame);
        if (const auto* slider = object.getComponent<engine::Slider>(); slider && slider->isActiveAndEnabled()) {
            const float range = slider->maxValue() - slider->minValue();
            // With a range from 20 to 120, a value of 45 fills 0.25 of the track. An empty or
            // reversed range gives an empty bar instead of a division by zero.
            const float share = range > 0 ? (slider->value() - slider->minValue()) / range : 0;
            const Color bar = slider->interactable ? kSliderBar : greyed(kSliderBar);
            drawQuad(x, y, width, height, kSliderTrack);
            drawQuad(x, y, width * share, height, bar);
        }
        if (const auto* text = object.getComponent<engine::Text>(); text && text->isActiveAndEnabled()) {
            // The rectangle's UI scale, seen in how its drawn height compares with its own.
            const float uiScale = rect->size.y != 0 ? area.size.y / rect->size.y : 1;
            // Fonts are opened per whole pixel size. Size 20 in a rectangle drawn at 1.5 times its
            // own height, with scaleY 2, is set at 60; a result of 0 or less yields no texture and
            // no quad.
            const int pixelSize = static_cast<int>(std::lround(text->fontSize * uiScale * frame.scaleY));
            if (const TextTexture* set = text_.texture(text->text, pixelSize, static_cast<int>(width))) {
                // Whole-pixel corners line texels up with pixels, so linear filtering does not
                // blur the letters.
                const float left = std::round(x + (width - static_cast<float>(set->width)) / 2);
                const float bottom = std::round(y + (height - static_cast<float>(set->height)) / 2);
                drawQuad(left, bottom, static_cast<float>(set->width), static_cast<float>(set->height), text->color,
                         set);
            }
        }
    }
    // Children come after the object's own controls and so lie on top of them.
    for (const engine::SceneObject* child : object.children()) drawObject(*child, frame);
}

void UiRenderer::drawQuad(float x, float y, float width, float height, const Color& color, const TextTexture* texture,
                          float textureWidth) {
    if (width <= 0 || height <= 0 || color.a <= 0) return;
    // A texture's rows run from its top, the surface's from its bottom.
    const float u = textureWidth;
    const float vertices[] = {x, y, 0, 1, x + width, y, u, 1, x + width, y + height, u, 0, x, y + height, 0, 0};
    const unsigned indices[] = {0, 1, 2, 0, 2, 3};
    program_.set("color", color);
    program_.set("textured", texture ? 1 : 0);
    if (texture) glBindTexture(GL_TEXTURE_2D, texture->texture);
    quad_.upload(vertices, 4, 4, kLayout, indices, 6, true);
    quad_.draw(count_);
}

}  // namespace frontend
