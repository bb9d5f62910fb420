#pragma once
// The particles of the particle effects, worked out afresh each frame from the game time alone, so
// drawing keeps no state and never changes the world: particle n of an effect leaves at n / rate
// seconds of game time and lives `lifetime` seconds, on a course of its own drawn from its number.
// Only effects that are playing with emission on show particles.
#include <vector>

#include "engine/base/math.hpp"

namespace engine {
class ParticleEffect;
class World;
}  // namespace engine

namespace frontend {

struct Billboard {
    engine::Vec3 centre;
    float size = 0;
    engine::Color color;
};

// Most particles one effect shows at once, whatever its rate and lifetime.
inline constexpr int kMostParticles = 2000;

// The particles of the world's shown effects, or of the given effects at game time `now`.
std::vector<Billboard> particles(const engine::World& world);
std::vector<Billboard> particles(const std::vector<const engine::ParticleEffect*>& effects, double now);

}  // namespace frontend
