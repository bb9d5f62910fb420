#pragma once
// The game ships no sound files: every clip is made from its name and length when it is first needed.
// The name picks a voice, and the name also seeds the voice's choices (notes, noise), so a clip always
// sounds the same and two clips of one voice still differ:
//
//   EngineHum  names with "engine" or "motor": a harmonic tone on a low fundamental that loops
//              without a seam, for the car's engine (its pitch follows the rpm)
//   Horn       names with "horn": two square-ish tones a third apart, held for the clip's length
//   Click      names with "click", "btn", "button", "typing" or "door": short noise ticks, one every
//              kClickSpacing seconds
//   Music      names with "music", "song" or "theme": a melody on a pentatonic scale over a bass,
//              in notes that start and end at zero, so the clip loops cleanly
//   Coin       names with "coin": a short bright chime of two notes, the second a fourth above the
//              first and kCoinStep seconds after it (a third of the clip at most)
//   Fill       names with "fuel" or "fill": a low rumble of noise under gurgling bubbles (tones
//              gliding up), for fuel running into the tank
//   Spray      names with "wash" or "water": the hiss of high-passed noise, swelling gently, for a
//              car wash's jets
//   Cue        every other name (check-points, level complete, ...): a rising bell arpeggio
//
// Samples are mono, within -1..1, and round(length x sampleRate) long (at least one).
#include <string_view>
#include <vector>

#include "engine/services/assets.hpp"

namespace frontend {

enum class ClipVoice { EngineHum, Horn, Click, Music, Coin, Fill, Spray, Cue };

inline constexpr float kClickSpacing = 0.09f;     // seconds between the ticks of a Click clip
inline constexpr float kCoinStep = 0.08f;         // seconds from a Coin clip's first note to its second
inline constexpr float kEngineFundamental = 110;  // Hz of the EngineHum tone at pitch 1, before fitting the loop

ClipVoice voiceOf(std::string_view clipName);

std::vector<float> synthesiseClip(const engine::AudioClip& clip, int sampleRate);

}  // namespace frontend
