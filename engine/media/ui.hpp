#pragma once
// UI models: canvases, rectangles, texts, images, sliders and buttons. The front-end draws them; the
// game and the scenario runner read and change them. Each control is a component on a scene object,
// so showing and hiding a control is activating and deactivating its object.
//
// Layout: a Canvas is the whole screen, `referenceResolution` units wide and high, origin at the
// bottom-left, y up. A UIRect sits in its parent's rectangle (the nearest ancestor UIRect, else the
// Canvas): its pivot is placed at the parent's anchor point plus `anchoredPosition`. The object's
// transform supplies the UI scale (panels grow and shrink by tweening its uniform scale), which
// applies to the rectangle and to everything inside it.
//
// Player input: a press reaches a Button through click(), a drag reaches a Slider through
// setValueByPlayer(). Either takes effect only while the control is interactable, its component
// enabled and its object active in hierarchy; then its scene event is raised. Changes made by code
// (setValue) are silent.
#include <memory>
#include <string>

#include "engine/base/math.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/tween.hpp"
#include "engine/scene/binding.hpp"
#include "engine/services/assets.hpp"

namespace engine {

// The root of a UI tree, drawn over the world; higher sorting orders are drawn on top.
class Canvas : public Component {
public:
    Vec2 referenceResolution{1920, 1080};
    int sortingOrder = 0;
};

// A rectangle in canvas units: bottom-left corner and size.
struct UIArea {
    Vec2 min;
    Vec2 size;
};

class UIRect : public Component {
public:
    Vec2 anchor{0.5f, 0.5f};  // point of the parent's rectangle, 0..1 on each axis
    Vec2 pivot{0.5f, 0.5f};   // point of this rectangle placed at the anchor, 0..1 on each axis
    Vec2 anchoredPosition;    // offset of the pivot from the anchor, in the parent's units
    Vec2 size{100, 100};

    // Where the rectangle is on the canvas, with the UI scale of this object and its parents applied.
    UIArea canvasArea() const;
    // The pivot point on the canvas; setting it changes anchoredPosition (an axis whose parent scale
    // is 0 cannot be placed and keeps its value).
    Vec2 canvasPosition() const;
    void setCanvasPosition(Vec2 position);
};

class Text : public Component {
public:
    std::string text;
    Color color{0, 0, 0, 1};
    int fontSize = 14;

    void setText(std::string t) { text = std::move(t); }
    float alpha() const { return color.a; }
    void setAlpha(float a) { color.a = a; }
};

enum class ImageType { Simple, Filled };

// A sprite tinted by a colour. A filled image shows `fillAmount` (0..1) of itself, like a gauge;
// a simple image is drawn whole whatever its fill amount.
class Image : public Component {
public:
    std::shared_ptr<Sprite> sprite;
    Color color;
    ImageType imageType = ImageType::Simple;

    float alpha() const { return color.a; }
    void setAlpha(float a) { color.a = a; }
    // The fill amount is clamped to 0..1, so a fill tweened toward 1.1 stops at exactly 1.
    float fillAmount() const { return clamp01(fillAmount_); }
    void setFillAmount(float amount) { fillAmount_ = clamp01(amount); }

private:
    friend void registerUiTypes();
    float fillAmount_ = 1;
};

// A bar with a value inside [minValue, maxValue]. The value is clamped into the range whenever it or
// the range is set. Setting the minimum above the maximum raises the maximum to it, and setting the
// maximum below the minimum lowers the minimum, so the range is never empty.
class Slider : public Component {
public:
    bool interactable = true;
    SceneEvent onValueChanged;  // raised with the new value (float) after a player change

    float minValue() const { return minValue_; }
    float maxValue() const;
    void setMinValue(float v);
    void setMaxValue(float v);
    float value() const;
    // Code change: clamped, no event.
    void setValue(float v);
    // Player change: clamped; raises onValueChanged if the value changed. Returns whether the
    // player's input was accepted (see the input rule above).
    bool setValueByPlayer(float v);

private:
    friend void registerUiTypes();
    float minValue_ = 0;
    float maxValue_ = 1;
    float value_ = 0;
};

// A pressable control. click() is how a player press arrives (the front-end's touch, the scenario
// runner's "press"): it raises onClick only while the button is interactable, enabled and active in
// hierarchy, and returns whether it did.
class Button : public Component {
public:
    bool interactable = true;
    SceneEvent onClick;
    // A key that presses it in the window ("escape", "e", ...; empty: none): the top-most shown
    // button of that key is clicked when the key goes down.
    std::string key;

    bool click();
};

// Registers the UI components, their scene fields and operations.
void registerUiTypes();

// Tweens of UI values (see tween.hpp): they belong to the control's object and leave a control that
// was destroyed on its own untouched.
TweenRef tweenAlpha(Tweens& tweens, Image& image, float to, float seconds);
TweenRef tweenAlpha(Tweens& tweens, Text& text, float to, float seconds);
TweenRef tweenFill(Tweens& tweens, Image& image, float to, float seconds);
TweenRef tweenUIPosition(Tweens& tweens, UIRect& rect, Vec2 to, float seconds);

}  // namespace engine
