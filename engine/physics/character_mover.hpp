#pragma once
// Kinematic walking for a character's solid collider (usually a capsule standing on its feet): each
// move() takes the level walk of one frame and puts the character's object where the walk and
// gravity take it, by sweeping the collider's shape through the physics world (Physics::shapeCast):
//   - it first rises by `stepHeight` (when on the ground), walks level from there and comes back
//     down, so it climbs kerbs up to the step height and walks down them; a higher face stops it;
//   - what it walks into stops the part of the walk against it and it slides along the rest;
//   - it stands on ground no steeper than `slopeLimit`; on steeper ground it slides down and cannot
//     walk up, and the edge of a kerb counts as the kerb's top;
//   - with no ground within the step height below it falls, gathering speed under the world's
//     gravity, until it lands.
// The mover keeps only its fall speed and whether it stands; everything it meets is read fresh
// from the world each move.
#include "engine/base/math.hpp"
#include "engine/physics/physics_settings.hpp"

namespace engine {

class Collider;
class SceneObject;

class CharacterMover {
public:
    // Moves `character` (which carries `shape`) by `walk` (metres this frame; its y is ignored) over
    // `seconds` of game time.
    void move(SceneObject& character, const Collider& shape, const Vec3& walk, float seconds,
              const CharacterSettings& settings);

    bool grounded() const { return grounded_; }
    float fallSpeed() const { return fallSpeed_; }  // metres per second, downwards
    // Forgets the fall, as after the character is placed somewhere.
    void reset();

private:
    struct Sweep;
    Vec3 stride(const Sweep& sweep, const Vec3& from, const Vec3& walk, float up, float fall, float snap);
    Vec3 comeDown(const Sweep& sweep, Vec3 at, float drop, float snap);

    bool grounded_ = false;
    float fallSpeed_ = 0;
};

}  // namespace engine
