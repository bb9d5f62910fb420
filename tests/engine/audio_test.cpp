// Audio sources: volume clamping, play state, real-time playback and the bounded record of the sounds
// started.
#include "engine/media/audio.hpp"

#include <gtest/gtest.h>

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"
#include "engine/scene/scene_loader.hpp"
#include "tests/engine/temp_dir.hpp"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::World;

// A clip here is just a name and a length in seconds, enough for simulated playback. Tests compare
// the shared pointers, so identity matters as well as the name.
std::shared_ptr<AudioClip> clipOf(const char* name, float length) {
    return std::make_shared<AudioClip>(AudioClip{name, length});
}

class AudioTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { engine::registerAudioTypes(); }
    // The members below are initialised before this body runs, so the source is added first and
    // its automatic start is switched off afterwards. It has no clip at that point.
    AudioTest() {
        world.setFixedStep(0.1f);
        source.playOnAwake = false;
    }
    World world;
    // A reference into world, which must therefore be declared first.
    AudioSource& source = world.createObject("music").addComponent<AudioSource>();
    std::shared_ptr<AudioClip> song = clipOf("song", 1.0f);
};

TEST_F(AudioTest, VolumeIsClampedToZeroToOne) {
    // Each pair is the value set and the value expected back: one above the range, one below it
    // and one inside that must pass unchanged.
    for (const auto& [set, read] : std::vector<std::pair<float, float>>{{4.5f, 1}, {-0.2f, 0}, {0.45f, 0.45f}}) {
        source.setVolume(set);
        EXPECT_FLOAT_EQ(source.volume(), read) << "set " << set;
    }
    // Writing through the field's address bypasses setVolume, so the range has to hold for values
    // that never went through the setter.
    const auto* field = source.type().findField("volume");
    ASSERT_NE(field, nullptr);
    *static_cast<float*>(field->address(&source)) = 3;  // as a scene file writes it
    EXPECT_FLOAT_EQ(source.volume(), 1);
}

TEST_F(AudioTest, PlaybackRunsInRealTimeAndAClipThatIsNotLoopedStopsAtItsEnd) {
    source.setClip(song);
    source.play();
    world.setTimeScale(0);  // a paused game still plays its sound
    world.advanceFrames(5);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.5f, 1e-4f);
    // Six more frames bring playback to 1.1 s, past the 1 s clip. The source then stops and its
    // position returns to 0.
    world.advanceFrames(6);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0);
}

TEST_F(AudioTest, LoopedClipWrapsAround) {
    source.setClip(clipOf("engine hum", 0.25f));
    source.loop = true;
    source.play();
    // Four frames of a 0.25 s clip: 0.4 - 0.25 leaves 0.15 s into the second round. The remainder
    // must be kept, not dropped at the wrap.
    world.advanceFrames(4);  // 0.4 s of playback
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.15f, 1e-4f);
}

TEST_F(AudioTest, PitchIsKeptInRangeAndIsThePlaybackSpeed) {
    // The values 0 and 9 lie outside the range and read back as its lower and upper limit; 1.5
    // passes unchanged.
    for (const auto& [set, read] :
         std::vector<std::pair<float, float>>{{0, AudioSource::kMinPitch}, {9, AudioSource::kMaxPitch}, {1.5f, 1.5f}}) {
        source.setPitch(set);
        EXPECT_FLOAT_EQ(source.pitch(), read) << "set " << set;
    }
    source.setPitch(2);
    source.setClip(song);
    source.play();
    // Three frames at pitch 2 cover 0.3 x 2 = 0.6 s of the clip. Two more add 0.4 s and reach its
    // 1 s length exactly, which already counts as the end.
    world.advanceFrames(3);  // 0.3 s of real time
    EXPECT_NEAR(source.time(), 0.6f, 1e-4f);
    world.advanceFrames(2);  // at 1 s the clip has played out
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, AOneShotKeepsThePitchItStartedWithAndEndsSoonerWhenFaster) {
    source.setPitch(2);
    source.playOneShot(clipOf("horn", 1));
    // Lowering the pitch after the start must not stretch the sound already running: its 1 s at
    // pitch 2 still ends at 1 / 2 = 0.5 s.
    source.setPitch(1);
    const engine::PlayedSound shot = source.oneShots().front();
    EXPECT_FLOAT_EQ(shot.pitch, 2);
    EXPECT_NEAR(shot.endsAt(), 0.5, 1e-9);
    world.advanceFrames(6);  // past its end at double speed: stop() has nothing to cut off
    source.stop();
    // A negative stoppedAt means that the shot was not cut off. At 0.6 s it had already ended by
    // itself.
    EXPECT_LT(source.oneShots().front().stoppedAt, 0);
}

TEST_F(AudioTest, SpatialBlendIsClampedAndReadFromSceneFields) {
    EXPECT_FLOAT_EQ(source.spatialBlend(), 0);  // at the listener unless asked
    source.setSpatialBlend(1.4f);
    EXPECT_FLOAT_EQ(source.spatialBlend(), 1);
    // Both fields are written raw, the way a loader would, and must come back through their
    // accessors.
    for (const char* name : {"pitch", "spatialBlend"}) {
        const auto* field = source.type().findField(name);
        ASSERT_NE(field, nullptr) << name;
        *static_cast<float*>(field->address(&source)) = 0.5f;
    }
    EXPECT_FLOAT_EQ(source.pitch(), 0.5f);
    EXPECT_FLOAT_EQ(source.spatialBlend(), 0.5f);
}

TEST_F(AudioTest, PauseHoldsThePositionPlayStartsAgain) {
    source.setClip(song);
    source.play();
    world.advanceFrames(4);
    source.pause();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.isPaused());
    // Three paused frames add nothing, so the position stays at 0.4 s and unPause goes on from
    // there.
    world.advanceFrames(3);
    const float held = source.time();
    EXPECT_NEAR(held, 0.4f, 1e-4f);
    source.unPause();
    world.advanceFrames(1);
    EXPECT_NEAR(source.time(), 0.5f, 1e-4f);
    // Calling play on a source that is already playing starts the clip over, unlike unPause, which
    // keeps the position.
    source.play();
    EXPECT_EQ(source.time(), 0);
    EXPECT_TRUE(source.isPlaying());
}

// The clip is compared by identity: setting the same one leaves playback alone, while a different
// one stops it and does not start by itself.
TEST_F(AudioTest, ChangingTheClipStopsTheOnePlaying) {
    source.setClip(song);
    source.play();
    source.setClip(song);  // the same clip: goes on
    EXPECT_TRUE(source.isPlaying());
    source.setClip(clipOf("pause music", 3));
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, PlayOnAwakeStartsOnEachEnableAndDisablingSilencesTheSource) {
    auto& other = world.createObject("loading sound").addComponent<AudioSource>();
    // Disabled before it gets its clip, so the enabling further down is the first moment at which
    // it can start with something to play.
    other.setEnabled(false);
    other.setClip(song);
    EXPECT_FALSE(other.isPlaying());
    other.setEnabled(true);
    EXPECT_TRUE(other.isPlaying());
    world.advanceFrames(3);
    other.object().setActive(false);
    EXPECT_FALSE(other.isPlaying());
    other.play();  // an inactive source cannot play
    EXPECT_FALSE(other.isPlaying());
    // Activation starts the clip from the beginning; the 0.3 s played before it was silenced are
    // not resumed.
    other.object().setActive(true);
    EXPECT_TRUE(other.isPlaying());
    EXPECT_EQ(other.time(), 0);
}

// Two of the four calls leave a record. The call without a clip and the one on a disabled source
// are ignored.
TEST_F(AudioTest, OneShotsAreRecordedInOrderWithTheirVolumeAndTime) {
    source.setVolume(0.5f);
    const auto click = clipOf("click", 0.1f);
    const auto horn = clipOf("horn", 0.8f);
    source.playOneShot(click);
    world.advanceFrames(10);
    source.playOneShot(horn, 0.5f);
    source.playOneShot(nullptr);  // no clip: nothing
    source.setEnabled(false);
    source.playOneShot(click);  // disabled: nothing
    // Fatal on a wrong count, since the lines below index both entries.
    ASSERT_EQ(source.oneShots().size(), 2u);
    EXPECT_EQ(source.oneShots()[0].clip, click);
    EXPECT_FLOAT_EQ(source.oneShots()[0].volume, 0.5f);
    EXPECT_EQ(source.oneShots()[1].clip, horn);
    // The volume argument is multiplied by the source's own volume: 0.5 x 0.5 = 0.25. The click
    // was played without one and keeps the full 0.5.
    EXPECT_FLOAT_EQ(source.oneShots()[1].volume, 0.25f);
    // Ten frames of 0.1 s lie between the two shots.
    EXPECT_NEAR(source.oneShots()[1].realTime - source.oneShots()[0].realTime, 1.0, 1e-4);
    EXPECT_FALSE(source.isPlaying());  // one-shots are not the source's clip
}

// Without a clip, play() does nothing and leaves the source stopped.
TEST_F(AudioTest, PlayNeedsAClip) {
    source.play();
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, TheRecordKeepsClipsAndOneShotsWithGameAndRealTime) {
    // At half speed, two frames are 0.2 s of real time but 0.1 s of game time, so the two clocks
    // in a record can be told apart.
    world.setTimeScale(0.5f);
    source.setClip(song);
    world.advanceFrames(2);
    source.play();
    world.advanceFrames(2);
    source.playOneShot(clipOf("click", 0.1f));
    source.unPause();  // not a start: not recorded
    ASSERT_EQ(source.played().size(), 2u);
    const engine::PlayedSound& first = source.played()[0];
    const engine::PlayedSound& second = source.played()[1];
    EXPECT_EQ(first.clip, song);
    EXPECT_FALSE(first.oneShot);
    // Numbering starts at 1 and is shared by clip starts and one-shots, so the click that follows
    // gets 2.
    EXPECT_EQ(first.number, 1u);
    EXPECT_NEAR(first.realTime, 0.2, 1e-6);
    EXPECT_NEAR(first.time, 0.1, 1e-6);  // game time runs at half speed
    EXPECT_EQ(second.clip->name, "click");
    EXPECT_TRUE(second.oneShot);
    EXPECT_EQ(second.number, 2u);
    EXPECT_NEAR(second.realTime, 0.4, 1e-6);
    EXPECT_NEAR(second.time, 0.2, 1e-6);
    // oneShots() leaves out the clip start, though played() holds both.
    EXPECT_EQ(source.oneShots().size(), 1u);
}

TEST_F(AudioTest, TheRecordDropsTheOldestAndKeepsCounting) {
    const auto click = clipOf("click", 0.1f);
    // Three more starts than the record can hold push out numbers 1 to 3, so the oldest one left
    // is number 4. The numbers go on counting and do not restart at the size limit.
    for (std::size_t i = 0; i < AudioSource::kPlayedKept + 3; ++i) source.playOneShot(click);
    ASSERT_EQ(source.played().size(), AudioSource::kPlayedKept);
    EXPECT_EQ(source.played().front().number, 4u);
    EXPECT_EQ(source.played().back().number, AudioSource::kPlayedKept + 3);
}

TEST_F(AudioTest, SceneNamingAClipMissingFromTheAssetTableIsRejected) {
    const engine::testing::TempDir dir;
    const auto file = dir.path() / "radio.json";
    // The world has no audio clip named "Nope", so the check must return one message giving the
    // file, the JSON path of the field and the name found.
    engine::testing::writeFile(
        file,
        R"({"objects": [{"name": "Radio", "components": [{"type": "AudioSource", "fields": {"clip": "Nope"}}]}]})");
    EXPECT_EQ(engine::checkSceneFile(file, world.assets()),
              (std::vector<std::string>{
                  file.string() + ": $.objects[0].components[0].fields.clip: expected the name of an audio clip in "
                                  "the asset table, or null, found \"Nope\""}));
}

}  // namespace

// A component enabled early in a scene load starts a source that the load enables later: the music
// plays from the first frame, as it would if the source came first in the file.
TEST(AudioLoadOrder, ASourceStartedBeforeItsOwnEnableStepInTheSameLoadPlays) {
    // Calls play() on another source from its own enabling. The handle must be set by then,
    // although the load fills it in after the component has been added.
    struct Starter : engine::Component {
        engine::Handle<AudioSource> music;
        void onEnabled() override { music->play(); }
    };
    World world;
    world.scenes().add({"Level", 0, [] {
                            return [](World& w) {
                                // The hud is created before the music object, so its enable step
                                // comes first.
                                auto& starter = w.createObject("hud").addComponent<Starter>();
                                auto& music = w.createObject("music").addComponent<AudioSource>();
                                // With the automatic start off, the Starter's call is the one
                                // thing that can begin playback.
                                music.playOnAwake = false;
                                music.setClip(clipOf("theme", 60));
                                // Set last, which works because enabling waits until this build
                                // function has run.
                                starter.music = &music;
                            };
                        }});
    world.loadScene("Level");
    world.step();
    const AudioSource& music = *world.find("music")->getComponent<AudioSource>();
    EXPECT_TRUE(music.isPlaying());
    // Exactly one start is recorded, so the source's own later enabling neither lost the early
    // play() nor repeated it.
    ASSERT_EQ(music.played().size(), 1u);
}
