/*
 * Turns each frame's wishes into input events by comparing them with what is already held, so an
 * unchanged key sends nothing new.
 */
#include "app/autoplay/hands.hpp"

#include "engine/media/ui.hpp"
#include "engine/runtime/world.hpp"
#include "engine/services/input.hpp"

namespace autoplay {

bool Hands::press(engine::Button& button) { return button.click(); }

void Hands::settle() {
    engine::Input& input = world_.input();
    for (auto it = heldKeys_.begin(); it != heldKeys_.end();) {
        if (wantedKeys_.contains(*it) && !repress_.contains(*it)) {
            ++it;
            continue;
        }
        // A repressed key comes up here and is skipped by the loop below; it goes down again at
        // the next settle() that wants it.
        input.keyUp(*it);
        it = heldKeys_.erase(it);
    }
    for (const std::string& key : wantedKeys_)
        if (!repress_.contains(key) && heldKeys_.insert(key).second) input.keyDown(key);

    if (wantedFinger_ && finger_)
        input.touchMove(kFinger, *wantedFinger_);
    else if (wantedFinger_)
        input.touchDown(kFinger, *wantedFinger_);
    else if (finger_)
        input.touchUp(kFinger);
    finger_ = wantedFinger_;

    // Wishes last one frame: a key not asked for again is released next time.
    wantedKeys_.clear();
    repress_.clear();
    wantedFinger_.reset();
}

void Hands::letGo() {
    wantedKeys_.clear();
    repress_.clear();
    wantedFinger_.reset();
    settle();
}

}  // namespace autoplay
