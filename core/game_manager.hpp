#pragma once
// The progress store: lives for the whole run of the app, carries the menu's choices (level, mode,
// rim, control scheme) into the gameplay scene in memory, wraps the coin balance and the level unlock,
// loads scenes by name and grants the starting coins.
#include <string>

#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"

namespace engine {
class PreferenceStore;
}  // namespace engine

class GameManager : public engine::Component {
public:
    static engine::Handle<GameManager> instance;

    int CurrentLevel = 0;
    int CurrentMode = 0;
    int ControllerId = 0;
    int CurrentRimIndex = 0;
    int Counter = 0;

    // Straight to the preference store on every access; nothing is cached.
    int Coins() const;
    // The balance as stored, for a reader that may run without a manager (a gameplay scene started
    // on its own still shows the player's coins).
    static int StoredCoins(engine::PreferenceStore& prefs);
    void setCoins(int value);
    // Adds to the balance, saturating at the int limits instead of overflowing.
    void addCoins(int amount);
    int CurrentLevelSelection() const;
    void setCurrentLevelSelection(int value);
    int _TotalLevelUnlock() const { return CurrentLevelSelection(); }
    void set_TotalLevelUnlock(int value) { setCurrentLevelSelection(value); }
    int _TotalModeUnlock() const;
    void set_TotalModeUnlock(int value);

    void onCreated() override;
    void onEnabled() override;

    void LoadScene(std::string SceneName);
    void OnStartPlay();
    // Reports whether the device can reach the internet, so the callers' no-internet panels show when
    // it cannot (a constant true would report success without checking).
    bool checkInternet();
};

void registerGameManagerTypes();

// Saturating int addition for coin arithmetic.
int addSaturated(int a, int b);
