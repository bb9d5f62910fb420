#pragma once
// Touches and held keys, as the game reads them during a frame.
//
// The front-end (or the scenario runner) feeds events between frames: touchDown / touchMove /
// touchUp / touchCancel with a finger id and a position in screen pixels, keyDown / keyUp with a
// key name ("w", "a", "space", "left", ...; names are compared in lower case). During the next frame
// the game sees them; at the end of that frame World::step calls endFrame(), which advances them:
//
//   Began      -> Stationary (a touch pressed and released within one frame shows Began in that
//                 frame and Ended in the next, so neither phase is lost)
//   Moved      -> Stationary, unless it moves again
//   Ended, Canceled -> removed
//   deltas (movement since the previous frame) reset to zero; "pressed this frame" clears.
//
// Touches are listed in the order their fingers went down: touches()[0] is the oldest finger.
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.hpp"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int id = 0;
    Vec2 position;  // screen pixels
    Vec2 delta;     // movement during the current frame, in pixels
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // A finger goes down. A finger still down under this id moves there instead; an id whose touch
    // has ended or been canceled starts a new touch at the end of the list.
    void touchDown(int id, Vec2 position);
    // Unknown ids are ignored, as are moves of a finger that has already ended.
    void touchMove(int id, Vec2 position);
    void touchUp(int id);
    void touchCancel(int id);
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }

    void keyDown(std::string_view name);
    void keyUp(std::string_view name);
    bool keyHeld(std::string_view name) const;
    bool keyPressedThisFrame(std::string_view name) const;

    // Advances phases and clears per-frame state; World::step calls it at the end of each frame.
    void endFrame();

private:
    struct Key {
        std::string name;
        bool pressedThisFrame = true;
        bool releaseAtFrameEnd = false;  // released in the frame it was pressed
    };
    struct PendingEnd {
        int id;
        TouchPhase phase;
    };
    Touch* findTouch(int id);
    Key* findKey(std::string_view name);
    const Key* findKey(std::string_view name) const;
    void finish(int id, TouchPhase phase);

    std::vector<Touch> touches_;
    std::vector<PendingEnd> pendingEnds_;  // touches released in the frame they began
    std::vector<Key> keys_;                // held keys
};

}  // namespace engine
