#pragma once
// Audio sources: the sound state of the world. The front-end plays what the sources say; tests and the
// scenario runner read the same state.
//
// A source plays one clip at a time (play, pause, unPause, stop) and any number of one-shots on top
// (playOneShot), which it records in order so the front-end can mix them and tests can check them.
// Playback follows real time, not game time: pausing the game (time scale 0) does not pause sound.
// A source that is disabled, or whose object is inactive, is silent: play and playOneShot do nothing
// and disabling stops what was playing. With playOnAwake a source starts its clip each time it is
// enabled. A clip that is not looped stops at its end. stop() (and so disabling) also cuts off the
// one-shots still sounding, as their `stoppedAt`; changing the clip leaves them alone.
#include <memory>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/runtime/component.hpp"
#include "engine/services/assets.hpp"

namespace engine {

struct OneShot {
    std::shared_ptr<AudioClip> clip;
    float volume = 1;       // the source's volume times the one-shot's own scale, 0..1
    double realTime = 0;    // when it was started (the world's real time)
    double stoppedAt = -1;  // when stop() cut it off before its end (real time); -1: it plays out
};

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
    const std::vector<OneShot>& oneShots() const { return oneShots_; }

    void onEnabled() override;
    void onDisabled() override;
    void onUpdate() override;

private:
    friend void registerAudioTypes();
    enum class State { Stopped, Playing, Paused };
    void stopClip();

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1;
    State state_ = State::Stopped;
    float time_ = 0;
    std::vector<OneShot> oneShots_;
};

// Registers AudioSource, its scene fields and operations.
void registerAudioTypes();

}  // namespace engine
