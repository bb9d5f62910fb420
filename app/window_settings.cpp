/*
 * Loads and saves the window settings through a preference store, and steps the volume. Loading
 * starts from the struct's defaults and replaces a value only when the stored one passes its
 * check. Saving writes the fields as they are, so range checking rests on the loading side.
 */
#include "app/window_settings.hpp"

#include <algorithm>
#include <cmath>

#include "engine/services/preference_store.hpp"

namespace app {

namespace {

constexpr const char* kWidth = "window.width";
constexpr const char* kHeight = "window.height";
constexpr const char* kFullScreen = "window.fullScreen";
constexpr const char* kVSync = "window.vsync";
constexpr const char* kMasterVolume = "window.masterVolume";
constexpr int kSmallest = 160;
constexpr int kLargest = 8192;

// A stored number other than 0 or 1 gives `def`: a 2 with `def` true reads as true.
bool flag(const engine::PreferenceStore& prefs, const char* key, bool def) {
    const int v = prefs.getInt(key, def ? 1 : 0);
    return v == 0 || v == 1 ? v == 1 : def;
}

}  // namespace

WindowSettings WindowSettings::load(const engine::PreferenceStore& prefs) {
    WindowSettings s;
    const int width = prefs.getInt(kWidth, s.size.width), height = prefs.getInt(kHeight, s.size.height);
    // Width and height are taken or refused together: a stored 1920 x 100 leaves the default 1280
    // x 720.
    if (width >= kSmallest && width <= kLargest && height >= kSmallest && height <= kLargest) s.size = {width, height};
    s.fullScreen = flag(prefs, kFullScreen, s.fullScreen);
    s.vsync = flag(prefs, kVSync, s.vsync);
    const float volume = prefs.getFloat(kMasterVolume, s.masterVolume);
    if (volume >= 0 && volume <= 1) s.masterVolume = volume;  // false for a NaN too
    return s;
}

void WindowSettings::save(engine::PreferenceStore& prefs) const {
    prefs.setInt(kWidth, size.width);
    prefs.setInt(kHeight, size.height);
    prefs.setInt(kFullScreen, fullScreen ? 1 : 0);
    prefs.setInt(kVSync, vsync ? 1 : 0);
    prefs.setFloat(kMasterVolume, masterVolume);
}

// From 0.72, a step of -1 gives 7.2 - 1 = 6.2, rounded to 6, so 0.6; from 1, a step of +1 is
// clamped back to 1.
void WindowSettings::stepVolume(int tenths) {
    // Whole tenths, so stepping down and up again comes back to the same value.
    masterVolume = std::clamp(std::round(masterVolume * 10 + static_cast<float>(tenths)) / 10, 0.0f, 1.0f);
}

}  // namespace app
