/*
 * Turns a finger on the button's rect, or its key, into a pedal value that ramps between 0 and 1.
 * Each update follows the finger, then the key; both set the shared `held` flag through press()
 * and release(), and `input` then climbs or falls with game time. Disabling the button drops this
 * state at once.
 */
#include "engine/kits/vehicle/pedal_button.hpp"

#include <algorithm>
#include <cmath>

#include "engine/kits/vehicle/car_controller.hpp"
#include "engine/media/ui.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"
#include "engine/services/input.hpp"

namespace engine {

std::string PedalButton::keyName() const {
    if (!key.empty()) return key;
    switch (kind) {
    case PedalKind::Gas: return "w";
    case PedalKind::Brake: return "s";
    case PedalKind::Left: return "a";
    case PedalKind::Right: return "d";
    case PedalKind::Handbrake: return "space";
    }
    return {};
}

bool PedalButton::press() {
    if (!isActiveAndEnabled()) return false;
    held = true;
    if (pressFeedback) transform().setLocalScale({kPressedScale, kPressedScale, kPressedScale});
    return true;
}

void PedalButton::release() {
    held = false;
    if (pressFeedback) transform().setLocalScale({1, 1, 1});
}

void PedalButton::onDisabled() {
    if (held) release();
    input = 0;
    finger_ = -1;
    // Forgetting the key makes one still down after re-enabling count as a fresh press.
    keyDown_ = false;
}

void PedalButton::followFinger() {
    const Input& in = world().input();
    // Once a finger owns the button, other touches are ignored until it lifts; a finger missing
    // from the list counts as lifted.
    if (finger_ >= 0) {
        const auto& touches = in.touches();
        const auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.id == finger_; });
        if (it == touches.end() || it->phase == TouchPhase::Ended || it->phase == TouchPhase::Canceled) {
            finger_ = -1;
            release();
        }
        return;
    }
    const UIRect* rect = object().getComponent<UIRect>();
    if (!rect) return;
    const UIArea area = rect->canvasArea();
    for (const Touch& t : in.touches()) {
        const bool inside = t.position.x >= area.min.x && t.position.y >= area.min.y &&
                            t.position.x <= area.min.x + area.size.x && t.position.y <= area.min.y + area.size.y;
        if (t.phase == TouchPhase::Began && inside) {
            // A refused press leaves no finger to follow.
            if (press()) finger_ = t.id;
            return;
        }
    }
}

void PedalButton::followKey() {
    const bool keyNow = world().input().keyHeld(keyName());
    // Acting only on changes of the key keeps an idle key from releasing a button held by a
    // finger.
    if (keyNow && !keyDown_) press();
    if (!keyNow && keyDown_ && held) release();
    keyDown_ = keyNow;
}

void PedalButton::onUpdate() {
    followFinger();
    followKey();

    const float dt = world().time().deltaTime;
    if (held) {
        const CarController* car = CarController::activePlayerVehicle().get();
        // Without an active car the slow rate applies too.
        const bool slow = slowStart && (!car || std::abs(car->speed) < kSlowStartBelowKmh);
        input = std::min(1.0f, input + sensitivity * (slow ? kSlowStartShare : 1.0f) * dt);
    } else {
        input = std::max(0.0f, input - gravity * dt);
    }
}

}  // namespace engine
