// The window's settings in the preference store: they come back as saved, under keys of their own
// that leave the game's entries alone, and a value out of range reads as the default.
#include "app/window_settings.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/preference_keys.hpp"
#include "engine/services/preference_store.hpp"

namespace {

TEST(WindowSettings, ComeBackAsSavedBesideTheGamesEntries) {
    const auto prefs = engine::PreferenceStore::open(":memory:");
    // The game's entries go in before the save, so a save that cleared or overwrote them would
    // show up below.
    prefs->setInt(PrefKeys::TotalCoins, 350);
    prefs->setInt(PrefKeys::carsound, 1);
    EXPECT_EQ(app::WindowSettings::load(*prefs).size.width, 1280);  // nothing saved yet: the defaults

    app::WindowSettings saved;
    saved.size = {1600, 900};
    saved.fullScreen = true;
    saved.vsync = false;
    // Three steps of a tenth down from the default volume of 1, hence the 0.7 expected after
    // loading.
    saved.stepVolume(-3);
    saved.save(*prefs);

    const app::WindowSettings loaded = app::WindowSettings::load(*prefs);
    EXPECT_EQ(loaded.size.width, 1600);
    EXPECT_EQ(loaded.size.height, 900);
    EXPECT_TRUE(loaded.fullScreen);
    EXPECT_FALSE(loaded.vsync);
    EXPECT_FLOAT_EQ(loaded.masterVolume, 0.7f);
    EXPECT_EQ(prefs->getInt(PrefKeys::TotalCoins), 350);
    EXPECT_EQ(prefs->getInt(PrefKeys::carsound), 1);
    // Walks the whole store, so a new setting saved under a key without the window. prefix fails
    // here.
    for (const auto& entry : prefs->entries()) {
        const bool game = entry.key == PrefKeys::TotalCoins || entry.key == PrefKeys::carsound;
        EXPECT_TRUE(game || entry.key.starts_with("window.")) << entry.key;
    }
}

TEST(WindowSettings, AValueOutOfRangeReadsAsTheDefault) {
    struct Case {
        const char* key;
        float value;
    };
    // Each case gets a fresh store holding one bad value and nothing else, so every setting has to
    // come out as its default.
    for (const Case& c : {Case{"window.width", 0}, Case{"window.height", 100000}, Case{"window.fullScreen", 2},
                          Case{"window.vsync", -1}, Case{"window.masterVolume", 1.5f}}) {
        const auto prefs = engine::PreferenceStore::open(":memory:");
        // The volume is stored as a float. Cast to int, 1.5 would become 1, which is in range and
        // would test nothing.
        if (std::string(c.key) == "window.masterVolume")
            prefs->setFloat(c.key, c.value);
        else
            prefs->setInt(c.key, static_cast<int>(c.value));
        const app::WindowSettings s = app::WindowSettings::load(*prefs);
        const app::WindowSettings defaults;
        EXPECT_EQ(s.size.width, defaults.size.width) << c.key;
        EXPECT_EQ(s.size.height, defaults.size.height) << c.key;
        EXPECT_EQ(s.fullScreen, defaults.fullScreen) << c.key;
        EXPECT_EQ(s.vsync, defaults.vsync) << c.key;
        EXPECT_EQ(s.masterVolume, defaults.masterVolume) << c.key;
    }
}

TEST(WindowSettings, TheVolumeStepsInTenthsWithinItsRange) {
    app::WindowSettings s;
    s.stepVolume(1);
    EXPECT_FLOAT_EQ(s.masterVolume, 1);
    // Ten steps bring the volume from 1 to 0 and the last two have to stay there.
    for (int i = 0; i < 12; ++i) s.stepVolume(-1);
    EXPECT_FLOAT_EQ(s.masterVolume, 0);
    s.stepVolume(4);
    // Four steps up from a held 0 give 0.4; had the two extra steps down been counted, this would
    // be 0.2.
    EXPECT_FLOAT_EQ(s.masterVolume, 0.4f);
}

}  // namespace
