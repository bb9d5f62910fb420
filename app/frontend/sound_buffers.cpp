/*
 * Makes an OpenAL buffer for a clip on first request and hands the same one out afterwards. The
 * name alone is the key, so clips that share a name share the first one's sound. The handles
 * belong to this class.
 */
#include "app/frontend/sound_buffers.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "app/frontend/sound_synth.hpp"

namespace frontend {

SoundBuffers::~SoundBuffers() {
    for (const auto& [name, buffer] : buffers_) alDeleteBuffers(1, &buffer);
}

ALuint SoundBuffers::bufferOf(const engine::AudioClip& clip) {
    if (const auto found = buffers_.find(clip.name); found != buffers_.end()) return found->second;
    // 16-bit mono: OpenAL places mono buffers in 3D, and every implementation takes this format.
    const std::vector<float> samples = synthesiseClip(clip, sampleRate_);
    // Clamping keeps loud samples from wrapping around in 16 bits: 1.5 becomes 32767, and 0.5
    // becomes 16384.
    std::vector<std::int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(),
                   [](float s) { return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767)); });
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // OpenAL copies the data, so `pcm` may go when this returns. The size is in bytes, two per
    // sample.
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                 sampleRate_);
    buffers_.emplace(clip.name, buffer);
    return buffer;
}

}  // namespace frontend
