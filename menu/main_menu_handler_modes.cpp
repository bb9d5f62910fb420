// Mode selection: the stored unlock texts, the lock overlays and highlight, choosing a mode, the
// unlock requests and their grants, and the way back from a level list.
#include <algorithm>
#include <cctype>

#include "core/game_manager.hpp"
#include "core/preference_keys.hpp"
#include "engine/runtime/world.hpp"
#include "gameplay/reward_request.hpp"
#include "menu/car_selection_handler.hpp"
#include "menu/level_selection_handler.hpp"
#include "menu/main_menu_handler.hpp"

namespace {

// Three mode texts are loaded, so UnlockModeImage may hold at most three entries: UpdateUnockMode
// walks that list and would look past UnlockLevelsCheck at a fourth.
constexpr int kModes = 3;

// "true" or "false" in any letter case, blanks around ignored; any other text reads as locked.
bool unlockText(std::string text) {
    // The unsigned char parameter matters: std::isspace is undefined for a negative plain char.
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
    // base() of the reverse search points just past the last non-blank character. A text of blanks
    // only is already empty here, so nothing more is erased.
    text.erase(std::find_if_not(text.rbegin(), text.rend(), blank).base(), text.end());
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text == "true";
}

}  // namespace

// These two counts number the modes from one, the rest of the code from zero: "Two" belongs to
// mode 1 and "Three" to mode 2.
int MainMenuHandler::UnlockModeTwoCheckCount() const {
    return world().prefs().getInt(PrefKeys::UnlockModeTwocheckcount, 0);
}
void MainMenuHandler::setUnlockModeTwoCheckCount(int value) {
    world().prefs().setInt(PrefKeys::UnlockModeTwocheckcount, value);
}
int MainMenuHandler::UnlockModeThreeCheckCount() const {
    return world().prefs().getInt(PrefKeys::UnlockModeThreecheckcount, 0);
}
void MainMenuHandler::setUnlockModeThreeCheckCount(int value) {
    world().prefs().setInt(PrefKeys::UnlockModeThreecheckcount, value);
}

// On the very first opening the first ModesValueReset writes the texts and leaves CurrentMode
// alone; the second then finds the flag set and moves CurrentMode to mode 0, the one unlocked.
void MainMenuHandler::OnClickPlayeBtn() {
    ModesValueReset();
    ModeSelectionPanel->setActive(true);
    ModesValueReset();
    UnlockModeSelection();
    PanelsActivAtion("Mode");
    if (RewardRequest::AnalyticsOn()) world().analytics().logEvent("Game_ModeSelection");
}

void MainMenuHandler::ModesValueReset() {
    engine::PreferenceStore& prefs = world().prefs();
    const bool firstOpening = prefs.getInt(PrefKeys::oneTimeModeset, 0) == 0;
    // The defaults are written once, guarded by the stored flag, so later calls only read and
    // earned unlocks survive.
    if (firstOpening) {
        prefs.setInt(PrefKeys::oneTimeModeset, 1);
        prefs.setString(PrefKeys::indexed(PrefKeys::unlockModeCHeck, 0), "true");
        prefs.setString(PrefKeys::indexed(PrefKeys::unlockModeCHeck, 1), "false");
        prefs.setString(PrefKeys::indexed(PrefKeys::unlockModeCHeck, 2), "false");
    }
    UnlockLevelsCheck.resize(kModes);
    // The loop runs upwards and the last unlocked mode wins: texts true, false, true leave
    // CurrentMode at 2. If no text reads true, CurrentMode keeps its old value.
    for (int mode = 0; mode < kModes; ++mode) {
        UnlockLevelsCheck[mode] =
            unlockText(prefs.getString(PrefKeys::indexed(PrefKeys::unlockModeCHeck, mode), "false"));
        // The first opening loads the texts it wrote but leaves CurrentMode as it was.
        if (!firstOpening && UnlockLevelsCheck[mode]) CurrentMode = mode;
    }
}

void MainMenuHandler::UnlockModeSelection() {
    // Mode 1 also opens by a stored progress above 4 under "0CurrentLevelSelection", a key that nothing
    // writes, so mode 1 opens by its video.
    if (world().prefs().getInt(PrefKeys::CurrentLevelSelection0, 0) > 4)
        world().prefs().setString(PrefKeys::indexed(PrefKeys::unlockModeCHeck, 1), "true");
    // The reload has to follow the write above, because the delayed refresh draws from
    // UnlockLevelsCheck and not from the store.
    ModesValueReset();
    invoke("UpdateUnockMode", 0.5f);
}

// UnlockModeImage gives only the loop length here; the lock overlays and highlights are what
// change. Both of those lists need an entry for each of its indices.
void MainMenuHandler::UpdateUnockMode() {
    for (std::size_t i = 0; i < UnlockModeImage.size(); ++i) {
        const bool open = engine::at(UnlockLevelsCheck, static_cast<long long>(i), "UnlockLevelsCheck");
        engine::at(LoackModeImages, static_cast<long long>(i), "LoackModeImages")->setActive(!open);
        engine::at(Heighlights, static_cast<long long>(i), "Heighlights")->setActive(false);
    }
    // Highlights in the loop's range were switched off first, so within that range just the one of
    // CurrentMode ends up lit.
    engine::at(Heighlights, CurrentMode, "Heighlights (CurrentMode)")->setActive(true);
}

void MainMenuHandler::OnclickSelectMode(int value) {
    // The choice goes to the game manager, where UnlockLevelSelection reads it back. The
    // controller's own CurrentMode is untouched and still means the highest unlocked mode.
    if (GameManager::instance) GameManager::instance->CurrentMode = value;
    switch (value) {
    case 0:
        PanelsActivAtion("Mode1Level");
        LevelSelectionPanelMode1->setActive(true);
        if (RewardRequest::AnalyticsOn()) world().analytics().logEvent("Game_LevelSelection");
        break;
    case 1:
        PanelsActivAtion("Mode2Level");
        if (LevelSelectionPanelMode2) LevelSelectionPanelMode2->setActive(true);
        break;
    // Mode 2 has no level list: it brings up the loading screen directly instead of switching
    // panels.
    case 2: LoadingScreen->setActive(true); break;
    default: break;
    }
    ModeSelectionPanel->setActive(false);
}

void MainMenuHandler::OnClickUnlockModeRewadedAdShow(int value) {
    if (!online()) {
        ShowNoInternetPanel();
        return;
    }
    // Stored only once the connection check has passed; UnlockModesReward reads it later to know
    // which mode to grant.
    Indexvalue = value;
    // Cleared before the wait starts, or a mark left from an earlier reward would end the wait
    // after its first second.
    world().prefs().setInt(PrefKeys::LoadReward, 0);
    RewardPanel->setActive(true);
    startRoutine(RealTimeRewardWait());
}

// The first request of a menu scene keeps the panel up for 7 s of real time, every later one for 1 s.
engine::Routine MainMenuHandler::RealTimeRewardWait() {
    co_await engine::WaitRealSeconds{1};
    // If the reward is marked within the first second, the panel closes at once and
    // OnTimeRewadCheck stays false, so a later request in the same scene can still get the long
    // wait.
    if (world().prefs().getInt(PrefKeys::LoadReward, 0) == 0 && !OnTimeRewadCheck) {
        OnTimeRewadCheck = true;
        co_await engine::WaitRealSeconds{6};
    }
    RewardPanel->setActive(false);
}

// Differs from OnClickUnlockModeRewadedAdShow in its wait: this one uses the shared reward wait,
// which the coin offer also uses, with its own check step.
void MainMenuHandler::OnclickModeSkipReward(int value) {
    if (!online()) {
        ShowNoInternetPanel();
        return;
    }
    Indexvalue = value;
    startRewardWait("waitAD_now");
}

// Hides the lock at once and stores the unlock, but leaves UnlockLevelsCheck alone. The caller
// must reload it, or the next UpdateUnockMode would show the lock again.
void MainMenuHandler::announceUnlock(int mode, std::string message) {
    engine::at(LoackModeImages, mode, "LoackModeImages")->setActive(false);
    ShowNotificationPanel(std::move(message));
    world().prefs().setString(PrefKeys::indexed(PrefKeys::unlockModeCHeck, mode), "true");
}

void MainMenuHandler::UnlockModesReward() {
    if (Indexvalue == 2) {
        const int watched = UnlockModeThreeCheckCount();
        setUnlockModeThreeCheckCount(addSaturated(watched, 1));
        // The test uses the count from before this grant. Mode 2 takes two videos: with 0 stored
        // the first only announces one remaining, with 1 stored the second unlocks.
        if (watched <= 0) {
            ShowNotificationPanel("To Unlock 'Traffic Jam Mode' you have 1 watch video remaining!");
        } else {
            UnlockParticals->setActive(true);
            invoke("UpdateUnockMode", 1);
            announceUnlock(2, "You have Unlocked Traffic Jam Mode!");
        }
    } else if (Indexvalue == 1) {
        // One video is enough for mode 1, so the count is set rather than raised and repeated
        // grants leave it at 1.
        setUnlockModeTwoCheckCount(1);
        invoke("UpdateUnockMode", 1);
        UnlockParticals->setActive(true);
        announceUnlock(1, "You have Unlocked Parking Mode!");
    }
    // Runs after each outcome and loads the text just stored, well before the one-second refresh
    // fires. Unlocking mode 2 while mode 1 is still locked moves CurrentMode straight to 2.
    UnlockModeSelection();
}

void MainMenuHandler::OnClickLevelBackBtn() {
    // OnclickSelectMode hid this panel directly, so it is switched back on directly as well.
    ModeSelectionPanel->setActive(true);
    LevelSelectionPanelMode1->setActive(false);
    PanelsActivAtion("Mode");
}

// Passes the refresh to the list of the mode chosen in the game manager. Mode 2, an empty panel
// reference or a panel without the handler component ends the call quietly.
void MainMenuHandler::UnlockLevelSelection() {
    if (!GameManager::instance) return;
    const int mode = GameManager::instance->CurrentMode;
    const engine::ObjectRef panel = mode == 1   ? LevelSelectionPanelMode2
                                    : mode == 0 ? LevelSelectionPanelMode1
                                                : nullptr;
    if (!panel) return;
    if (LevelSelectionHandler* list = panel->getComponent<LevelSelectionHandler>()) list->UnlockLevelSelection();
}

// The scene must assign carSelectionHandler, which is used here without a check.
void MainMenuHandler::OnClickLevelSelectionBtn() {
    PanelsActivAtion("CarSelection");
    carSelectionHandler->SetStartSetting();
    if (RewardRequest::AnalyticsOn()) world().analytics().logEvent("Game_CarSelection");
}
