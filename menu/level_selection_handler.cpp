/*
 * Paints the level list from the one stored progress number, walking lists that run in parallel by
 * level. The refresh gives each level its open or locked look, then marks the level at the
 * progress. A press hands the level to GameManager, moves the marks to it and passes control to
 * MainMenuHandler.
 */
#include "menu/level_selection_handler.hpp"

#include <string>

#include "core/game_manager.hpp"
#include "core/preference_keys.hpp"
#include "engine/base/errors.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"
#include "menu/main_menu_handler.hpp"

void LevelSelectionHandler::onEnabled() { UnlockLevelSelection(); }

int LevelSelectionHandler::storedProgress() const {
    const int progress = world().prefs().getInt(PrefKeys::TotalLevelUnlock, 0);
    // With 10 buttons, progress 0 to 9 passes and 10 throws. An empty list rejects every value.
    if (progress < 0 || static_cast<std::size_t>(progress) >= UnlockLevelImage.size())
        throw engine::SceneDataError("the stored level progress " + std::to_string(progress) +
                                     " has no level button in UnlockLevelImage (" +
                                     std::to_string(UnlockLevelImage.size()) + " buttons)");
    return progress;
}

void LevelSelectionHandler::UnlockLevelSelection() {
    // Read before the loop, so a bad stored value throws while the list is still untouched.
    const int progress = storedProgress();
    for (std::size_t i = 0; i < UnlockLevelImage.size(); ++i) {
        const long long level = static_cast<long long>(i);
        // With progress 3, levels 0 to 3 are open and level 4 onwards is locked.
        const bool locked = level > progress;
        UnlockLevelImage[i]->sprite = locked ? LockReffImage : UnlockReffImage;
        engine::at(LoackLevelImages, level, "LoackLevelImages")->object().setActive(locked);
        engine::at(LevelHeighlights, level, "LevelHeighlights")->setActive(false);
    }
    // Must follow the loop, which has just cleared the highlights and given this level the plain
    // open sprite.
    engine::at(LevelHeighlights, progress, "LevelHeighlights")->setActive(true);
    UnlockLevelImage[static_cast<std::size_t>(progress)]->sprite = SelectReffImage;
}

void LevelSelectionHandler::LevelSelectionStart() { UnlockLevelSelection(); }

void LevelSelectionHandler::OnClickCurrentLevelbtn(int value) {
    // Without a GameManager the choice is not recorded, yet the rest still runs.
    if (GameManager::instance) GameManager::instance->CurrentLevel = value;
    const int progress = storedProgress();
    for (std::size_t i = 0; i < UnlockLevelImage.size(); ++i) {
        const long long level = static_cast<long long>(i);
        if (level <= progress) engine::at(LoackLevelImages, level, "LoackLevelImages")->sprite = UnlockReffImage;
        engine::at(LevelHeighlights, level, "LevelHeighlights")->setActive(false);
    }
    // The pressed level takes the highlight, not the progress: with progress 5 and value 2 it sits
    // on 2 until the next refresh.
    engine::at(LevelHeighlights, value, "LevelHeighlights")->setActive(true);
    engine::at(LoackLevelImages, value, "LoackLevelImages")->sprite = SelectReffImage;
    // Comes last, once the choice is recorded and marked. It needs a live menu, as the instance is
    // used untested.
    MainMenuHandler::instance->OnClickLevelSelectionBtn();
}

void registerLevelSelectionHandlerTypes() {
    engine::registerComponent<LevelSelectionHandler>("LevelSelectionHandler")
        .field("UnlockLevelImage", &LevelSelectionHandler::UnlockLevelImage)
        .field("LevelHeighlights", &LevelSelectionHandler::LevelHeighlights)
        .field("LoackLevelImages", &LevelSelectionHandler::LoackLevelImages)
        .field("SelectReffImage", &LevelSelectionHandler::SelectReffImage)
        .field("UnlockReffImage", &LevelSelectionHandler::UnlockReffImage)
        .field("LockReffImage", &LevelSelectionHandler::LockReffImage)
        .op("UnlockLevelSelection", &LevelSelectionHandler::UnlockLevelSelection)
        .op("LevelSelectionStart", &LevelSelectionHandler::LevelSelectionStart)
        .op("OnClickCurrentLevelbtn", &LevelSelectionHandler::OnClickCurrentLevelbtn);
}
