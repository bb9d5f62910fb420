/*
 * Computes the billboards of every playing effect from the time alone. For each effect it finds
 * which particle numbers are alive now, then hashes each number with the effect's slot to get a
 * speed and course. The same number gives the same draws in every frame, which keeps a particle on
 * one path without storing it.
 */
#include "app/frontend/render_particles.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/frontend/render_world.hpp"
#include "engine/media/render.hpp"

namespace frontend {

namespace {

// A number in [-1, 1] drawn from a particle's number and a salt (a small integer hash).
float draw(std::uint64_t n, std::uint64_t salt) {
    std::uint64_t x = n * 0x9E3779B97F4A7C15ull + salt * 0xBF58476D1CE4E5B9ull;
    x ^= x >> 31;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 29;
    return static_cast<float>(x & 0xFFFFFF) / static_cast<float>(0xFFFFFF) * 2 - 1;
}

}  // namespace

std::vector<Billboard> particles(const engine::World& world) {
    return particles(shownComponents<const engine::ParticleEffect>(world), world.time().time);
}

std::vector<Billboard> particles(const std::vector<const engine::ParticleEffect*>& effects, double now) {
    std::vector<Billboard> out;
    for (const engine::ParticleEffect* effect : effects) {
        if (!effect->isPlaying() || !effect->emissionEnabled || effect->rate <= 0 || effect->lifetime <= 0) continue;
        const engine::Transform& t = effect->object().transform();
        const std::uint64_t salt = effect->object().handleId().slot;
        const auto last = static_cast<std::int64_t>(std::floor(now * effect->rate));
        // At time 10 with rate 20 and lifetime 2, last is 200 and first is 161: 40 particles. Past
        // the cap the oldest are dropped.
        const auto first =
            std::max<std::int64_t>(last - kMostParticles + 1,
                                   static_cast<std::int64_t>(std::floor((now - effect->lifetime) * effect->rate)) + 1);
        for (std::int64_t n = std::max<std::int64_t>(first, 0); n <= last; ++n) {
            // Subtracted in double before narrowing, so ages stay fine late in a long game.
            const float age = static_cast<float>(now - static_cast<double>(n) / effect->rate);
            if (age < 0 || age >= effect->lifetime) continue;
            const auto k = static_cast<std::uint64_t>(n);
            // Between half and the full speed of the effect.
            const float speed = effect->speed * (0.75f + 0.25f * draw(k, salt + 1));
            const engine::Vec3 course{draw(k, salt + 2) * effect->spread, 1, draw(k, salt + 3) * effect->spread};
            const float fade = 1 - age / effect->lifetime;
            engine::Color c = effect->color;
            c.a *= fade;
            // Placed from the effect's present transform, so particles already out move along with
            // it.
            out.push_back({t.position() + t.rotation().rotate(course * (speed * age)), effect->size, c});
        }
    }
    return out;
}

}  // namespace frontend
