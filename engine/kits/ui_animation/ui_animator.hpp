#pragma once
// The UI animation kit: a UIAnimator on a panel or control plays one small motion of its object while
// the component is enabled (and the object shown). Switching it on starts the motion from its
// beginning; switching it off, or hiding the object, stops it and puts the object back as it was
// when the animator was switched on. Menus start and stop these animations by enabling and
// disabling the components.
//
// Motions, `duration` seconds long:
//   Pulse  the object's scale swings to (1 + amount) times its rest scale and back, and again,
//          one swing every `duration`, starting at rest;
//   Shake  the object tilts about its facing axis by up to `amount` degrees each way and back,
//          one tilt every `duration`, starting at rest;
//   Slide  the object's UIRect moves in from `offset` (canvas units, from its rest position) to its
//          rest position, eased out, once;
//   Fade   the object's Image and Text fade in from transparent to their rest alpha, once.
// A motion plays in game time, or in real time (on through a pause) with `realTime`. A duration of
// 0 or less shows the rest pose. A Slide without a UIRect, or a Fade without an Image or Text,
// leaves the object as it is.
#include "engine/base/math.hpp"
#include "engine/runtime/component.hpp"

namespace engine {

enum class UIMotion { Pulse, Shake, Slide, Fade };

class UIAnimator : public Component {
public:
    UIMotion motion = UIMotion::Pulse;
    float duration = 1;     // seconds: one swing, tilt, slide or fade
    float amount = 0.1f;    // Pulse: share of the rest scale; Shake: degrees
    Vec2 offset{0, -200};   // Slide: where it starts, from its rest position
    bool realTime = false;  // play on while the game is paused

    // Seconds played since it was last switched on.
    float elapsed() const { return elapsed_; }

    void onEnabled() override;
    void onDisabled() override;
    void onUpdate() override;

private:
    // Puts the object at the motion's pose `elapsed_` seconds in.
    void pose();

    float elapsed_ = 0;
    Vec3 restScale_;
    Quat restRotation_;
    Vec2 restPosition_;
    float restImageAlpha_ = 1;
    float restTextAlpha_ = 1;
};

// Registers UIAnimator and UIMotion with their scene fields.
void registerUiAnimationTypes();

}  // namespace engine
