/*
 * Mirrors a world's audio sources onto OpenAL sources, once per update. Each source found active
 * has a Voice for its clip, and its one-shots run on extra OpenAL sources tied to it by key.
 * Within an update the clip is mirrored, new one-shots start, stopped ones are cut and all of them
 * are placed; only then does the voice's seen number move on. What was not found or has finished
 * is released at the end, and its OpenAL source goes to a spare list that later voices draw from.
 */
#include "app/frontend/sound_output.hpp"

#include <algorithm>

#include "app/frontend/sound_listener.hpp"
#include "engine/media/audio.hpp"
#include "engine/runtime/scene_object.hpp"
#include "engine/runtime/world.hpp"

namespace frontend {
namespace {

// Distances in metres: full loudness up to kNearDistance, then falling off inversely with distance.
constexpr float kNearDistance = 5;

// The slot fills the high 32 bits and the generation the low ones: slot 3, generation 2 gives 3 *
// 2^32 + 2. A handle that reuses a slot under a new generation therefore gets a voice of its own.
std::uint64_t keyOf(const engine::AudioSource& audio) {
    const engine::HandleId id = audio.handleId();
    return (static_cast<std::uint64_t>(id.slot) << 32) | id.generation;
}

ALint stateOf(ALuint source) {
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

// Plays `source` from `seconds` into its buffer, from whatever state it was in.
void playFrom(ALuint source, float seconds) {
    // Rewinding comes first because it resets the offset; on a source that is not playing, the
    // offset set next is taken up by alSourcePlay.
    alSourceRewind(source);
    alSourcef(source, AL_SEC_OFFSET, seconds);
    alSourcePlay(source);
}

void place(ALuint source, const engine::Vec3& heard) { alSource3f(source, AL_POSITION, heard.x, heard.y, heard.z); }

// Gives nullptr when the record holds no entry of that number, so callers must check before
// reading it.
const engine::PlayedSound* entryOf(const engine::AudioSource& audio, std::uint64_t number) {
    for (const engine::PlayedSound& entry : audio.played())
        if (entry.number == number) return &entry;
    return nullptr;
}

}  // namespace

std::unique_ptr<SoundOutput> SoundOutput::open(AudioDeviceKind kind) {
    std::unique_ptr<AudioOutputDevice> device = AudioOutputDevice::open(kind);
    if (!device) return nullptr;
    // The distance model belongs to the current context, so it can only be set once the device is
    // open.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    return std::unique_ptr<SoundOutput>(new SoundOutput(std::move(device)));
}

SoundOutput::SoundOutput(std::unique_ptr<AudioOutputDevice> device) : device_(std::move(device)) {}

// Giving every source back first gathers them all in spare_, so one call deletes them. It also
// detaches their buffers, and the members, device included, still exist while this body runs.
SoundOutput::~SoundOutput() {
    for (const auto& [key, voice] : voices_) giveBack(voice.source);
    for (const OneShotVoice& shot : oneShots_) giveBack(shot.source);
    alDeleteSources(static_cast<ALsizei>(spare_.size()), spare_.data());
}

void SoundOutput::setMasterVolume(float volume) { masterVolume_ = engine::clamp01(volume); }

// Each comparison adds 0 or 1; a paused voice is not counted.
int SoundOutput::playingCount() const {
    int count = 0;
    for (const auto& [key, voice] : voices_) count += stateOf(voice.source) == AL_PLAYING;
    for (const OneShotVoice& shot : oneShots_) count += stateOf(shot.source) == AL_PLAYING;
    return count;
}

void SoundOutput::update(const engine::World& world) {
    alListenerf(AL_GAIN, masterVolume_);
    const Listener listener = listenerOf(world);
    const double now = world.time().realTime;
    // Every voice starts as not found; the walk below marks those it meets, and
    // releaseIdleVoices() drops the rest.
    for (auto& [key, voice] : voices_) voice.live = false;
    for (const engine::SceneObject* root : world.roots())
        for (const engine::AudioSource* audio : root->getComponentsInChildren<engine::AudioSource>()) {
            if (!audio->isActiveAndEnabled()) continue;
            const std::uint64_t key = keyOf(*audio);
            auto [found, added] = voices_.try_emplace(key);
            Voice& voice = found->second;
            if (added) voice.source = takeSource();
            voice.live = true;
            mirrorClip(voice, *audio, audio->clip() ? buffers_.bufferOf(*audio->clip()) : 0);
            startOneShots(voice, *audio, key, now);
            cutStoppedOneShots(*audio, key);
            placeVoices(*audio, voice, key, listener);
            // This must stay after the calls above, which compare entry numbers with the old value
            // to tell what is new. With an empty record the old number is kept.
            if (!audio->played().empty()) voice.seen = audio->played().back().number;
        }
    releaseIdleVoices();
}

void SoundOutput::mirrorClip(Voice& voice, const engine::AudioSource& audio, ALuint buffer) {
    ALint bound = 0;
    alGetSourcei(voice.source, AL_BUFFER, &bound);
    // OpenAL refuses to change the buffer of a playing or paused source, hence the stop before the
    // swap. Clearing started makes the new clip begin at the audio source's own time.
    if (static_cast<ALuint>(bound) != buffer) {
        alSourceStop(voice.source);
        alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(buffer));
        voice.started = false;
    }
    alSourcef(voice.source, AL_GAIN, audio.volume());
    alSourcef(voice.source, AL_PITCH, audio.pitch());
    alSourcei(voice.source, AL_LOOPING, audio.loop ? AL_TRUE : AL_FALSE);
    if (!buffer) return;

    // play() since the last look starts the clip again, also when it was paused straight after.
    if (std::any_of(audio.played().begin(), audio.played().end(),
                    [&](const auto& entry) { return !entry.oneShot && entry.number > voice.seen; }))
        voice.started = false;
    const ALint state = stateOf(voice.source);
    // A started clip whose OpenAL source has already run to its end matches neither inner case, so
    // it is not played a second time while the world still counts it as playing.
    if (audio.isPlaying()) {
        if (!voice.started) {
            playFrom(voice.source, audio.time());
            voice.started = true;
        } else if (state == AL_PAUSED) {
            alSourcePlay(voice.source);
        }
    } else if (audio.isPaused()) {
        if (state == AL_PLAYING) alSourcePause(voice.source);
    } else if (state == AL_PLAYING || state == AL_PAUSED) {
        alSourceStop(voice.source);
    }
}

void SoundOutput::startOneShots(const Voice& voice, const engine::AudioSource& audio, std::uint64_t key, double now) {
    for (const engine::PlayedSound& entry : audio.played()) {
        // Skips clip entries, entries already looked at, and those cut off or played out before
        // this update could start them. A new voice has seen 0, so the end time is what keeps old
        // entries quiet.
        if (!entry.oneShot || entry.number <= voice.seen || entry.stoppedAt >= 0 || now >= entry.endsAt()) continue;
        const ALuint source = takeSource();
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffers_.bufferOf(*entry.clip)));
        alSourcef(source, AL_GAIN, entry.volume);
        alSourcef(source, AL_PITCH, entry.pitch);
        alSourcei(source, AL_LOOPING, AL_FALSE);
        // The offset counts seconds of the clip, not of real time, so elapsed time is multiplied
        // by pitch: 0.5 s after the start at pitch 2, playback begins 1 s in.
        playFrom(source, static_cast<float>((now - entry.realTime) * entry.pitch));
        oneShots_.push_back({source, key, entry.number});
    }
}

// Only stops the sound; releaseIdleVoices() then finds it no longer playing and recycles it in the
// same update. A one-shot whose entry has left the record plays on to its end.
void SoundOutput::cutStoppedOneShots(const engine::AudioSource& audio, std::uint64_t key) {
    for (const OneShotVoice& shot : oneShots_) {
        if (shot.owner != key) continue;
        const engine::PlayedSound* entry = entryOf(audio, shot.number);
        if (entry && entry->stoppedAt >= 0) alSourceStop(shot.source);
    }
}

void SoundOutput::placeVoices(const engine::AudioSource& audio, const Voice& voice, std::uint64_t key,
                              const Listener& listener) {
    const engine::Vec3 heard = heardAt(listener, audio.transform().position(), audio.spatialBlend());
    place(voice.source, heard);
    for (const OneShotVoice& shot : oneShots_)
        if (shot.owner == key) place(shot.source, heard);
}

// Sources that were not found this time are silenced or gone, and one-shots that have played out
// free their OpenAL source for the next.
void SoundOutput::releaseIdleVoices() {
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (it->second.live) {
            ++it;
            continue;
        }
        giveBack(it->second.source);
        it = voices_.erase(it);
    }
    // Runs after the voices are pruned, so a missing owner means its audio source was not found
    // this time and the one-shot is cut even in mid-sound.
    std::erase_if(oneShots_, [&](const OneShotVoice& shot) {
        const auto owner = voices_.find(shot.owner);
        if (owner != voices_.end() && stateOf(shot.source) == AL_PLAYING) return false;
        giveBack(shot.source);
        return true;
    });
}

// The reference distance is set once, since giveBack() leaves it alone. With OpenAL's default
// rolloff of 1, a sound 10 m away plays at 5 / 10 = half gain. Gain, pitch, looping and position
// may be left from an earlier use, so the caller sets them.
ALuint SoundOutput::takeSource() {
    ALuint source = 0;
    if (spare_.empty()) {
        alGenSources(1, &source);
        alSourcef(source, AL_REFERENCE_DISTANCE, kNearDistance);
    } else {
        source = spare_.back();
        spare_.pop_back();
    }
    return source;
}

// Detaching the buffer means the next voice to take this source finds 0 bound and so binds its own
// clip afresh.
void SoundOutput::giveBack(ALuint source) {
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    spare_.push_back(source);
}

}  // namespace frontend
