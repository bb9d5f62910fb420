/*
 * Works out where UI rectangles lie, passes player input to sliders and buttons, and tweens UI
 * values. Layout is computed afresh on each request: frameOf() and parentFrame() call each other
 * up the object tree until a canvas or the root ends the walk, so nothing has to be refreshed
 * after a change. Player input goes through acceptsInput() before it changes a value or raises an
 * event, while setValue() skips that test.
 */
#include "engine/media/ui.hpp"

#include <algorithm>

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"

namespace engine {
namespace {

// The rectangle children are laid out in, and the UI scale that applies to their offsets.
struct UIFrame {
    // Already in canvas units with all scales applied, so children must not scale it again.
    UIArea area;
    Vec2 scale{1, 1};
};

Vec2 times(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
Vec2 plus(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }

// Declared ahead because it and parentFrame() are mutually recursive; each round starts from a
// higher ancestor, so the recursion ends.
UIFrame frameOf(const UIRect& rect);

// The frame of the nearest ancestor rectangle or canvas; an object outside any canvas lays out at
// the origin.
UIFrame parentFrame(const UIRect& rect) {
    // The search starts above the rectangle's own object. Objects with neither component are
    // passed over and their scale does not count. A canvas starts at scale 1 whatever its own
    // transform says.
    for (const SceneObject* o = rect.object().parent(); o; o = o->parent()) {
        if (const auto* parentRect = o->getComponent<UIRect>()) return frameOf(*parentRect);
        if (const auto* canvas = o->getComponent<Canvas>()) return {{{0, 0}, canvas->referenceResolution}, {1, 1}};
    }
    return {};
}

UIFrame frameOf(const UIRect& rect) {
    const UIFrame parent = parentFrame(rect);
    const Vec3 local = rect.transform().localScale();
    const Vec2 scale = times(parent.scale, {local.x, local.y});
    // The offset is multiplied by the parent's scale and only the size by this object's own, so
    // scaling a panel leaves its pivot in place. On a 1920 by 1080 canvas, a centred 100 by 100
    // rectangle at scale 2 has its pivot at (960, 540), size 200 by 200 and corner (860, 440).
    const Vec2 pivotPoint =
        plus(plus(parent.area.min, times(rect.anchor, parent.area.size)), times(rect.anchoredPosition, parent.scale));
    const Vec2 size = times(rect.size, scale);
    return {{{pivotPoint.x - rect.pivot.x * size.x, pivotPoint.y - rect.pivot.y * size.y}, size}, scale};
}

// The rule every player input follows.
bool acceptsInput(const Component& control, bool interactable) { return interactable && control.isActiveAndEnabled(); }

}  // namespace

UIArea UIRect::canvasArea() const { return frameOf(*this).area; }

Vec2 UIRect::canvasPosition() const {
    const UIArea area = canvasArea();
    return plus(area.min, times(pivot, area.size));
}

// Solves frameOf()'s pivot formula for anchoredPosition, so the two must change together. With
// parent scale 2 and the anchor point at x 960, position 1000 gives an offset of 20.
void UIRect::setCanvasPosition(Vec2 position) {
    const UIFrame parent = parentFrame(*this);
    const Vec2 anchorPoint = plus(parent.area.min, times(anchor, parent.area.size));
    if (parent.scale.x != 0) anchoredPosition.x = (position.x - anchorPoint.x) / parent.scale.x;
    if (parent.scale.y != 0) anchoredPosition.y = (position.y - anchorPoint.y) / parent.scale.y;
}

// Scene fields fill the stored limits directly, past the setters, so the maximum may be below the
// minimum. Returning the larger keeps the bounds in the order std::clamp requires.
float Slider::maxValue() const { return std::max(minValue_, maxValue_); }

void Slider::setMinValue(float v) {
    minValue_ = v;
    maxValue_ = std::max(maxValue_, v);
    // The clamped value is stored, so widening the range later does not bring the old one back.
    // From range 0..1 and value 0.5, a minimum of 3 makes all three 3.
    value_ = value();
}

void Slider::setMaxValue(float v) {
    maxValue_ = v;
    minValue_ = std::min(minValue_, v);
    value_ = value();
}

float Slider::value() const { return std::clamp(value_, minValue(), maxValue()); }

void Slider::setValue(float v) {
    value_ = v;
    value_ = value();
}

bool Slider::setValueByPlayer(float v) {
    if (!acceptsInput(*this, interactable)) return false;
    const float before = value();
    setValue(v);
    // Clamped values are compared, so dragging to 1.5 a slider already at its maximum of 1 is
    // accepted but raises nothing. The new value is stored before the event, so a listener that
    // reads the slider sees it.
    if (value() != before) onValueChanged.raise(world(), Value{value()});
    return true;
}

bool Button::click() {
    if (!acceptsInput(*this, interactable)) return false;
    onClick.raise(world());
    return true;
}

void registerUiTypes() {
    registerEnum<ImageType>("ImageType", {"Simple", "Filled"});
    registerComponent<Canvas>("Canvas")
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("sortingOrder", &Canvas::sortingOrder);
    registerComponent<UIRect>("UIRect")
        .field("anchor", &UIRect::anchor)
        .field("pivot", &UIRect::pivot)
        .field("anchoredPosition", &UIRect::anchoredPosition)
        .field("size", &UIRect::size);
    registerComponent<Text>("Text")
        .field("text", &Text::text)
        .field("color", &Text::color)
        .field("fontSize", &Text::fontSize)
        .op("setText", &Text::setText);
    registerComponent<Image>("Image")
        .field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("imageType", &Image::imageType)
        .field("fillAmount", &Image::fillAmount_)
        .range(0, 1)
        .op("setFillAmount", &Image::setFillAmount)
        .op("setAlpha", &Image::setAlpha);
    // The limits and value are bound as raw members, which is why the getters clamp on reading.
    // The setValue operation is the silent one.
    registerComponent<Slider>("Slider")
        .field("interactable", &Slider::interactable)
        .field("minValue", &Slider::minValue_)
        .field("maxValue", &Slider::maxValue_)
        .field("value", &Slider::value_)
        .field("onValueChanged", &Slider::onValueChanged)
        .op("setValue", &Slider::setValue);
    registerComponent<Button>("Button")
        .field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .field("key", &Button::key)
        .op("click", &Button::click);
}

namespace {

// A float tween on a control that reads and writes through a handle, so a control destroyed before
// its object is simply left alone.
template <class C, class Get, class Set>
TweenRef tweenFloat(Tweens& tweens, C& control, float to, float seconds, Get get, Set set) {
    const Handle<C> handle(&control);
    // The starting value is read now, when the tween is made.
    return tweens.value(control.object().ref(), get(control), to, seconds, [handle, set](float v) {
        if (C* c = handle.get()) set(*c, v);
    });
}

}  // namespace

TweenRef tweenAlpha(Tweens& tweens, Image& image, float to, float seconds) {
    return tweenFloat(
        tweens, image, to, seconds, [](const Image& i) { return i.alpha(); }, [](Image& i, float a) { i.setAlpha(a); });
}

TweenRef tweenAlpha(Tweens& tweens, Text& text, float to, float seconds) {
    return tweenFloat(
        tweens, text, to, seconds, [](const Text& t) { return t.alpha(); }, [](Text& t, float a) { t.setAlpha(a); });
}

TweenRef tweenFill(Tweens& tweens, Image& image, float to, float seconds) {
    return tweenFloat(
        tweens, image, to, seconds, [](const Image& i) { return i.fillAmount(); },
        [](Image& i, float f) { i.setFillAmount(f); });
}

// One tween carries one float, so it runs from 0 to 1 and both axes are derived from it: from (0,
// 0) to (100, 40), 0.25 gives (25, 10). `to` is an anchoredPosition, in the parent's units, not a
// point on the canvas.
TweenRef tweenUIPosition(Tweens& tweens, UIRect& rect, Vec2 to, float seconds) {
    const Handle<UIRect> handle(&rect);
    const Vec2 from = rect.anchoredPosition;
    return tweens.value(rect.object().ref(), 0, 1, seconds, [handle, from, to](float t) {
        if (UIRect* r = handle.get()) r->anchoredPosition = {lerp(from.x, to.x, t), lerp(from.y, to.y, t)};
    });
}

}  // namespace engine
