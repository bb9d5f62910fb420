/*
 * Turns a car controller's light switches into what the renderer draws. lampState recognises a
 * lamp by its object's name and reads the controller above it, and lampColor then brightens or
 * dims the surface by that state. lampBeams works separately, from the controllers alone, and
 * gives one road quad per lit car.
 */
#include "app/frontend/render_lamps.hpp"

#include <cmath>
#include <string_view>

#include "app/frontend/render_world.hpp"
#include "engine/kits/vehicle/car_controller.hpp"

namespace frontend {

namespace {

constexpr float kBlinkPeriod = 2.0f / 3.0f;  // seconds
constexpr float kOffShade = 0.45f;
constexpr float kOnBoost = 1.4f;
// The pool ahead of the car, in its local space: from its nose out to the far edge, widening.
constexpr float kBeamStart = 2.3f, kBeamEnd = 16, kBeamNearHalf = 0.9f, kBeamFarHalf = 3.5f, kBeamLift = 0.04f;
constexpr float kHighBeamReach = 1.6f;

// Both indicators read the same clock, so they flash in step: 0.9 s leaves 0.23, under 0.33, and
// is on; 0.5 s is off.
bool blinkOn(float gameTime) { return std::fmod(gameTime, kBlinkPeriod) < kBlinkPeriod / 2; }

}  // namespace

std::optional<LampState> lampState(const engine::SceneObject& object, float gameTime) {
    const std::string_view name = object.name();
    const bool head = name == "HeadLights", left = name == "IndicatorLeft", right = name == "IndicatorRight";
    if (!head && !left && !right) return std::nullopt;
    // The name alone is not enough: without a controller above it the object is drawn as an
    // ordinary mesh.
    const engine::CarController* car = object.getComponentInParent<engine::CarController>();
    if (!car) return std::nullopt;
    bool on = false;
    if (head) {
        on = car->lowBeamHeadlightsOn || car->highBeamHeadlightsOn;
    } else {
        const int side = left ? engine::kIndicatorsLeft : engine::kIndicatorsRight;
        on = (car->indicatorsOn == side || car->indicatorsOn == engine::kIndicatorsAll) && blinkOn(gameTime);
    }
    return on ? LampState::On : LampState::Off;
}

engine::Color lampColor(engine::Color surface, LampState state) {
    // When on, 0.5 becomes 0.7 and 0.8 stops at 1; when off, 0.5 becomes 0.225. Alpha stays as it
    // was.
    const float f = state == LampState::On ? kOnBoost : kOffShade;
    return {std::min(1.0f, surface.r * f), std::min(1.0f, surface.g * f), std::min(1.0f, surface.b * f), surface.a};
}

std::vector<std::vector<engine::Vec3>> lampBeams(const engine::World& world) {
    return lampBeams(shownComponents<const engine::CarController>(world));
}

std::vector<std::vector<engine::Vec3>> lampBeams(const std::vector<const engine::CarController*>& cars) {
    std::vector<std::vector<engine::Vec3>> beams;
    for (const engine::CarController* car : cars) {
        if (!car->lowBeamHeadlightsOn && !car->highBeamHeadlightsOn) continue;
        const engine::Transform& t = car->object().transform();
        // The low beam ends at 16, the high one at 2.3 + 13.7 * 1.6 = 24.22.
        const float end = kBeamStart + (kBeamEnd - kBeamStart) * (car->highBeamHeadlightsOn ? kHighBeamReach : 1);
        const auto at = [&](float x, float z) {
            const engine::Vec3 p = t.position() + t.rotation().rotate({x, 0, z});
            return engine::Vec3{p.x, p.y + kBeamLift, p.z};
        };
        // The corners must go round the quad, as drawLines splits it into triangles 0 1 2 and 0 2
        // 3.
        beams.push_back({at(-kBeamNearHalf, kBeamStart), at(kBeamNearHalf, kBeamStart), at(kBeamFarHalf, end),
                         at(-kBeamFarHalf, end)});
    }
    return beams;
}

}  // namespace frontend
