/*
 * Keeps coins and the level and mode values in the preference store, read or written on each call,
 * while the registered fields live in memory on a component that survives scene loads. Creation
 * publishes it through the static handle; enabling turns a zero balance into 100 and schedules the
 * copy of the stored level into CurrentLevel.
 */
#include "core/game_manager.hpp"

#include <limits>

#include "core/preference_keys.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"
#include "engine/services/preference_store.hpp"

engine::Handle<GameManager> GameManager::instance;

int addSaturated(int a, int b) {
    // Widening before the addition keeps the sum exact: 2147483647 + 1 gives 2147483648 here and
    // is clamped to 2147483647, where int arithmetic would overflow.
    const long long sum = static_cast<long long>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

int GameManager::Coins() const { return StoredCoins(world().prefs()); }
int GameManager::StoredCoins(engine::PreferenceStore& prefs) { return prefs.getInt(PrefKeys::TotalCoins, 0); }
void GameManager::setCoins(int value) { world().prefs().setInt(PrefKeys::TotalCoins, value); }
void GameManager::addCoins(int amount) { setCoins(addSaturated(Coins(), amount)); }

// The level unlock accessors in the header go through this same key, so setting the selection also
// sets the unlock value.
int GameManager::CurrentLevelSelection() const { return world().prefs().getInt(PrefKeys::TotalLevelUnlock, 0); }
void GameManager::setCurrentLevelSelection(int value) { world().prefs().setInt(PrefKeys::TotalLevelUnlock, value); }
int GameManager::_TotalModeUnlock() const { return world().prefs().getInt(PrefKeys::TotalModeUnlock, 0); }
void GameManager::set_TotalModeUnlock(int value) { world().prefs().setInt(PrefKeys::TotalModeUnlock, value); }

void GameManager::onCreated() {
    instance = this;  // a later manager replaces an earlier one
    world().keepAcrossLoads(object());
}

void GameManager::onEnabled() {
    if (Coins() == 0) setCoins(100);  // first launch, or any launch that starts at exactly 0
    // Called by name, so the string must match the op registered below; two seconds on, it
    // overwrites whatever CurrentLevel then holds.
    invoke("OnStartPlay", 2.0f);
    world().device().setSleepTimeoutNever();
}

void GameManager::LoadScene(std::string SceneName) { world().loadScene(SceneName); }

void GameManager::OnStartPlay() { CurrentLevel = CurrentLevelSelection(); }

bool GameManager::checkInternet() { return world().device().reachability() != engine::Reachability::NotReachable; }

void registerGameManagerTypes() {
    engine::registerComponent<GameManager>("GameManager")
        .field("CurrentLevel", &GameManager::CurrentLevel)
        .field("CurrentMode", &GameManager::CurrentMode)
        .field("ControllerId", &GameManager::ControllerId)
        .field("CurrentRimIndex", &GameManager::CurrentRimIndex)
        .field("Counter", &GameManager::Counter)
        .op("LoadScene", &GameManager::LoadScene)
        .op("OnStartPlay", &GameManager::OnStartPlay);
}
