#pragma once
// Hearing the game in tests: a sound output on OpenAL's loopback device, stepped with the world one
// frame at a time, and the measures the tests take of what came out.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "app/frontend/sound_output.hpp"
#include "engine/engine_types.hpp"
#include "engine/runtime/world.hpp"

namespace frontend::testing {

inline constexpr int kRate = AudioOutputDevice::kSampleRate;
inline constexpr int kFramesPerStep = kRate / 60;  // one world frame at the default 1/60 s step

// Stereo samples, interleaved left, right.
struct Heard {
    std::vector<float> samples;

    std::size_t frames() const { return samples.size() / 2; }
    // Left + right halved, frames [from, to).
    std::vector<float> mono(std::size_t from, std::size_t to) const {
        std::vector<float> out;
        for (std::size_t i = from; i < std::min(to, frames()); ++i)
            out.push_back((samples[2 * i] + samples[2 * i + 1]) / 2);
        return out;
    }
    // One channel (0 left, 1 right), every frame.
    std::vector<float> channel(int side) const {
        std::vector<float> out;
        for (std::size_t i = 0; i < frames(); ++i) out.push_back(samples[2 * i + side]);
        return out;
    }
};

inline float rms(const std::vector<float>& samples) {
    if (samples.empty()) return 0;
    double sum = 0;
    for (const float s : samples) sum += double(s) * s;
    return static_cast<float>(std::sqrt(sum / samples.size()));
}

// The frequency in [low, high] Hz (scanned in 0.25 Hz steps) where a Hann-windowed DFT of the
// samples is strongest.
inline float dominantFrequency(const std::vector<float>& samples, float low, float high) {
    const double n = static_cast<double>(samples.size());
    std::vector<double> windowed(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        windowed[i] = samples[i] * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / n));
    float best = low;
    double bestPower = -1;
    for (float f = low; f <= high; f += 0.25f) {
        // The DFT term at f, turning a unit phasor by one sample's angle at a time.
        const double angle = 2 * std::numbers::pi * f / kRate;
        const double turnRe = std::cos(angle), turnIm = std::sin(angle);
        double re = 0, im = 0, phaseRe = 1, phaseIm = 0;
        for (const double s : windowed) {
            re += s * phaseRe;
            im += s * phaseIm;
            const double nextRe = phaseRe * turnRe - phaseIm * turnIm;
            phaseIm = phaseRe * turnIm + phaseIm * turnRe;
            phaseRe = nextRe;
        }
        if (re * re + im * im > bestPower) {
            bestPower = re * re + im * im;
            best = f;
        }
    }
    return best;
}

// A world with the engine's types and a loopback sound output.
class LoopbackTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { engine::registerEngineTypes(); }
    void SetUp() override {
        sound = SoundOutput::open(AudioDeviceKind::Loopback);
        ASSERT_NE(sound, nullptr) << "OpenAL's loopback device did not open";
    }

    // Runs `steps` world frames, updating the output after each and hearing that frame's samples.
    Heard hear(int steps) {
        Heard heard;
        for (int i = 0; i < steps; ++i) {
            world.step();
            sound->update(world);
            const std::vector<float> block = sound->render(kFramesPerStep);
            heard.samples.insert(heard.samples.end(), block.begin(), block.end());
        }
        return heard;
    }

    engine::World world;
    std::unique_ptr<SoundOutput> sound;
};

inline std::shared_ptr<engine::AudioClip> clipOf(const char* name, float length) {
    return std::make_shared<engine::AudioClip>(engine::AudioClip{name, length});
}

}  // namespace frontend::testing
