#pragma once
// The OpenAL buffers of the game's clips: each clip is synthesised (sound_synth.hpp) the first time a
// source plays it, that is on the first frame of the scene that uses it, and kept by name until the
// output closes. Needs the output's context to be current.
#include <AL/al.h>

#include <map>
#include <string>

#include "engine/services/assets.hpp"

namespace frontend {

class SoundBuffers {
public:
    explicit SoundBuffers(int sampleRate) : sampleRate_(sampleRate) {}
    ~SoundBuffers();
    SoundBuffers(const SoundBuffers&) = delete;
    SoundBuffers& operator=(const SoundBuffers&) = delete;

    ALuint bufferOf(const engine::AudioClip& clip);

private:
    int sampleRate_;
    std::map<std::string, ALuint, std::less<>> buffers_;
};

}  // namespace frontend
