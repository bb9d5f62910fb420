#include "app/frontend/render_ui.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/frontend/render_world.hpp"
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

constexpr int kLayout[] = {2, 2, 0};
constexpr float kPressedShade = 0.7f;
constexpr Color kDisabledGrey{0.5f, 0.5f, 0.5f, 1};
constexpr float kDisabledGreyShare = 0.6f;
constexpr float kDisabledAlpha = 0.6f;
constexpr Color kSliderTrack{0.1f, 0.1f, 0.12f, 0.7f};
constexpr Color kSliderBar{0.95f, 0.95f, 0.95f, 0.9f};

Color shaded(Color c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }

Color greyed(Color c) {
    Color out = engine::lerp(c, kDisabledGrey, kDisabledGreyShare);
    out.a = c.a * kDisabledAlpha;
    return out;
}

}  // namespace

// One canvas's mapping onto the surface.
struct UiRenderer::Frame {
    float scaleX = 1;
    float scaleY = 1;
    const UiPointer* pointer = nullptr;
};

UiRenderer::UiRenderer() : program_(kVertexShader, kFragmentShader) {}

void UiRenderer::draw(const engine::World& world, PixelSize size, const UiPointer& pointer) {
    const std::vector<engine::Canvas*> canvases = canvasesInDrawOrder(world);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    program_.set("projection", pixelProjection(static_cast<float>(size.width), static_cast<float>(size.height)));
    program_.set("picture", 0);
    glActiveTexture(GL_TEXTURE0);
    for (const engine::Canvas* canvas : canvases) {
        const engine::Vec2 reference = canvas->referenceResolution;
        if (reference.x <= 0 || reference.y <= 0) continue;
        const Frame frame{static_cast<float>(size.width) / reference.x, static_cast<float>(size.height) / reference.y,
                          &pointer};
        drawObject(canvas->object(), frame);
    }
    text_.endFrame();
}

void UiRenderer::drawObject(const engine::SceneObject& object, const Frame& frame) {
    if (!object.activeInHierarchy()) return;
    const engine::UIRect* rect = object.getComponent<engine::UIRect>();
    if (rect && rect->isActiveAndEnabled()) {
        const engine::UIArea area = rect->canvasArea();
        const float x = area.min.x * frame.scaleX, y = area.min.y * frame.scaleY;
        const float width = area.size.x * frame.scaleX, height = area.size.y * frame.scaleY;

        if (const auto* image = object.getComponent<engine::Image>(); image && image->isActiveAndEnabled()) {
            Color c = image->color;
            if (const auto* button = object.getComponent<engine::Button>(); button && button->isActiveAndEnabled()) {
                if (!button->interactable)
                    c = greyed(c);
                else if (frame.pointer->pressed == button)
                    c = shaded(c, kPressedShade);
            }
            const float shown = image->imageType == engine::ImageType::Filled ? image->fillAmount() : 1.0f;
            drawQuad(x, y, width * shown, height, c);
        }
        if (const auto* slider = object.getComponent<engine::Slider>(); slider && slider->isActiveAndEnabled()) {
            const float range = slider->maxValue() - slider->minValue();
            const float share = range > 0 ? (slider->value() - slider->minValue()) / range : 0;
            const Color bar = slider->interactable ? kSliderBar : greyed(kSliderBar);
            drawQuad(x, y, width, height, kSliderTrack);
            drawQuad(x, y, width * share, height, bar);
        }
        if (const auto* text = object.getComponent<engine::Text>(); text && text->isActiveAndEnabled()) {
            // The rectangle's UI scale, seen in how its drawn height compares with its own.
            const float uiScale = rect->size.y != 0 ? area.size.y / rect->size.y : 1;
            const int pixelSize = static_cast<int>(std::lround(text->fontSize * uiScale * frame.scaleY));
            if (const TextTexture* set = text_.texture(text->text, pixelSize, static_cast<int>(width))) {
                const float left = std::round(x + (width - static_cast<float>(set->width)) / 2);
                const float bottom = std::round(y + (height - static_cast<float>(set->height)) / 2);
                drawQuad(left, bottom, static_cast<float>(set->width), static_cast<float>(set->height), text->color,
                         set);
            }
        }
    }
    for (const engine::SceneObject* child : object.children()) drawObject(*child, frame);
}

void UiRenderer::drawQuad(float x, float y, float width, float height, const Color& color, const TextTexture* texture) {
    if (width <= 0 || height <= 0 || color.a <= 0) return;
    // A texture's rows run from its top, the surface's from its bottom.
    const float vertices[] = {x, y, 0, 1, x + width, y, 1, 1, x + width, y + height, 1, 0, x, y + height, 0, 0};
    const unsigned indices[] = {0, 1, 2, 0, 2, 3};
    program_.set("color", color);
    program_.set("textured", texture ? 1 : 0);
    if (texture) glBindTexture(GL_TEXTURE_2D, texture->texture);
    quad_.upload(vertices, 4, 4, kLayout, indices, 6, true);
    quad_.draw();
}

}  // namespace frontend
