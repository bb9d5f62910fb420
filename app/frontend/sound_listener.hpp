#pragma once
// Where the player hears the world from, and where each source sounds from relative to that.
//
// The listener sits on the camera the view is drawn through (engine::currentCamera); in a scene
// without one, on the enabled chase or third-person camera object; else at the world's origin, facing
// +z. Positions heard are in the listener's frame with OpenAL's axes: x to the right, y up, -z ahead
// (the world's forward axis is +z).
#include "engine/base/math.hpp"

namespace engine {
class World;
}

namespace frontend {

struct Listener {
    engine::Vec3 position;
    engine::Quat rotation;
};

Listener listenerOf(const engine::World& world);

// Where a source at `worldPoint` is heard: its place in the listener's frame, drawn towards the
// listener by the source's spatial blend (0: at the listener, 1: at the point).
engine::Vec3 heardAt(const Listener& listener, const engine::Vec3& worldPoint, float spatialBlend);

}  // namespace frontend
