/*
 * Runs animations over time. Starting one stores its state in live_ under a new id and appends
 * that id to order_; the returned handle holds the id and looks it up on use, so configuring an
 * ended tween does nothing. World::step calls update once a frame, which uses up the delay,
 * advances the elapsed time, eases it and passes the result to the stored function. Erasing an
 * entry from live_ is what ends a tween, and order_ is swept afterwards.
 */
#include "engine/runtime/tween.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/runtime/world.hpp"

namespace engine {

float applyEase(Ease ease, float t) {
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    // Overshoots before settling: with u = -1 the result is 0, with u = 0 it is 1, and near t =
    // 0.58 it peaks at about 1.1, so apply functions must accept values above 1.
    case Ease::OutBack: {
        constexpr float c1 = 1.70158f, c3 = c1 + 1;
        const float u = t - 1;
        return 1 + c3 * u * u * u + c1 * u * u;
    }
    case Ease::InOutSine: return -(std::cos(std::numbers::pi_v<float> * t) - 1) / 2;
    }
    return t;
}

TweenRef& TweenRef::ease(Ease e) {
    if (tweens_)
        if (auto it = tweens_->live_.find(id_); it != tweens_->live_.end()) it->second->ease = e;
    return *this;
}

TweenRef& TweenRef::realTime(bool real) {
    if (tweens_)
        if (auto it = tweens_->live_.find(id_); it != tweens_->live_.end()) it->second->realTime = real;
    return *this;
}

TweenRef& TweenRef::delay(float seconds) {
    if (tweens_)
        if (auto it = tweens_->live_.find(id_); it != tweens_->live_.end()) it->second->delay = seconds;
    return *this;
}

TweenRef& TweenRef::then(std::function<void()> onComplete) {
    // Callbacks are appended to this same tween, so several chained calls run in the order they
    // were added.
    if (tweens_)
        if (auto it = tweens_->live_.find(id_); it != tweens_->live_.end())
            it->second->onComplete.push_back(std::move(onComplete));
    return *this;
}

void TweenRef::cancel() {
    if (tweens_) tweens_->live_.erase(id_);
}

bool TweenRef::active() const { return tweens_ && tweens_->live_.count(id_) != 0; }

TweenRef Tweens::add(ObjectRef target, float seconds, std::function<void(float)> apply) {
    const std::uint64_t id = nextId_++;
    const float duration = seconds > 0 ? seconds : 0;  // not a number too
    live_.emplace(id,
                  std::make_shared<Tween>(Tween{target, duration, 0, 0, Ease::OutQuad, false, std::move(apply), {}}));
    order_.push_back(id);
    return {this, id};
}

TweenRef Tweens::value(ObjectRef target, float from, float to, float seconds, std::function<void(float)> apply) {
    return add(target, seconds, [from, to, apply = std::move(apply)](float t) { apply(lerp(from, to, t)); });
}

TweenRef Tweens::move(ObjectRef target, Vec3 to, float seconds) {
    // The start is read now, not when a delay ends, so a move made during the delay is overwritten
    // by the first apply.
    const Vec3 from = target->transform().position();
    return add(target, seconds, [target, from, to](float t) { target->transform().setPosition(lerp(from, to, t)); });
}

TweenRef Tweens::moveLocal(ObjectRef target, Vec3 to, float seconds) {
    const Vec3 from = target->transform().localPosition();
    return add(target, seconds,
               [target, from, to](float t) { target->transform().setLocalPosition(lerp(from, to, t)); });
}

TweenRef Tweens::rotateLocal(ObjectRef target, Vec3 toEuler, float seconds) {
    const Quat from = target->transform().localRotation();
    const Quat to = Quat::fromEuler(toEuler);
    return add(target, seconds,
               [target, from, to](float t) { target->transform().setLocalRotation(slerp(from, to, t)); });
}

TweenRef Tweens::scale(ObjectRef target, float to, float seconds) {
    // Just x is read as the start; a non-uniform scale becomes uniform at the first apply.
    const float from = target->transform().localScale().x;
    return add(target, seconds, [target, from, to](float t) {
        const float s = lerp(from, to, t);
        target->transform().setLocalScale({s, s, s});
    });
}

void Tweens::cancelAll(ObjectRef target) {
    // order_ keeps the stale ids, so this may run in the middle of update, which looks up each id
    // again.
    std::erase_if(live_, [&](const auto& entry) { return entry.second->target.id() == target.id(); });
}

void Tweens::update() {
    const Time& time = world_.time();
    const std::vector<std::uint64_t> ids = order_;  // tweens started by callbacks begin next frame
    for (const std::uint64_t id : ids) {
        auto it = live_.find(id);
        if (it == live_.end()) continue;
        const std::shared_ptr<Tween> held = it->second;  // apply may cancel it
        Tween& tw = *held;
        SceneObject* target = tw.target.get();
        if (!target) {
            live_.erase(it);
            continue;
        }
        float dt = tw.realTime ? time.realDeltaTime : time.deltaTime;
        if (tw.delay > 0) {
            // With a delay of 0.02 and a step of 0.015, the first frame leaves 0.005; the second
            // uses that and passes the other 0.01 on to elapsed.
            const float used = std::min(tw.delay, dt);
            tw.delay -= used;
            dt -= used;
            if (tw.delay > 0) continue;
        }
        tw.elapsed += dt;
        // Within a ten-thousandth of a second of the end counts as the end, so summed float frame
        // steps finish a 1 s tween on its 60th frame.
        const bool finished = tw.elapsed + 1e-4f >= tw.duration;
        // A zero duration counts as finished, so it never reaches the division.
        const float progress = finished ? 1.0f : tw.elapsed / tw.duration;
        const float eased = progress >= 1.0f ? 1.0f : applyEase(tw.ease, progress);
        const bool applied = world_.guard(target, "tween", [&] { tw.apply(eased); });
        // The lookup goes by id because apply may have changed live_ and left the iterator
        // invalid.
        if (!live_.count(id)) continue;  // cancelled by its own apply: no completion
        // A failed apply ends the tween without completions, so the same error is not logged again
        // each frame.
        if (!applied) {
            live_.erase(id);
            continue;
        }
        if (progress < 1.0f) continue;
        // The callbacks are moved out and the entry erased first, so they see the tween as
        // inactive. Each has its own guard, so a scene-data error in one does not stop the rest.
        auto callbacks = std::move(tw.onComplete);
        live_.erase(id);
        for (auto& callback : callbacks) world_.guard(target, "tween completion", callback);
    }
    std::erase_if(order_, [this](std::uint64_t id) { return live_.count(id) == 0; });
}

}  // namespace engine
