#pragma once
// Tweens: a value animated over a duration with an easing (default: ease-out quad), in game time
// unless asked for real time. A tween belongs to its target object and is dropped silently when the
// object is destroyed. A duration of 0, less or not a number ends the tween at its first update.
// Completion callbacks run in the frame's tween phase inside the dispatch boundary; "then" is the
// completion of the tween before it. A tween may be cancelled from anywhere, its own callbacks
// included.
//
//   world.tweens().move(car, target, 0.5f).then([this] { showControls(); });
//   world.tweens().value(panel, 0, 1, 0.3f, [img](float a) { img->setAlpha(a); }).realTime();
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/runtime/handle.hpp"

namespace engine {

class World;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack, InOutSine };

float applyEase(Ease ease, float t);

class Tweens;

// A started tween; configure it fluently right after starting it.
class TweenRef {
public:
    TweenRef() = default;
    TweenRef(Tweens* tweens, std::uint64_t id) : tweens_(tweens), id_(id) {}
    TweenRef& ease(Ease e);
    TweenRef& realTime(bool real = true);
    TweenRef& delay(float seconds);
    TweenRef& then(std::function<void()> onComplete);
    void cancel();
    bool active() const;
    std::uint64_t id() const { return id_; }

private:
    Tweens* tweens_ = nullptr;
    std::uint64_t id_ = 0;
};

class Tweens {
public:
    explicit Tweens(World& world) : world_(world) {}

    // Generic float tween: apply(value) each frame from `from` to `to`.
    TweenRef value(ObjectRef target, float from, float to, float seconds, std::function<void(float)> apply);
    TweenRef move(ObjectRef target, Vec3 to, float seconds);              // world position
    TweenRef moveLocal(ObjectRef target, Vec3 to, float seconds);         // local position
    TweenRef rotateLocal(ObjectRef target, Vec3 toEuler, float seconds);  // local rotation (shortest way)
    TweenRef scale(ObjectRef target, float to, float seconds);            // uniform local scale
    void cancelAll(ObjectRef target);
    std::size_t count() const { return live_.size(); }
    void update();

private:
    friend class TweenRef;
    struct Tween {
        ObjectRef target;
        float duration;
        float delay = 0;
        float elapsed = 0;
        Ease ease = Ease::OutQuad;
        bool realTime = false;
        std::function<void(float)> apply;  // receives eased progress 0..1
        std::vector<std::function<void()>> onComplete;
    };
    TweenRef add(ObjectRef target, float seconds, std::function<void(float)> apply);

    World& world_;
    std::uint64_t nextId_ = 1;
    // Shared so that a tween cancelled while its own apply runs stays alive until that call returns.
    std::unordered_map<std::uint64_t, std::shared_ptr<Tween>> live_;
    std::vector<std::uint64_t> order_;  // start order, so tweens update deterministically
};

}  // namespace engine
