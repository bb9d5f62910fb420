/*
 * Opens an OpenAL device with its context and, for the loopback kind, pulls mixed samples out of
 * it. open() wraps the device as soon as it has one, so a later failure lets the destructor give
 * back what was made so far. The stored render function also marks the kind: it is null for the
 * sound card.
 */
#include "app/frontend/audio_output_device.hpp"

namespace frontend {
namespace {

template <class Function>
Function extension(const char* name) {
    return reinterpret_cast<Function>(alcGetProcAddress(nullptr, name));
}

}  // namespace

std::unique_ptr<AudioOutputDevice> AudioOutputDevice::open(AudioDeviceKind kind) {
    std::unique_ptr<AudioOutputDevice> out;
    std::vector<ALCint> attributes;
    if (kind == AudioDeviceKind::Loopback) {
        const auto openLoopback = extension<LPALCLOOPBACKOPENDEVICESOFT>("alcLoopbackOpenDeviceSOFT");
        const auto render = extension<LPALCRENDERSAMPLESSOFT>("alcRenderSamplesSOFT");
        if (!openLoopback || !render) return nullptr;
        ALCdevice* device = openLoopback(nullptr);
        if (!device) return nullptr;
        out.reset(new AudioOutputDevice(device, render));
        attributes = {
            ALC_FREQUENCY, kSampleRate, ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
            ALC_HRTF_SOFT, ALC_FALSE,   ALC_OUTPUT_LIMITER_SOFT,  ALC_FALSE};
    } else {
        ALCdevice* device = alcOpenDevice(nullptr);
        if (!device) return nullptr;
        out.reset(new AudioOutputDevice(device, nullptr));
        attributes = {ALC_FREQUENCY, kSampleRate};
    }
    // ALC reads attribute pairs up to a zero; without it the read would run past the vector.
    attributes.push_back(0);
    out->context_ = alcCreateContext(out->device_, attributes.data());
    if (!out->context_ || !alcMakeContextCurrent(out->context_)) return nullptr;
    return out;
}

AudioOutputDevice::~AudioOutputDevice() {
    if (context_) {
        // A context must not be current when it is destroyed, and the device can close only after
        // its context is gone.
        if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
    }
    alcCloseDevice(device_);
}

std::vector<float> AudioOutputDevice::render(int frames) {
    if (!render_ || frames <= 0) return {};
    std::vector<float> samples(static_cast<std::size_t>(frames) * 2);
    render_(device_, samples.data(), frames);
    return samples;
}

}  // namespace frontend
