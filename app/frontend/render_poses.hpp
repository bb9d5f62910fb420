#pragma once
// The poses a frame is drawn between. The world is stepped at its fixed rate and drawn at the
// display's, so a drawn frame shows each object part of the way from where it was one step before
// the last to where it is now: motion looks smooth at any display rate, and drawing never changes
// what the world does.
#include <cstdint>
#include <unordered_map>

#include "engine/base/math.hpp"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace frontend {

struct Pose {
    engine::Vec3 position;
    engine::Quat rotation;
};

class PoseHistory {
public:
    // After each world step: the world poses of the objects drawn (mesh renderers and the current
    // camera) as they are now; the ones of the step before are kept.
    void record(const engine::World& world);
    // The object's pose `blend` (0..1) of the way from the step before the last to the last; its
    // pose now when it was not drawn at both steps (it just appeared).
    Pose at(const engine::SceneObject& object, float blend) const;

private:
    std::unordered_map<std::uint64_t, Pose> before_;
    std::unordered_map<std::uint64_t, Pose> last_;
};

// How a frame blends between the last two steps; without poses it draws the world as it is.
struct FrameBlend {
    const PoseHistory* poses = nullptr;
    float share = 1;

    Pose at(const engine::SceneObject& object) const;
};

}  // namespace frontend
