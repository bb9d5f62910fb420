// The sound output heard through OpenAL's loopback device: the engine sound revs with the car, a
// muted source is silent, the music follows its volume ramp, one-shots play once and stop with
// their source, and sources sound from where they are seen.
#include "app/frontend/sound_output.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/frontend/sound_synth.hpp"
#include "engine/kits/vehicle/vehicle.hpp"
#include "engine/media/audio.hpp"
#include "engine/media/render.hpp"
#include "engine/physics/physics.hpp"
#include "engine/runtime/tween.hpp"
#include "tests/frontend/loopback.hpp"

namespace {

using engine::AudioSource;
using frontend::testing::clipOf;
using frontend::testing::dominantFrequency;
using frontend::testing::kFramesPerStep;
using frontend::testing::kRate;
using frontend::testing::rms;

class SoundOutputTest : public frontend::testing::LoopbackTest {
protected:
    AudioSource& makeSource(const char* name, std::shared_ptr<engine::AudioClip> clip) {
        auto& audio = world.createObject(name).addComponent<AudioSource>();
        audio.playOnAwake = false;
        audio.setClip(std::move(clip));
        return audio;
    }
};

TEST_F(SoundOutputTest, TheEngineSoundRisesInFrequencyWithTheCarsRpm) {
    engine::SceneObject& carObject = world.createObject("car");
    auto& car = carObject.addComponent<engine::CarController>();
    carObject.addComponent<engine::RigidBody>();
    car.neutralGear = true;  // standing, the engine revs with the gas pedal
    engine::CarController::setActivePlayerVehicle(&car);
    AudioSource& engineSound = makeSource("carSound", clipOf("CarEngine", 2));
    engineSound.loop = true;
    engineSound.object().addComponent<engine::EngineSound>();
    engineSound.play();

    float previous = 0;
    for (const float throttle : {0.0f, 0.5f, 1.0f}) {
        car.throttleInput = throttle;
        hear(6);  // the pitch settles
        const frontend::testing::Heard heard = hear(30);
        const float frequency = dominantFrequency(heard.mono(0, heard.frames()), 60, 400);
        EXPECT_NEAR(frequency, frontend::kEngineFundamental * engineSound.pitch(), 1.5f) << "throttle " << throttle;
        EXPECT_GT(frequency, previous + 20) << "throttle " << throttle;
        previous = frequency;
    }
    engine::CarController::setActivePlayerVehicle(nullptr);
}

TEST_F(SoundOutputTest, AMutedSourceOrAZeroMasterVolumeIsSilent) {
    struct Case {
        float volume, master;
        bool heard;
    };
    AudioSource& music = makeSource("music", clipOf("Music", 30));
    music.play();
    for (const Case& c : {Case{1, 1, true}, Case{0, 1, false}, Case{1, 0, false}, Case{0.5f, 0.5f, true}}) {
        music.setVolume(c.volume);
        sound->setMasterVolume(c.master);
        hear(2);  // past the gain's smoothing
        const float level = rms(hear(20).samples);
        if (c.heard)
            EXPECT_GT(level, 0.02f) << "volume " << c.volume << " master " << c.master;
        else
            EXPECT_EQ(level, 0) << "volume " << c.volume << " master " << c.master;
    }
}

TEST_F(SoundOutputTest, TheMusicsLoudnessFollowsItsVolumeRamp) {
    // The same music twice, one source at full volume heard first for reference, then the other
    // ramped up from silence over a second, as the HUD brings the music in.
    constexpr int kSteps = 90;
    AudioSource& music = makeSource("music", clipOf("Music", 30));
    music.play();
    const frontend::testing::Heard reference = hear(kSteps);
    music.stop();
    hear(2);

    music.setVolume(0);
    music.play();
    world.tweens().value(music.object().ref(), 0, 1, 1.0f, [&music](float v) { music.setVolume(v); });
    for (int step = 0; step < kSteps; ++step) {
        const frontend::testing::Heard block = hear(1);
        const std::size_t from = static_cast<std::size_t>(step) * kFramesPerStep;
        const float full = rms(reference.mono(from, from + kFramesPerStep));
        if (full < 0.01f) continue;  // between two notes: nothing to compare
        EXPECT_NEAR(rms(block.mono(0, kFramesPerStep)) / full, music.volume(), 0.06f) << "step " << step;
    }
    EXPECT_FLOAT_EQ(music.volume(), 1);
}

TEST_F(SoundOutputTest, AOneShotPlaysOnceAndFreesItsSource) {
    AudioSource& cues = makeSource("sound", nullptr);
    hear(1);
    cues.playOneShot(clipOf("CheckPoint", 0.5f));
    const frontend::testing::Heard heard = hear(60);
    const std::size_t end = kRate / 2;
    EXPECT_GT(rms(heard.mono(0, kRate / 10)), 0.02f);
    EXPECT_GT(rms(heard.mono(end - kRate / 10, end - kRate / 50)), 1e-4f) << "rings to its end";
    EXPECT_EQ(rms(heard.mono(end + kFramesPerStep, heard.frames())), 0) << "and not again";
    EXPECT_EQ(sound->playingCount(), 0);
}

TEST_F(SoundOutputTest, OneShotsSoundTogetherAndStopWithTheirSource) {
    enum class Silencing { Stop, Disable, Deactivate, Destroy };
    for (const Silencing how : {Silencing::Stop, Silencing::Disable, Silencing::Deactivate, Silencing::Destroy}) {
        AudioSource& horn = makeSource("horn", clipOf("CarHorn", 5));
        horn.playOneShot(horn.clip());
        horn.playOneShot(clipOf("LevelComplete", 5));
        hear(3);
        EXPECT_EQ(sound->playingCount(), 2) << static_cast<int>(how);
        switch (how) {
        case Silencing::Stop: horn.stop(); break;
        case Silencing::Disable: horn.setEnabled(false); break;
        case Silencing::Deactivate: horn.object().setActive(false); break;
        case Silencing::Destroy: world.destroy(horn.object()); break;
        }
        hear(1);
        EXPECT_EQ(rms(hear(10).samples), 0) << static_cast<int>(how);
        EXPECT_EQ(sound->playingCount(), 0) << static_cast<int>(how);
    }
}

TEST_F(SoundOutputTest, PausedClipsAreSilentAndResumeWhereTheyWere) {
    // The music heard straight through, for reference, then again with two pauses: the first before
    // the output ever saw the source.
    AudioSource& music = makeSource("music", clipOf("Music", 30));
    music.play();
    const frontend::testing::Heard straight = hear(60);
    music.stop();
    hear(1);

    music.play();
    music.pause();
    EXPECT_EQ(rms(hear(10).samples), 0);
    music.unPause();
    const frontend::testing::Heard first = hear(30);
    music.pause();
    EXPECT_EQ(rms(hear(10).samples), 0);
    music.unPause();
    const frontend::testing::Heard second = hear(30);
    // Each resumed stretch goes on where the music was, as heard straight through (a few steps in,
    // past the fade of resuming).
    for (const auto& [heard, from] : {std::pair{&first, 0}, std::pair{&second, 30}})
        for (int step = 3; step < 30; ++step) {
            const std::size_t at = static_cast<std::size_t>(step) * kFramesPerStep;
            const std::size_t was = static_cast<std::size_t>(from + step) * kFramesPerStep;
            const std::vector<float> got = heard->mono(at, at + kFramesPerStep);
            const std::vector<float> expected = straight.mono(was, was + kFramesPerStep);
            std::vector<float> difference(got.size());
            for (std::size_t i = 0; i < got.size(); ++i) difference[i] = got[i] - expected[i];
            EXPECT_LE(rms(difference), 0.02f * rms(expected) + 1e-6f) << "stretch from " << from << " step " << step;
        }
    music.stop();
    hear(1);
    EXPECT_EQ(rms(hear(10).samples), 0);
}

TEST_F(SoundOutputTest, ASpatialSourceIsHeardFromItsSideOfTheCameraAndAFlatOneFromTheMiddle) {
    engine::SceneObject& camera = world.createObject("camera");
    camera.addComponent<engine::Camera>();
    camera.transform().setEulerAngles({0, 90, 0});  // looking along +x: +z is on its left
    struct Case {
        engine::Vec3 at;
        float blend;
        float rightOverLeft;  // > 1: louder on the right
    };
    for (const Case& c : {Case{{0, 0, -3}, 1, 1.5f}, Case{{0, 0, 3}, 1, 1 / 1.5f}, Case{{0, 0, 3}, 0, 1}}) {
        AudioSource& horn = makeSource("horn", clipOf("CarHorn", 2));
        horn.transform().setPosition(c.at);
        horn.setSpatialBlend(c.blend);
        horn.play();
        hear(2);
        const frontend::testing::Heard heard = hear(20);
        const float ratio = rms(heard.channel(1)) / rms(heard.channel(0));
        if (c.rightOverLeft > 1)
            EXPECT_GT(ratio, c.rightOverLeft) << c.at.z;
        else if (c.rightOverLeft < 1)
            EXPECT_LT(ratio, c.rightOverLeft) << c.at.z;
        else
            EXPECT_NEAR(ratio, 1, 0.01f) << "flat";
        world.destroy(horn.object());
    }
}

// The front-end tests run with OpenAL's null backend as the system's device (it mixes on its own
// thread and discards the sound), so the window's path through a real device is tried too.
TEST(SoundOutputDefaultDevice, PlaysTheWorldAndRendersNothingIntoMemory) {
    engine::World world;
    auto& music = world.createObject("music").addComponent<AudioSource>();
    music.setClip(clipOf("Music", 10));
    music.play();
    const std::unique_ptr<frontend::SoundOutput> sound =
        frontend::SoundOutput::open(frontend::AudioDeviceKind::Default);
    if (!sound && !std::getenv("ALSOFT_DRIVERS")) GTEST_SKIP() << "no sound card; ctest selects the null backend";
    ASSERT_NE(sound, nullptr);
    world.step();
    sound->update(world);
    EXPECT_EQ(sound->playingCount(), 1);
    EXPECT_TRUE(sound->render(kFramesPerStep).empty());
}

}  // namespace
