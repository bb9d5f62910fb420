#pragma once
// The OpenAL device and context the sound output plays through.
//
//   Default   the system's sound card; a machine without one has none, and open() gives nullptr
//   Loopback  no sound card at all: OpenAL mixes into memory when render() asks, which is how tests
//             hear the game (stereo float samples, no limiter, no head-related filtering, so what
//             comes out is the plain mix)
//
// Opening makes the device's context the current one: OpenAL has one current context per process,
// so only one device is open at a time.
#include <AL/alc.h>
#include <AL/alext.h>

#include <memory>
#include <vector>

namespace frontend {

enum class AudioDeviceKind { Default, Loopback };

class AudioOutputDevice {
public:
    static constexpr int kSampleRate = 44100;

    // nullptr when there is no such device or it cannot take a context.
    static std::unique_ptr<AudioOutputDevice> open(AudioDeviceKind kind);
    ~AudioOutputDevice();
    AudioOutputDevice(const AudioOutputDevice&) = delete;
    AudioOutputDevice& operator=(const AudioOutputDevice&) = delete;

    bool isLoopback() const { return render_ != nullptr; }
    // Loopback: mixes the next `frames` sample frames, interleaved left, right. Default: empty.
    std::vector<float> render(int frames);

private:
    AudioOutputDevice(ALCdevice* device, LPALCRENDERSAMPLESSOFT render) : device_(device), render_(render) {}

    ALCdevice* device_;
    ALCcontext* context_ = nullptr;
    LPALCRENDERSAMPLESSOFT render_;
};

}  // namespace frontend
