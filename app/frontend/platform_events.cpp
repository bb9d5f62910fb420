/*
 * Drains SDL's event queue and turns what it finds into pointer calls in canvas units, named key
 * calls and requests for the window. Mouse and finger events meet in the pointer methods; keyboard
 * and controller events meet in key(), the controller's by way of hold(), which lets only changes
 * through. These methods update the world's input first, then tell the observer, and only then
 * click a button, so an observer hears the raw input ahead of the press it led to.
 */
#include "app/frontend/platform_events.hpp"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "app/frontend/render_world.hpp"
#include "engine/runtime/world.hpp"

namespace frontend {

namespace {

constexpr int kStickDeadZone = 12000;  // of 32767
// Triggers read 0 to 32767, so a pull counts from about a quarter of the way.
constexpr int kTriggerPull = 8000;

// The game's name for a key, or "" for one it does not read.
std::string keyName(SDL_Keycode key) {
    switch (key) {
    case SDLK_UP: return "up";
    case SDLK_DOWN: return "down";
    case SDLK_LEFT: return "left";
    case SDLK_RIGHT: return "right";
    case SDLK_SPACE: return "space";
    case SDLK_ESCAPE: return "escape";
    case SDLK_w: return "w";
    case SDLK_a: return "a";
    case SDLK_s: return "s";
    case SDLK_d: return "d";
    case SDLK_e: return "e";
    case SDLK_l: return "l";
    case SDLK_h: return "h";
    default: return "";
    }
}

std::string controllerButtonKey(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return "space";
    case SDL_CONTROLLER_BUTTON_B: return "e";
    case SDL_CONTROLLER_BUTTON_START: return "escape";
    default: return "";
    }
}

// The keys that work the window rather than the game.
void windowKey(SDL_Keycode key, WindowRequests& requests) {
    if (key == SDLK_F11) requests.toggleFullScreen = true;
    if (key == SDLK_F9) requests.toggleVSync = true;
    // Steps add up over one poll: two presses of = and one of - leave volumeSteps at 1.
    if (key == SDLK_MINUS || key == SDLK_KP_MINUS) --requests.volumeSteps;
    if (key == SDLK_EQUALS || key == SDLK_PLUS || key == SDLK_KP_PLUS) ++requests.volumeSteps;
}

PixelSize windowSize(Uint32 windowId) {
    PixelSize size;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(window, &size.width, &size.height);
    return size;
}

}  // namespace

WindowInput::~WindowInput() {
    // GameWindow's destructor shuts SDL down, so this object has to be destroyed before the
    // window.
    for (auto& [id, controller] : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
}

engine::Vec2 WindowInput::toCanvas(float x, float y, PixelSize window) const {
    // The first shown canvas sets the scale for every pointer position; this size holds when none
    // is shown.
    engine::Vec2 reference{1920, 1080};
    const std::vector<engine::Canvas*> canvases = shownComponents<engine::Canvas>(world_);
    if (!canvases.empty()) reference = canvases.front()->referenceResolution;
    // A window without area would divide by zero below.
    if (window.width <= 0 || window.height <= 0) return {};
    // Window y runs down and canvas y runs up, hence the 1 - y. In a 960 by 540 window with a 1920
    // by 1080 reference, (240, 135) gives 0.25 * 1920 = 480 and 0.75 * 1080 = 810.
    return {x / static_cast<float>(window.width) * reference.x,
            (1 - y / static_cast<float>(window.height)) * reference.y};
}

// The last drawn of the shown buttons under the point: the one on top.
engine::Button* WindowInput::buttonAt(engine::Vec2 p) const {
    engine::Button* found = nullptr;
    forEachShownButton([&](engine::Button& button) {
        const auto* rect = button.object().getComponent<engine::UIRect>();
        if (!rect) return;
        const engine::UIArea a = rect->canvasArea();
        // All four edges count as inside, and a later hit replaces an earlier one, so where two
        // buttons touch or overlap the later drawn wins.
        if (p.x >= a.min.x && p.x <= a.min.x + a.size.x && p.y >= a.min.y && p.y <= a.min.y + a.size.y) found = &button;
    });
    return found;
}

void WindowInput::forEachShownButton(const std::function<void(engine::Button&)>& visit) const {
    for (const engine::Canvas* canvas : canvasesInDrawOrder(world_))
        for (engine::Button* button : canvas->object().getComponentsInChildren<engine::Button>())
            if (button->isActiveAndEnabled()) visit(*button);
}

void WindowInput::pointerDown(int finger, engine::Vec2 at) {
    world_.input().touchDown(finger, at);
    if (observer_) observer_->touch(InputObserver::TouchPhase::Down, finger, at);
    // buttonAt does not look at interactable, so a disabled button on top blocks the one beneath
    // it instead of letting the press through.
    if (engine::Button* button = buttonAt(at); button && button->interactable) pressed_ = button;
}

void WindowInput::pointerMove(int finger, engine::Vec2 at) {
    world_.input().touchMove(finger, at);
    if (observer_) observer_->touch(InputObserver::TouchPhase::Move, finger, at);
}

void WindowInput::pointerUp(int finger, engine::Vec2 at) {
    world_.input().touchUp(finger);
    if (observer_) observer_->touch(InputObserver::TouchPhase::Up, finger, at);
    engine::Button* held = pressed_.get();
    // Emptied before click() runs, so pressed() no longer names the button by then, and emptied
    // also when the pointer came up elsewhere and nothing is clicked.
    pressed_ = nullptr;
    if (!held || buttonAt(at) != held) return;
    if (observer_) observer_->press(*held);
    held->click();
}

// Callers send only real changes: poll() drops keyboard repeats and hold() drops unchanged states.
// That is what keeps one press from clicking a bound button more than once.
void WindowInput::key(const std::string& name, bool down) {
    if (down)
        world_.input().keyDown(name);
    else
        world_.input().keyUp(name);
    if (observer_) observer_->key(name, down);
    if (!down) return;
    engine::Button* top = nullptr;
    forEachShownButton([&](engine::Button& button) {
        // Keeps the last match. If that one is not interactable, the key clicks nothing: no lower
        // button with the same binding is tried.
        if (button.key == name) top = &button;
    });
    if (top && top->interactable) {
        if (observer_) observer_->press(*top);
        top->click();
    }
}

void WindowInput::setAppPaused(bool paused) {
    world_.setAppPaused(paused);
    if (observer_) observer_->appPaused(paused);
}

void WindowInput::hold(const std::string& key, bool held) {
    // A key not seen before starts as not held, so a stick at rest sends no release. Without the
    // comparison, each small movement of a stick past its threshold would send the key down again.
    bool& state = controllerKeys_[key];
    if (state == held) return;
    state = held;
    this->key(key, held);
}

void WindowInput::controllerAxis(int axis, int value) {
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
        // Both keys are settled from every value: 5000 is inside the dead zone and releases both,
        // while a jump from -20000 to 20000 releases "a" and presses "d" from one event.
        hold("a", value < -kStickDeadZone);
        hold("d", value > kStickDeadZone);
    } else if (axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        hold("w", value > kTriggerPull);
    } else if (axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) {
        hold("s", value > kTriggerPull);
    }
}

WindowRequests WindowInput::poll() {
    WindowRequests requests;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: requests.quit = true; break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) setAppPaused(true);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) setAppPaused(false);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key sends further key-down events; passed on, they would toggle full screen
            // or click a button again and again.
            if (e.key.repeat) break;
            if (e.type == SDL_KEYDOWN) windowKey(e.key.keysym.sym, requests);
            const std::string name = keyName(e.key.keysym.sym);
            if (!name.empty()) key(name, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches arrive as finger events too.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            const engine::Vec2 at =
                toCanvas(static_cast<float>(e.button.x), static_cast<float>(e.button.y), windowSize(e.button.windowID));
            if (e.type == SDL_MOUSEBUTTONDOWN)
                pointerDown(0, at);
            else
                pointerUp(0, at);
            break;
        }
        case SDL_MOUSEMOTION:
            // A touch has no hovering, so the mouse moves finger 0 only while its left button is
            // down.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
            pointerMove(0, toCanvas(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y),
                                    windowSize(e.motion.windowID)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Finger positions come as shares of the window.
            const engine::Vec2 at = toCanvas(e.tfinger.x, e.tfinger.y, {1, 1});
            // Finger 0 is the mouse, so touches start at 1: id 0 becomes 1 and id 1003 becomes 4.
            const int finger = static_cast<int>(e.tfinger.fingerId % 1000) + 1;
            if (e.type == SDL_FINGERDOWN)
                pointerDown(finger, at);
            else if (e.type == SDL_FINGERUP)
                pointerUp(finger, at);
            else
                pointerMove(finger, at);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // The added event carries a device index, but the removed event carries an instance
            // id, so the map's key is asked of the opened controller.
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which))
                controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // A controller that could not be opened has no entry, and its removal is passed over.
            if (auto found = controllers_.find(e.cdevice.which); found != controllers_.end()) {
                SDL_GameControllerClose(static_cast<SDL_GameController*>(found->second));
                controllers_.erase(found);
            }
            break;
        case SDL_CONTROLLERAXISMOTION: controllerAxis(e.caxis.axis, e.caxis.value); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const std::string key = controllerButtonKey(e.cbutton.button);
            if (!key.empty()) hold(key, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        }
        default: break;
        }
    }
    return requests;
}

}  // namespace frontend
