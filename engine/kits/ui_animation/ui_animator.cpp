/*
 * Animates a UI object by scale, tilt, position or alpha. onEnabled records the rest values,
 * onUpdate advances the clock, and pose() works out each frame from those rest values rather than
 * from the last frame, so errors do not add up. onDisabled puts back what the chosen motion
 * changed, so a new motion needs a case both there and in pose().
 */
#include "engine/kits/ui_animation/ui_animator.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/media/ui.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"

namespace engine {

namespace {

constexpr float kTurn = 2 * std::numbers::pi_v<float>;

}  // namespace

void UIAnimator::onEnabled() {
    elapsed_ = 0;
    restScale_ = transform().localScale();
    restRotation_ = transform().localRotation();
    if (const UIRect* rect = object().getComponent<UIRect>()) restPosition_ = rect->anchoredPosition;
    if (const Image* image = object().getComponent<Image>()) restImageAlpha_ = image->alpha();
    if (const Text* text = object().getComponent<Text>()) restTextAlpha_ = text->alpha();
    // Posing at once, after the rest values are taken, puts a Slide or Fade at its starting state
    // without waiting for the first update.
    pose();
}

void UIAnimator::onDisabled() {
    // Only what the motion moves goes back, so other changes made meanwhile stay.
    switch (motion) {
    case UIMotion::Pulse: transform().setLocalScale(restScale_); break;
    case UIMotion::Shake: transform().setLocalRotation(restRotation_); break;
    case UIMotion::Slide:
        if (UIRect* rect = object().getComponent<UIRect>()) rect->anchoredPosition = restPosition_;
        break;
    case UIMotion::Fade:
        if (Image* image = object().getComponent<Image>()) image->setAlpha(restImageAlpha_);
        if (Text* text = object().getComponent<Text>()) text->setAlpha(restTextAlpha_);
        break;
    }
}

void UIAnimator::onUpdate() {
    const Time& t = world().time();
    elapsed_ += realTime ? t.realDeltaTime : t.deltaTime;
    pose();
}

void UIAnimator::pose() {
    // How far into the motion, 0 to 1: once for Slide and Fade, again and again for the others.
    const float done = duration > 0 ? elapsed_ / duration : 1;
    switch (motion) {
    case UIMotion::Pulse: {
        // Runs 0, 1, 0 as done goes 0, 0.5, 1: with amount 0.2 the scale peaks at 1.2 times rest
        // and returns smoothly.
        const float swing = duration > 0 ? 0.5f - 0.5f * std::cos(kTurn * done) : 0;
        transform().setLocalScale(restScale_ * (1 + amount * swing));
        break;
    }
    case UIMotion::Shake: {
        // Swings both ways: +amount at a quarter of the duration, -amount at three quarters.
        const float tilt = duration > 0 ? amount * std::sin(kTurn * done) : 0;
        transform().setLocalRotation(restRotation_ * Quat::fromEuler({0, 0, tilt}));
        break;
    }
    case UIMotion::Slide:
        if (UIRect* rect = object().getComponent<UIRect>()) {
            // Halfway, left is 0.5 and away 0.25, so an offset of 100 has 25 still to go. The cap
            // holds the object at rest after the end.
            const float left = 1 - std::min(done, 1.0f);
            const float away = left * left;  // eased out
            rect->anchoredPosition = {restPosition_.x + offset.x * away, restPosition_.y + offset.y * away};
        }
        break;
    case UIMotion::Fade: {
        const float shown = std::min(done, 1.0f);
        // The recorded alpha is the ceiling: an image at 0.8 shows 0.4 halfway and ends at 0.8,
        // not 1.
        if (Image* image = object().getComponent<Image>()) image->setAlpha(restImageAlpha_ * shown);
        if (Text* text = object().getComponent<Text>()) text->setAlpha(restTextAlpha_ * shown);
        break;
    }
    }
}

void registerUiAnimationTypes() {
    registerEnum<UIMotion>("UIMotion", {"Pulse", "Shake", "Slide", "Fade"});
    // The clock and rest values are not registered, as onEnabled sets them afresh.
    registerComponent<UIAnimator>("UIAnimator")
        .field("motion", &UIAnimator::motion)
        .field("duration", &UIAnimator::duration)
        .field("amount", &UIAnimator::amount)
        .field("offset", &UIAnimator::offset)
        .field("realTime", &UIAnimator::realTime);
}

}  // namespace engine
