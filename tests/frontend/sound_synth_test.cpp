// The clip synthesiser: a voice per kind of name, deterministic samples of the clip's length, and
// waveforms that do what their voice is for.
#include "app/frontend/sound_synth.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/frontend/loopback.hpp"

namespace {

using frontend::ClipVoice;
using frontend::synthesiseClip;
using frontend::testing::dominantFrequency;
using frontend::testing::kRate;
using frontend::testing::rms;

TEST(SoundSynth, TheNamePicksTheVoice) {
    // The telling word may stand anywhere in the name and in either case, as Fuel and Refuel show.
    // CarEngine, CarHorn2 and CarDoorOpen share a prefix yet get three voices, so the prefix must
    // not decide.
    const std::vector<std::pair<std::string, ClipVoice>> cases = {
        {"CarEngine", ClipVoice::EngineHum}, {"motor loop", ClipVoice::EngineHum}, {"CarHorn2", ClipVoice::Horn},
        {"BtnClick", ClipVoice::Click},      {"TextTyping", ClipVoice::Click},     {"CarDoorOpen", ClipVoice::Click},
        {"Music", ClipVoice::Music},         {"MenuSong", ClipVoice::Music},       {"CheckPoint", ClipVoice::Cue},
        {"LevelComplete", ClipVoice::Cue},   {"MenuMusic", ClipVoice::Music},      {"Typing", ClipVoice::Click},
        {"CarDoorClose", ClipVoice::Click},  {"Coins", ClipVoice::Coin},           {"CoinCount", ClipVoice::Coin},
        {"Fuel", ClipVoice::Fill},           {"Refuel", ClipVoice::Fill},          {"PetrolFilling", ClipVoice::Fill},
        {"Wash", ClipVoice::Spray},          {"WaterJet", ClipVoice::Spray},
    };
    for (const auto& [name, voice] : cases) EXPECT_EQ(frontend::voiceOf(name), voice) << name;
}

TEST(SoundSynth, EveryVoiceGivesTheClipsLengthWithinRangeTheSameEachTimeAndDifferentPerName) {
    // One name for each of the eight voices in the table above; a new voice needs a name here to
    // be covered.
    for (const char* name : {"CarEngine", "CarHorn", "BtnClick", "Music", "Coins", "Refuel", "Wash", "CheckPoint"}) {
        const engine::AudioClip clip{name, 0.75f};
        const std::vector<float> samples = synthesiseClip(clip, kRate);
        // This must stop the test on a mismatch: the peak search below dereferences its result,
        // which an empty vector does not allow.
        ASSERT_EQ(samples.size(), static_cast<std::size_t>(std::lround(0.75 * kRate))) << name;
        // The search compares magnitudes but returns the signed sample, hence the outer abs: for
        // -0.7 and 0.5 it finds -0.7 and gives 0.7.
        const float peak = std::abs(*std::max_element(samples.begin(), samples.end(),
                                                      [](float a, float b) { return std::abs(a) < std::abs(b); }));
        EXPECT_NEAR(peak, 0.7f, 1e-4f) << name;
        // Exact equality, so a voice that uses noise must draw the same noise on each call.
        EXPECT_EQ(synthesiseClip(clip, kRate), samples) << name;
        EXPECT_NE(synthesiseClip({std::string(name) + "2", 0.75f}, kRate), samples) << name;
    }
    // A clip of no length still yields one sample, never an empty buffer.
    EXPECT_EQ(synthesiseClip({"Empty", 0}, kRate).size(), 1u);
}

TEST(SoundSynth, TheEngineHumSitsOnItsFundamentalAndLoopsWithoutASeam) {
    const std::vector<float> hum = synthesiseClip({"CarEngine", 1.0f}, kRate);
    EXPECT_NEAR(dominantFrequency(hum, 50, 400), frontend::kEngineFundamental, 1);
    // Across the loop point the wave moves no more than between any two neighbouring samples.
    float largestStep = 0;
    // The largest step inside the wave is the yardstick for the seam: if neighbours differ by at
    // most 0.05, an end at 0.3 followed by a start at -0.3 would be a jump of 0.6, heard as a
    // click on each loop.
    for (std::size_t i = 1; i < hum.size(); ++i) largestStep = std::max(largestStep, std::abs(hum[i] - hum[i - 1]));
    EXPECT_LE(std::abs(hum.front() - hum.back()), largestStep);
}

TEST(SoundSynth, ClicksAreShortTicksAtTheirSpacingWithSilenceBetween) {
    const std::vector<float> clicks = synthesiseClip({"TextTyping", 0.5f}, kRate);
    const auto spacing = static_cast<std::size_t>(frontend::kClickSpacing * kRate);
    // Only whole spacings are visited, which keeps the iterators below inside the clip; a shorter
    // remainder at the end is left out.
    for (std::size_t tick = 0; tick + spacing <= clicks.size(); tick += spacing) {
        const auto at = clicks.begin() + static_cast<long>(tick);
        EXPECT_GT(rms({at, at + 100}), 0.05f) << "tick at " << tick;
        // Listens from halfway to the next tick until 10 samples before it, so a tick that starts
        // a sample early through rounding is not taken for noise.
        EXPECT_LT(rms({at + spacing / 2, at + spacing - 10}), 1e-3f) << "between ticks after " << tick;
    }
}

TEST(SoundSynth, MusicLoopsFromSilenceToSilenceAndIsHeardThroughout) {
    const std::vector<float> music = synthesiseClip({"Music", 8}, kRate);
    EXPECT_NEAR(music.front(), 0, 1e-3f);
    EXPECT_NEAR(music.back(), 0, 1e-2f);
    // Eight windows of one second cover the clip exactly, the last ending at its end. A silent
    // second fails, while a shorter rest between notes can pass.
    for (std::size_t second = 0; second < 8; ++second) {
        const auto at = music.begin() + static_cast<long>(second * kRate);
        EXPECT_GT(rms({at, at + kRate}), 0.05f) << "second " << second;
    }
}

TEST(SoundSynth, CoinsChimeTwiceAFourthApartAndFadeQuickly) {
    const std::vector<float> coins = synthesiseClip({"Coins", 0.5f}, kRate);
    // The first chime is measured over one step and the second over the next, so the clip must
    // last at least two steps.
    const auto step = static_cast<long>(frontend::kCoinStep * kRate);
    const float first = dominantFrequency({coins.begin(), coins.begin() + step}, 600, 1600);
    const float second = dominantFrequency({coins.begin() + step, coins.begin() + 2 * step}, 600, 1600);
    EXPECT_GT(first, 900);  // bright
    // Five semitones are 2^(5/12), about 1.335. The tolerance shuts out the neighbours, four
    // semitones at 1.260 and six at 1.414.
    EXPECT_NEAR(second / first, std::exp2(5.0f / 12), 0.02f);
    // A fifth of this half-second clip is 0.1 s; the last such stretch must have under 30% of the
    // level of the first.
    const long fifth = static_cast<long>(coins.size()) / 5;
    EXPECT_LT(rms({coins.end() - fifth, coins.end()}), 0.3f * rms({coins.begin(), coins.begin() + fifth}));
}

// How often the wave crosses zero, a second: high for a hiss, low for a rumble.
float crossingsPerSecond(const std::vector<float>& samples) {
    int crossings = 0;
    // Zero counts as positive, so a wave going -1, 0, 1 crosses once, not twice. A steady tone
    // crosses twice a cycle: 440 Hz gives about 880.
    for (std::size_t i = 1; i < samples.size(); ++i) crossings += (samples[i - 1] < 0) != (samples[i] < 0);
    return static_cast<float>(crossings) * kRate / static_cast<float>(samples.size());
}

// The loudest and the quietest 20 ms of the clip's middle, as a ratio of their levels.
float levelSwing(const std::vector<float>& samples) {
    const auto window = static_cast<std::size_t>(0.02 * kRate);
    float loudest = 0, quietest = 1e9f;
    // Skipping a tenth at each end keeps the fades from counting as swing. A 2 s clip is read from
    // 0.2 s to 1.8 s, about 80 windows.
    for (std::size_t at = samples.size() / 10; at + window <= samples.size() * 9 / 10; at += window) {
        const float level =
            rms({samples.begin() + static_cast<long>(at), samples.begin() + static_cast<long>(at + window)});
        loudest = std::max(loudest, level);
        quietest = std::min(quietest, level);
    }
    // A clip too short for one window leaves the starting values, 0 / 1e9, and so returns 0.
    return loudest / quietest;
}

TEST(SoundSynth, FuelRumblesAndGurglesWhileWaterHissesEvenly) {
    const std::vector<float> fuel = synthesiseClip({"Refuel", 2}, kRate);
    const std::vector<float> water = synthesiseClip({"Wash", 2}, kRate);
    // At two crossings a cycle, the limits match tones of about 750 Hz for fuel and 3000 Hz for
    // water.
    EXPECT_LT(crossingsPerSecond(fuel), 1500);
    EXPECT_GT(crossingsPerSecond(water), 6000);
    // The bounds leave a gap between 2 and 3, so the two sounds must differ clearly in evenness as
    // well as in pitch.
    EXPECT_GT(levelSwing(fuel), 3);
    EXPECT_LT(levelSwing(water), 2);
    for (const auto* clip : {&fuel, &water}) {  // faded in and out
        EXPECT_NEAR(clip->front(), 0, 1e-3f);
        EXPECT_NEAR(clip->back(), 0, 1e-3f);
    }
}

}  // namespace
