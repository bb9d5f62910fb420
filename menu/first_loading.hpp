#pragma once
// The app's first screen: records the privacy-policy acceptance, plays the loading sound, fills the
// bar (k = 0.06 a frame), asks the app-open ad manager to load at 4 s and to show at 9 s, and loads
// the main menu scene 2 s after the bar has passed EndValue.
//
// The app-open manager is required when its requests fall due; they are dropped with this screen
// when the next scene has loaded first.
#include <string>

#include "engine/media/audio.hpp"
#include "menu/loading_bar.hpp"

class FirstLoading : public LoadingBar {
public:
    bool Skip_Policy = false;         // read by nothing
    std::string SceneName;            // the scene loaded at the end
    engine::ObjectRef Loadingscreen;  // not touched here
    engine::ObjectRef PrivacyObj;     // the privacy panel with its agree button
    engine::ObjectRef startimage;     // the splash image shown while loading
    engine::Handle<engine::AudioSource> LoadingSound;

    void onEnabled() override;

    // Starts loading (3 s after the call) when the acceptance is stored, else shows the privacy panel.
    void StartGame();
    void On_AgreeButton();
    void AP_Load();
    void AP_Show();

private:
    engine::Routine LoadingRoutine(std::string scene, float delay);
};

void registerFirstLoadingTypes();
