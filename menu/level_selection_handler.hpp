#pragma once
// The level list of one level-based mode, on that mode's level-list panel. Both lists show the one
// stored level progress p (the highest open level): levels up to p are open, the others locked, and
// level p carries the selected look and the highlight. Choosing a level hands it to the progress store
// and opens the garage.
//
// A stored progress at or beyond the number of level buttons is a scene-data error of the refresh
// (the list needs a button for every level play can open).
#include <memory>
#include <vector>

#include "engine/media/ui.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/services/assets.hpp"

class LevelSelectionHandler : public engine::Component {
public:
    std::vector<engine::Handle<engine::Image>> UnlockLevelImage;  // per level; its length is the levels
    std::vector<engine::ObjectRef> LevelHeighlights;
    std::vector<engine::Handle<engine::Image>> LoackLevelImages;  // the lock overlay of each level
    std::shared_ptr<engine::Sprite> SelectReffImage, UnlockReffImage, LockReffImage;

    // The list is refreshed each time its panel is shown.
    void onEnabled() override;

    void UnlockLevelSelection();
    void LevelSelectionStart();
    // Does not test the lock: a locked level's overlay keeps it from being pressed.
    void OnClickCurrentLevelbtn(int value);

private:
    // The stored progress, checked against the number of level buttons.
    int storedProgress() const;
};

void registerLevelSelectionHandlerTypes();
