#include "app/frontend/sound_synth.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "engine/base/random.hpp"

namespace frontend {
namespace {

constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;
constexpr float kPeak = 0.7f;  // every clip is scaled to this peak, so voices mix at like levels
constexpr std::array<int, 5> kPentatonic = {0, 2, 4, 7, 9};

bool hasAny(const std::string& name, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(),
                       [&](std::string_view w) { return name.find(w) != std::string::npos; });
}

// FNV-1a of the name: the seed of the clip's choices.
std::uint64_t seedOf(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

// The frequency of a note `semitones` above `base` Hz.
float noteAbove(float base, int semitones) { return base * std::exp2(static_cast<float>(semitones) / 12); }

// A note of a pentatonic scale, counted in scale steps above `base` (5 steps to the octave).
float scaleNote(float base, int step) { return noteAbove(base, 12 * (step / 5) + kPentatonic[step % 5]); }

// 0 at both ends of a span of `length` seconds, rising over `attack` and falling over `release`.
float edges(float t, float length, float attack, float release) {
    const float in = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
    const float out = release > 0 ? std::clamp((length - t) / release, 0.0f, 1.0f) : 1.0f;
    return in * out;
}

struct Clip {
    std::vector<float> samples;
    float rate;
    float length;
    float timeOf(std::size_t i) const { return static_cast<float>(i) / rate; }
};

void engineHum(Clip& c, engine::Random& random) {
    // A whole number of periods fits the clip, so the loop has no seam.
    const float cycles = std::max(1.0f, std::round(kEngineFundamental * c.length));
    const float f = c.length > 0 ? cycles / c.length : kEngineFundamental;
    constexpr std::array<float, 4> partials = {1, 0.4f, 0.25f, 0.12f};
    std::array<float, 4> phases{};
    for (float& p : phases) p = random.range(0.0f, kTwoPi);
    for (std::size_t i = 0; i < c.samples.size(); ++i)
        for (std::size_t h = 0; h < partials.size(); ++h)
            c.samples[i] += partials[h] * std::sin(kTwoPi * f * static_cast<float>(h + 1) * c.timeOf(i) + phases[h]);
}

void horn(Clip& c, engine::Random& random) {
    const float low = random.range(370.0f, 415.0f);
    const std::array<float, 2> tones = {low, noteAbove(low, 4)};
    for (std::size_t i = 0; i < c.samples.size(); ++i) {
        const float t = c.timeOf(i);
        float v = 0;
        for (const float f : tones)
            for (const int odd : {1, 3, 5})
                v += std::sin(kTwoPi * f * static_cast<float>(odd) * t) / static_cast<float>(odd);
        c.samples[i] = v * edges(t, c.length, 0.01f, 0.03f);
    }
}

void clicks(Clip& c, engine::Random& random) {
    constexpr float kTickLength = 0.004f;
    const auto tickSamples = static_cast<std::size_t>(kTickLength * c.rate);
    for (float start = 0; start < c.length; start += kClickSpacing) {
        const float strength = random.range(0.7f, 1.0f);
        const auto first = static_cast<std::size_t>(start * c.rate);
        for (std::size_t i = first; i < std::min(first + tickSamples, c.samples.size()); ++i)
            c.samples[i] = strength * random.range(-1.0f, 1.0f) * std::exp(-(c.timeOf(i) - start) / 0.0015f);
    }
}

// Adds a tone of `f` Hz with its octave, shaped by `edges` over [start, start + length).
void addNote(Clip& c, float f, float start, float length, float level) {
    const auto first = static_cast<std::size_t>(start * c.rate);
    const auto end = std::min(c.samples.size(), static_cast<std::size_t>((start + length) * c.rate));
    for (std::size_t i = first; i < end; ++i) {
        const float t = c.timeOf(i) - start;
        const float tone = std::sin(kTwoPi * f * t) + 0.3f * std::sin(2 * kTwoPi * f * t);
        c.samples[i] += level * tone * std::exp(-2.5f * t / length) * edges(t, length, 0.01f, 0.02f);
    }
}

void music(Clip& c, engine::Random& random) {
    // A phrase of 16 notes in four bars, played again and again; notes are about a quarter second,
    // stretched so that whole notes fill the clip.
    constexpr int kPhrase = 16;
    std::array<int, kPhrase> melody{};
    int step = random.range(3, 8);
    for (int& note : melody) {
        note = step;
        step = std::clamp(step + random.range(-2, 3), 0, 10);
    }
    std::array<int, 4> roots{};
    for (int& root : roots) root = random.range(0, 5);
    const int notes = std::max(1, static_cast<int>(std::lround(c.length / 0.25f)));
    const float noteLength = c.length / static_cast<float>(notes);
    for (int n = 0; n < notes; ++n) {
        const float start = static_cast<float>(n) * noteLength;
        addNote(c, scaleNote(220, melody[n % kPhrase]), start, noteLength, 1);
        if (n % 4 == 0) addNote(c, scaleNote(55, roots[(n / 4) % 4]), start, std::min(4, notes - n) * noteLength, 0.6f);
    }
}

void cue(Clip& c, engine::Random& random) {
    const int count = random.range(2, 5);
    const int first = random.range(5, 10);
    const float spacing = 0.6f * c.length / static_cast<float>(count);
    for (int n = 0; n < count; ++n) {
        const float start = static_cast<float>(n) * spacing;
        const float f = scaleNote(262, first + n);
        const auto begin = static_cast<std::size_t>(start * c.rate);
        for (std::size_t i = begin; i < c.samples.size(); ++i) {
            const float t = c.timeOf(i) - start;
            const float bell = std::sin(kTwoPi * f * t) + 0.5f * std::sin(kTwoPi * 2.76f * f * t);
            c.samples[i] += bell * std::exp(-3 * t / c.length) * edges(c.timeOf(i), c.length, 0, 0.005f) *
                            edges(t, c.length, 0.003f, 0);
        }
    }
}

void coin(Clip& c, engine::Random& random) {
    // A bright chime and, kCoinStep later, one a fourth above it, each fading fast.
    const float low = random.range(940.0f, 1060.0f);
    const float second = std::min(kCoinStep, c.length / 3);
    addNote(c, low, 0, c.length, 0.8f);
    addNote(c, noteAbove(low, 5), second, c.length - second, 1);
}

// A one-pole low-pass filter: what it passes of the signal under `cutoff` Hz.
class LowPass {
public:
    LowPass(float cutoff, float rate) : k_(1 - std::exp(-kTwoPi * cutoff / rate)) {}
    float next(float in) { return low_ += k_ * (in - low_); }

private:
    float k_;
    float low_ = 0;
};

void fill(Clip& c, engine::Random& random) {
    // Fuel running into a tank: a low rumble of noise that glugs a few times a second, under bubbles,
    // short tones gliding up at random moments.
    LowPass first(250, c.rate), second(250, c.rate);
    const float glugs = random.range(5.0f, 8.0f), phase = random.range(0.0f, kTwoPi);
    for (std::size_t i = 0; i < c.samples.size(); ++i) {
        const float glug = std::max(0.0f, std::sin(kTwoPi * glugs * c.timeOf(i) + phase));
        c.samples[i] = 12 * second.next(first.next(random.range(-1.0f, 1.0f))) * (0.15f + 0.85f * glug);
    }
    for (float start = random.range(0.0f, 0.05f); start < c.length; start += random.range(0.03f, 0.09f)) {
        const float from = random.range(150.0f, 300.0f), to = from * random.range(1.5f, 2.5f);
        const float length = random.range(0.02f, 0.05f), level = random.range(0.3f, 0.6f);
        const auto begin = static_cast<std::size_t>(start * c.rate);
        const auto end = std::min(c.samples.size(), static_cast<std::size_t>((start + length) * c.rate));
        float turned = 0;
        for (std::size_t i = begin; i < end; ++i) {
            const float t = c.timeOf(i) - start;
            turned += kTwoPi * (from + (to - from) * t / length) / c.rate;
            c.samples[i] += level * std::sin(turned) * std::sin(std::numbers::pi_v<float> * t / length);
        }
    }
    for (std::size_t i = 0; i < c.samples.size(); ++i) c.samples[i] *= edges(c.timeOf(i), c.length, 0.02f, 0.05f);
}

void spray(Clip& c, engine::Random& random) {
    // Water from a nozzle: the hiss of noise above 2 kHz, swelling gently a few times a second.
    LowPass below(2000, c.rate);
    const float swell = random.range(2.0f, 4.0f), phase = random.range(0.0f, kTwoPi);
    for (std::size_t i = 0; i < c.samples.size(); ++i) {
        const float t = c.timeOf(i), white = random.range(-1.0f, 1.0f);
        c.samples[i] = (white - below.next(white)) * (0.85f + 0.15f * std::sin(kTwoPi * swell * t + phase)) *
                       edges(t, c.length, 0.03f, 0.08f);
    }
}

void scaleToPeak(std::vector<float>& samples) {
    float peak = 0;
    for (const float s : samples) peak = std::max(peak, std::abs(s));
    if (peak > 0)
        for (float& s : samples) s *= kPeak / peak;
}

}  // namespace

ClipVoice voiceOf(std::string_view clipName) {
    std::string name(clipName);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::tolower(ch); });
    if (hasAny(name, {"engine", "motor"})) return ClipVoice::EngineHum;
    if (hasAny(name, {"horn"})) return ClipVoice::Horn;
    if (hasAny(name, {"click", "btn", "button", "typing", "door"})) return ClipVoice::Click;
    if (hasAny(name, {"music", "song", "theme"})) return ClipVoice::Music;
    if (hasAny(name, {"coin"})) return ClipVoice::Coin;
    if (hasAny(name, {"fuel", "fill"})) return ClipVoice::Fill;
    if (hasAny(name, {"wash", "water"})) return ClipVoice::Spray;
    return ClipVoice::Cue;
}

std::vector<float> synthesiseClip(const engine::AudioClip& clip, int sampleRate) {
    const float length = std::max(0.0f, clip.length);
    const auto count = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(length * sampleRate)));
    Clip c{std::vector<float>(count, 0.0f), static_cast<float>(sampleRate), length};
    engine::Random random(seedOf(clip.name));
    switch (voiceOf(clip.name)) {
    case ClipVoice::EngineHum: engineHum(c, random); break;
    case ClipVoice::Horn: horn(c, random); break;
    case ClipVoice::Click: clicks(c, random); break;
    case ClipVoice::Music: music(c, random); break;
    case ClipVoice::Coin: coin(c, random); break;
    case ClipVoice::Fill: fill(c, random); break;
    case ClipVoice::Spray: spray(c, random); break;
    case ClipVoice::Cue: cue(c, random); break;
    }
    scaleToPeak(c.samples);
    return std::move(c.samples);
}

}  // namespace frontend
