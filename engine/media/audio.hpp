#pragma once
// Audio sources: the sound state of the world. The front-end plays what the sources say; tests and the
// scenario runner read the same state.
//
// A source plays one clip at a time (play, pause, unPause, stop) and any number of one-shots on top
// (playOneShot). It keeps a record of the last kPlayedKept sounds it started, its clip and its
// one-shots in order, with their clip, game and real time, so the front-end can mix the one-shots
// still sounding and tests and scenarios can check what was heard. Older entries drop off; each
// entry's number keeps counting, so a reader can tell which entries it has not seen yet.
// Playback follows real time, not game time: pausing the game (time scale 0) does not pause sound.
// A source that is disabled, or whose object is inactive, is silent: play and playOneShot do nothing
// and disabling stops what was playing (a source whose enable step is still to come in the same scene
// load already plays). With playOnAwake a source starts its clip each time it is
// enabled. A clip that is not looped stops at its end. stop() (and so disabling) also cuts off the
// one-shots still sounding, as their `stoppedAt`; changing the clip leaves them alone.
// Pitch is a playback speed: at 2 the clip plays an octave higher and twice as fast, so its time runs
// at twice the real time; a one-shot keeps the pitch it started with. The spatial blend says where the
// listener hears the source: 0 (music, interface sounds) at the listener, 1 at the source's object,
// in between on the line from one to the other.
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/runtime/component.hpp"
#include "engine/services/assets.hpp"

namespace engine {

// One sound a source started.
struct PlayedSound {
    std::shared_ptr<AudioClip> clip;
    bool oneShot = false;      // playOneShot; else the source's clip, by play()
    float volume = 1;          // the source's volume (times a one-shot's own scale) when it started, 0..1
    double time = 0;           // when it started: the world's game time ...
    double realTime = 0;       // ... and real time
    double stoppedAt = -1;     // a one-shot that stop() cut off before its end: when (real time); else -1
    std::uint64_t number = 0;  // 1 for the source's first sound, 2 for the next, ...
    float pitch = 1;           // the source's pitch when it started

    // When a one-shot played out (real time), unless stop() cut it off before.
    double endsAt() const { return realTime + clip->length / pitch; }
};
using OneShot = PlayedSound;  // an entry of oneShots()

class AudioSource : public Component {
public:
    bool loop = false;
    bool playOnAwake = true;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Changing the clip stops the one playing; setting the same clip again changes nothing.
    void setClip(std::shared_ptr<AudioClip> clip);
    // Clamped to 0..1.
    float volume() const { return clamp01(volume_); }
    void setVolume(float volume) { volume_ = clamp01(volume); }
    static constexpr float kMinPitch = 0.1f;
    static constexpr float kMaxPitch = 3;
    // Kept within kMinPitch..kMaxPitch.
    float pitch() const;
    void setPitch(float pitch) { pitch_ = pitch; }
    // Clamped to 0..1.
    float spatialBlend() const { return clamp01(spatialBlend_); }
    void setSpatialBlend(float blend) { spatialBlend_ = clamp01(blend); }

    // Starts the clip from its beginning (also when paused or already playing); needs a clip and an
    // enabled, active source.
    void play();
    void pause();
    void unPause();
    void stop();
    void playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);

    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    float time() const { return time_; }  // seconds into the clip

    static constexpr std::size_t kPlayedKept = 64;
    // The last kPlayedKept sounds started, oldest first.
    const std::deque<PlayedSound>& played() const { return played_; }
    // The one-shots among them.
    std::vector<PlayedSound> oneShots() const;

    void onEnabled() override;
    void onDisabled() override;
    void onUpdate() override;

private:
    bool live() const;  // enabled on an active object
    friend void registerAudioTypes();
    enum class State { Stopped, Playing, Paused };
    void stopClip();
    void record(std::shared_ptr<AudioClip> clip, bool oneShot, float volume);

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1;
    float pitch_ = 1;
    float spatialBlend_ = 0;
    State state_ = State::Stopped;
    float time_ = 0;
    std::deque<PlayedSound> played_;
};

// Registers AudioSource, its scene fields and operations.
void registerAudioTypes();

}  // namespace engine
