#pragma once
// The window's events, fed to the game through the engine's input layer:
// - the mouse and touches are touches in canvas units (the window shows the first shown canvas's
//   reference resolution); the mouse is finger 0. A press that goes down and comes up on the same
//   button clicks it; while it is held the button shows pressed.
// - the keys the game reads are held keys: arrows, W/A/S/D, Space, E, L, H and Esc ("escape"); a key
//   going down also clicks the top-most shown button bound to it (Button::key), the HUD's pause
//   button to Esc for one.
// - a game controller holds the same keys: its left stick steers ("a"/"d"), its right trigger
//   accelerates ("w"), its left trigger brakes ("s"), A is the hand brake ("space"), B gets in or
//   out ("e"), Start pauses ("escape").
// - losing the focus pauses the app (World::setAppPaused) and gaining it resumes it.
// An observer (the recorder of `citydrive play --record`) is told of every input as it is fed.
#include <functional>
#include <map>
#include <string>

#include "app/frontend/render_surface.hpp"
#include "engine/media/ui.hpp"
#include "engine/runtime/handle.hpp"

namespace engine {
class World;
}

namespace frontend {

// Told of each input the window feeds the game, in the order fed, between world steps.
class InputObserver {
public:
    enum class TouchPhase { Down, Move, Up };

    virtual ~InputObserver() = default;
    virtual void key(const std::string& name, bool down) = 0;
    virtual void touch(TouchPhase phase, int finger, engine::Vec2 at) = 0;
    // A click on the button (after its touch went up on it).
    virtual void press(const engine::Button& button) = 0;
    virtual void appPaused(bool paused) = 0;
};

// What the player asked of the window itself: F11 full screen, F9 vsync, - and = the volume.
struct WindowRequests {
    bool quit = false;
    bool toggleFullScreen = false;
    bool toggleVSync = false;
    int volumeSteps = 0;  // tenths up (+) or down (-)
};

class WindowInput {
public:
    explicit WindowInput(engine::World& world) : world_(world) {}
    ~WindowInput();
    WindowInput(const WindowInput&) = delete;
    WindowInput& operator=(const WindowInput&) = delete;

    // Takes every waiting event.
    WindowRequests poll();
    // The button held down now, if any.
    const engine::Button* pressed() const { return pressed_.get(); }
    // Tells `observer` of every input from now on (none: nobody); it must outlive its use here.
    void setObserver(InputObserver* observer) { observer_ = observer; }

private:
    engine::Vec2 toCanvas(float x, float y, PixelSize window) const;
    engine::Button* buttonAt(engine::Vec2 canvasPoint) const;
    // The shown buttons in drawing order (canvas by canvas, each in hierarchy order): the last on top.
    void forEachShownButton(const std::function<void(engine::Button&)>& visit) const;
    void pointerDown(int finger, engine::Vec2 at);
    void pointerMove(int finger, engine::Vec2 at);
    void pointerUp(int finger, engine::Vec2 at);
    void key(const std::string& name, bool down);
    void hold(const std::string& key, bool held);
    void setAppPaused(bool paused);
    void controllerAxis(int axis, int value);

    engine::World& world_;
    engine::Handle<engine::Button> pressed_;
    std::map<std::string, bool> controllerKeys_;
    std::map<int, void*> controllers_;  // SDL_GameController by joystick instance id
    InputObserver* observer_ = nullptr;
};

}  // namespace frontend
