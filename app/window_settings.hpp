#pragma once
// The window's own settings, kept in the preference store under keys of their own (all starting
// "window."), apart from the game's keys, so the menu's settings and the progress never meet them:
//
//   window.width, window.height   int: the window's size in points when it was last closed out of
//                                 full screen (1280 x 720 at first; 160 to 8192 each)
//   window.fullScreen             int 0 or 1: full screen (F11 toggles it)
//   window.vsync                  int 0 or 1: frames wait for the display's refresh (F9 toggles it)
//   window.masterVolume           float 0 to 1: the loudness of all sound (- and = step it by a tenth)
//
// A value out of its range (an edited store) reads as the default.
#include "app/frontend/render_surface.hpp"

namespace engine {
class PreferenceStore;
}

namespace app {

struct WindowSettings {
    frontend::PixelSize size{1280, 720};
    bool fullScreen = false;
    bool vsync = true;
    float masterVolume = 1;

    static WindowSettings load(const engine::PreferenceStore& prefs);
    void save(engine::PreferenceStore& prefs) const;
    // Steps the master volume by `tenths` of the whole, within 0..1.
    void stepVolume(int tenths);
};

}  // namespace app
