#pragma once
// Car lamps: the parts of a car (objects under a CarController) named "HeadLights", "IndicatorLeft"
// or "IndicatorRight" show the controller's light state. A lamp that is on glows at full
// brightness, unshaded by the sun; one that is off is drawn dimmed. Head lights are on with the low
// or the high beam, and then light the road ahead of the car (see lampBeams). Indicators blink once
// every 2/3 s of game time, on for the first half, so they stand still with a paused game.
#include <optional>
#include <vector>

#include "engine/base/math.hpp"

namespace engine {
class CarController;
class SceneObject;
class World;
}  // namespace engine

namespace frontend {

enum class LampState { Off, On };

// The lamp state of a mesh's object; none for an object that is not a lamp.
std::optional<LampState> lampState(const engine::SceneObject& object, float gameTime);

// The colour a lamp is drawn in.
engine::Color lampColor(engine::Color surface, LampState state);

// The pool of light the head lights throw on the road, as a quad of four world points (the near
// edge's left and right, the far edge's right and left) for each car with its head lights on: the
// world's shown cars, or the given ones.
std::vector<std::vector<engine::Vec3>> lampBeams(const engine::World& world);
std::vector<std::vector<engine::Vec3>> lampBeams(const std::vector<const engine::CarController*>& cars);

}  // namespace frontend
