/*
 * Tracks what a source is playing and how far it has got, in real time. The source's own clip has
 * a state and a position that onUpdate() moves on; one-shots have neither and exist only as
 * entries in the log. play() and playOneShot() first make sure of a clip and a live source, then
 * record() stores the volume, pitch and both clocks of that moment.
 */
#include "engine/media/audio.hpp"

#include <algorithm>
#include <cmath>

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"

namespace engine {

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    // Uses stopClip(), not stop(), so that one-shots sound on. The new clip waits for play().
    stopClip();
    clip_ = std::move(clip);
}

// During a scene load a source on an active object may be asked to play before its own enable step
// has come (the HUD starts its music from an earlier object): it counts as live from its flags.
bool AudioSource::live() const { return enabled() && object().activeInHierarchy(); }

// setPitch() and the scene field store the value unclamped, so the limits apply on reading. The
// minimum of 0.1 keeps endsAt() from dividing by zero.
float AudioSource::pitch() const { return std::clamp(pitch_, kMinPitch, kMaxPitch); }

void AudioSource::play() {
    if (!clip_ || !live()) return;
    state_ = State::Playing;
    time_ = 0;
    record(clip_, false, volume());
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
    // A 2 second one-shot at pitch 2, started at 10, ends at 11. Stopping at 10.5 marks it 10.5;
    // stopping only at 12 leaves -1. An earlier mark is kept.
    for (PlayedSound& shot : played_)
        if (shot.oneShot && shot.stoppedAt < 0 && now < shot.endsAt()) shot.stoppedAt = now;
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip || !live()) return;
    record(std::move(clip), true, clamp01(volume() * volumeScale));
}

void AudioSource::record(std::shared_ptr<AudioClip> clip, bool oneShot, float volume) {
    const Time& t = world().time();
    // Counts on from the last entry, as the size stops growing at 64: after the 65th sound the log
    // holds numbers 2 to 65.
    const std::uint64_t number = played_.empty() ? 1 : played_.back().number + 1;
    played_.push_back({std::move(clip), oneShot, volume, t.time, t.realTime, -1, number, pitch()});
    if (played_.size() > kPlayedKept) played_.pop_front();
}

std::vector<PlayedSound> AudioSource::oneShots() const {
    std::vector<PlayedSound> out;
    for (const PlayedSound& p : played_)
        if (p.oneShot) out.push_back(p);
    return out;
}

void AudioSource::onEnabled() {
    if (playOnAwake) play();
}

void AudioSource::onDisabled() { stop(); }

void AudioSource::onUpdate() {
    if (state_ != State::Playing || !clip_) return;
    time_ += world().time().realDeltaTime * pitch();
    const float length = clip_->length;
    if (time_ < length) return;
    // A loop keeps its overshoot: 3.2 seconds into a 3 second clip becomes 0.2. Length 0 is
    // handled apart because fmod by zero gives NaN.
    if (!loop)
        stop();
    else
        time_ = length > 0 ? std::fmod(time_, length) : 0;
}

void registerAudioTypes() {
    // These fields point at private members, open to this friend function, and bypass the setters;
    // the getters clamp volume, pitch and blend on reading.
    registerComponent<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip_)
        .field("volume", &AudioSource::volume_)
        .field("pitch", &AudioSource::pitch_)
        .field("spatialBlend", &AudioSource::spatialBlend_)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .op("play", &AudioSource::play)
        .op("pause", &AudioSource::pause)
        .op("unPause", &AudioSource::unPause)
        .op("stop", &AudioSource::stop);
}

}  // namespace engine
