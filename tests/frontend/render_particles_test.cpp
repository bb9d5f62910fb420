// Particles: a playing effect shows about rate x lifetime of them, fading, above its object; a
// stopped effect or one with its emission off shows none, and the same moment shows the same ones.
#include "app/frontend/render_particles.hpp"

#include <gtest/gtest.h>

#include "engine/media/render.hpp"
#include "engine/runtime/world.hpp"

namespace {

TEST(Particles, APlayingEffectShowsItsParticlesAboveItself) {
    engine::World world;
    engine::SceneObject& marker = world.createObject("Glow");
    marker.transform().setPosition({10, 0, 5});
    auto& effect = marker.addComponent<engine::ParticleEffect>();
    effect.rate = 40;
    effect.lifetime = 2;
    effect.spread = 0;
    world.advanceSeconds(3);

    const std::vector<frontend::Billboard> shown = frontend::particles(world);
    EXPECT_NEAR(static_cast<double>(shown.size()), 80, 2);
    for (const frontend::Billboard& b : shown) {
        EXPECT_NEAR(b.centre.x, 10, 1e-3);
        EXPECT_NEAR(b.centre.z, 5, 1e-3);
        EXPECT_GE(b.centre.y, 0);
        EXPECT_LE(b.centre.y, effect.speed * 2 * 1.01f);
        EXPECT_LE(b.color.a, effect.color.a);
    }
    EXPECT_EQ(frontend::particles(world).size(), shown.size()) << "the same moment, the same particles";

    effect.setEmission(false);
    EXPECT_TRUE(frontend::particles(world).empty());
    effect.setEmission(true);
    effect.stop();
    EXPECT_TRUE(frontend::particles(world).empty());
}

}  // namespace
