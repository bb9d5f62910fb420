// Audio sources: stopping a source cuts off the one-shots still sounding on it.
#include <gtest/gtest.h>

#include "engine/media/audio.hpp"
#include "engine/runtime/world.hpp"

namespace {

TEST(AudioStop, StopCutsOffSoundingOneShotsButNotFinishedOnesNorAClipChange) {
    engine::World world;
    world.setFixedStep(0.1f);
    auto& source = world.createObject("sound").addComponent<engine::AudioSource>();
    const auto clip = [](const char* name, float length) {
        return std::make_shared<engine::AudioClip>(engine::AudioClip{name, length});
    };
    source.playOneShot(clip("click", 0.2f));
    source.playOneShot(clip("typing", 5));
    world.advanceSeconds(0.5);
    source.setClip(clip("loop", 10));  // a new clip: the one-shots sound on
    EXPECT_LT(source.oneShots()[1].stoppedAt, 0);
    source.stop();
    EXPECT_LT(source.oneShots()[0].stoppedAt, 0) << "it had already played out";
    EXPECT_NEAR(source.oneShots()[1].stoppedAt, 0.5, 1e-6);
    source.playOneShot(clip("horn", 1));
    source.setEnabled(false);  // disabling stops too
    EXPECT_NEAR(source.oneShots()[2].stoppedAt, 0.5, 1e-6);
    EXPECT_NEAR(source.oneShots()[1].stoppedAt, 0.5, 1e-6);
}

}  // namespace
