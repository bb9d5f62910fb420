#pragma once
// The game's sound: plays the world's audio sources (engine/media/audio.hpp) through OpenAL. It only
// reads the world; the game never calls it.
//
// How the window uses it:
//   auto sound = frontend::SoundOutput::open(frontend::AudioDeviceKind::Default);  // nullptr: no sound card
//   ... every frame, after the world has stepped:  if (sound) sound->update(world);
//   sound->setMasterVolume(volume);                 // the window's volume setting, 0..1
// Headless runs (scenarios, the autoplay bot, tests) open no device. Tests open the loopback device
// and hear a known number of samples with render().
//
// Each update():
//   - every audio source enabled on an active object has an OpenAL source of its own for its clip,
//     with the source's volume as gain, its pitch, its loop flag and its place as heard from the
//     listener (sound_listener.hpp); the listener's gain is the master volume;
//   - the clip follows the source's state: a clip started since the last look (the record of played
//     sounds tells by its numbers), or playing where it has not been started yet (a source seen for
//     the first time, a new clip, a source first seen paused), plays from the source's time; pause,
//     unPause and stop pause, resume and stop it;
//   - one-shots recorded since the last look that are still sounding start on pooled OpenAL sources
//     at their recorded volume and pitch, as far into the clip as real time has run since they
//     started; they follow their source's place and stop when stop() cuts them off;
//   - a source that is disabled, inactive or destroyed goes silent with its one-shots.
#include <AL/al.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app/frontend/audio_output_device.hpp"
#include "app/frontend/sound_buffers.hpp"

namespace engine {
class AudioSource;
struct PlayedSound;
class World;
}  // namespace engine

namespace frontend {

struct Listener;

class SoundOutput {
public:
    // nullptr when the device cannot be opened.
    static std::unique_ptr<SoundOutput> open(AudioDeviceKind kind);
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    void update(const engine::World& world);

    float masterVolume() const { return masterVolume_; }
    void setMasterVolume(float volume);  // clamped to 0..1

    // Loopback: the next `frames` sample frames of the mix, interleaved left, right (at
    // AudioOutputDevice::kSampleRate). Default device: empty.
    std::vector<float> render(int frames) { return device_->render(frames); }

    // OpenAL sources playing now, clips and one-shots.
    int playingCount() const;

private:
    explicit SoundOutput(std::unique_ptr<AudioOutputDevice> device);

    // The mirror of one audio source.
    struct Voice {
        ALuint source = 0;
        std::uint64_t seen = 0;  // the number of the last record entry looked at
        bool started = false;    // the clip it holds has been started
        bool live = false;       // found in this update
    };
    struct OneShotVoice {
        ALuint source = 0;
        std::uint64_t owner = 0;   // key of the audio source
        std::uint64_t number = 0;  // its record entry
    };

    void mirrorClip(Voice& voice, const engine::AudioSource& audio, ALuint buffer);
    void startOneShots(const Voice& voice, const engine::AudioSource& audio, std::uint64_t key, double now);
    void cutStoppedOneShots(const engine::AudioSource& audio, std::uint64_t key);
    void placeVoices(const engine::AudioSource& audio, const Voice& voice, std::uint64_t key, const Listener& listener);
    void releaseIdleVoices();
    ALuint takeSource();
    void giveBack(ALuint source);

    // Destroyed in reverse: the sources and buffers go before the device's context.
    std::unique_ptr<AudioOutputDevice> device_;
    SoundBuffers buffers_{AudioOutputDevice::kSampleRate};
    std::map<std::uint64_t, Voice> voices_;
    std::vector<OneShotVoice> oneShots_;
    std::vector<ALuint> spare_;
    float masterVolume_ = 1;
};

}  // namespace frontend
