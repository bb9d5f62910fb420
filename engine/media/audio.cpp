#include "engine/media/audio.hpp"

#include <cmath>

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"

namespace engine {

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    stopClip();
    clip_ = std::move(clip);
}

void AudioSource::play() {
    if (!clip_ || !isActiveAndEnabled()) return;
    state_ = State::Playing;
    time_ = 0;
}

void AudioSource::pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void AudioSource::unPause() {
    if (state_ == State::Paused) state_ = State::Playing;
}

void AudioSource::stopClip() {
    state_ = State::Stopped;
    time_ = 0;
}

void AudioSource::stop() {
    stopClip();
    const double now = world().time().realTime;
    for (OneShot& shot : oneShots_)
        if (shot.stoppedAt < 0 && now - shot.realTime < shot.clip->length) shot.stoppedAt = now;
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip || !isActiveAndEnabled()) return;
    oneShots_.push_back({std::move(clip), clamp01(volume() * volumeScale), world().time().realTime});
}

void AudioSource::onEnabled() {
    if (playOnAwake) play();
}

void AudioSource::onDisabled() { stop(); }

void AudioSource::onUpdate() {
    if (state_ != State::Playing || !clip_) return;
    time_ += world().time().realDeltaTime;
    const float length = clip_->length;
    if (time_ < length) return;
    if (!loop)
        stop();
    else
        time_ = length > 0 ? std::fmod(time_, length) : 0;
}

void registerAudioTypes() {
    registerComponent<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip_)
        .field("volume", &AudioSource::volume_)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .op("play", &AudioSource::play)
        .op("pause", &AudioSource::pause)
        .op("unPause", &AudioSource::unPause)
        .op("stop", &AudioSource::stop);
}

}  // namespace engine
