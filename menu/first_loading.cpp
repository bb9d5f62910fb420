/*
 * Drives the start screen with one routine that swaps the panels, fills the bar and loads the next
 * scene. Enabling starts that routine after 0.1 s, StartGame after 3 s and the agree button at
 * once. The two ad requests run on timers of their own, counted from enabling and not from the
 * bar's progress.
 */
#include "menu/first_loading.hpp"

#include "ads/app_open_manager.hpp"
#include "core/preference_keys.hpp"
#include "engine/runtime/world.hpp"

namespace {
// Multiplied by Speed: at Speed 5 a frame adds 0.3, so a bar ending at 100 needs about 334 frames.
constexpr float kBarStep = 0.06f;
}

void FirstLoading::onEnabled() {
    world().prefs().setInt(PrefKeys::PravicyPolicy, 1);
    // Reset before the routine starts, since a value left above EndValue would end the bar at
    // once.
    loadingtimeStart = 0;
    if (world().prefs().getInt(PrefKeys::PravicyPolicy, 0) == 1) startRoutine(LoadingRoutine(SceneName, 0.1f));
    invoke("AP_Load", 4);
    invoke("AP_Show", 9);
}

void FirstLoading::StartGame() {
    if (world().prefs().getInt(PrefKeys::PravicyPolicy, 0) == 1) {
        startRoutine(LoadingRoutine(SceneName, 3));
        return;
    }
    PrivacyObj->setActive(true);
    startimage->setActive(false);
}

void FirstLoading::On_AgreeButton() {
    world().prefs().setInt(PrefKeys::PravicyPolicy, 1);
    startRoutine(LoadingRoutine(SceneName, 0));
}

void FirstLoading::AP_Load() { AppOpenManager::Instance->Btn_App_Load(); }
void FirstLoading::AP_Show() { AppOpenManager::Instance->Btn_App_Show(); }

// The scene name is taken by value, so the routine owns its copy across the waits.
engine::Routine FirstLoading::LoadingRoutine(std::string scene, float delay) {
    LoadingSound->setEnabled(true);
    co_await engine::WaitSeconds{delay};
    engine::SceneObject& bar = slider->object();
    bar.setActive(false);
    PrivacyObj->setActive(false);
    startimage->setActive(true);
    LoadingSound->play();
    bar.setActive(true);
    // The first step comes before the first wait, so the bar shows progress in the frame it
    // appears.
    while (barRunning()) {
        advanceBar(kBarStep);
        co_await engine::NextFrame{};
    }
    co_await engine::WaitSeconds{1};
    LoadingSound->setEnabled(false);
    co_await engine::WaitSeconds{1};
    world().loadScene(scene);
}

void registerFirstLoadingTypes() {
    auto type = engine::registerComponent<FirstLoading>("FirstLoading");
    type.field("Skip_Policy", &FirstLoading::Skip_Policy)
        .field("SceneName", &FirstLoading::SceneName)
        .field("Loadingscreen", &FirstLoading::Loadingscreen)
        .field("PrivacyObj", &FirstLoading::PrivacyObj)
        .field("startimage", &FirstLoading::startimage);
    addLoadingBarFields(type);
    type.field("LoadingSound", &FirstLoading::LoadingSound)
        .op("StartGame", &FirstLoading::StartGame)
        .op("On_AgreeButton", &FirstLoading::On_AgreeButton)
        .op("AP_Load", &FirstLoading::AP_Load)
        .op("AP_Show", &FirstLoading::AP_Show);
}
