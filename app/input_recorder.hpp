#pragma once
// `citydrive play --record FILE.scenario`: what the player does in the window, written as a scenario
// that replays it headless. The window steps the world at the fixed step, so frame counts are all a
// replay needs: the file loads the first scene, then gives each input with the frames stepped
// before it (`advance N frames`, then `key down w`, `touch down 0 960 540`, `press Canvas/Pause`,
// `app pause`), and ends with the frames since the last input and a check of where every moving
// thing (each active object with a rigid body that its path names) ended up.
#include <cstdint>
#include <iosfwd>
#include <string>

#include "app/frontend/platform_events.hpp"

namespace engine {
class World;
}

namespace app {

class InputRecorder : public frontend::InputObserver {
public:
    // Writes to `out` as the game goes, so most of a session survives a crash.
    InputRecorder(const engine::World& world, std::ostream& out);

    // The first scene has been loaded and the frame that applies it has run.
    void started();
    // One world step has run.
    void stepped() { ++pendingFrames_; }
    // The session is over: the last frames and the check of the final positions.
    void finish();

    void key(const std::string& name, bool down) override;
    void touch(TouchPhase phase, int finger, engine::Vec2 at) override;
    void press(const engine::Button& button) override;
    void appPaused(bool paused) override;

private:
    // Writes the frames stepped since the last line, then `line`.
    void write(const std::string& line);
    void flushFrames();

    const engine::World& world_;
    std::ostream& out_;
    std::int64_t pendingFrames_ = 0;
};

}  // namespace app
