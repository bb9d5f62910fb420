// The window's input, through real SDL events on SDL's offscreen video driver (no display): a
// mouse click on a HUD button runs its bound operation, a click on buttons of two canvases goes to
// the top-most one, a key presses the top-most button bound to it, a held key holds the gas pedal,
// and a gamepad's stick steers.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/frontend/platform_events.hpp"
#include "app/frontend/platform_window.hpp"
#include "app/game_world.hpp"
#include "engine/kits/vehicle/pedal_button.hpp"
#include "engine/media/ui.hpp"
#include "engine/runtime/world.hpp"

namespace {

constexpr frontend::PixelSize kWindow{320, 180};

// Remembers the buttons the window clicked.
class Clicks : public frontend::InputObserver {
public:
    void key(const std::string&, bool) override {}
    void touch(TouchPhase, int, engine::Vec2) override {}
    void press(const engine::Button& button) override { pressed.push_back(button.object().name()); }
    void appPaused(bool) override {}
    std::vector<std::string> pressed;
};

class WindowInputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

    void push(SDL_Event e) {
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        input->poll();
    }

    // A left click at canvas point `at` (1920 x 1080 units, origin bottom-left).
    void click(engine::Vec2 at) {
        SDL_Event e{};
        e.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(at.x / 1920 * kWindow.width);
        e.button.y = static_cast<int>((1 - at.y / 1080) * kWindow.height);
        for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            e.type = type;
            push(e);
        }
    }

    engine::PedalButton& pedal(engine::PedalKind kind) {
        auto& p = world->createObject("Pedal").addComponent<engine::PedalButton>();
        p.kind = kind;
        return p;
    }

    std::unique_ptr<engine::World> world = app::makeGameWorld({});
    frontend::GameWindow window{kWindow};
    std::unique_ptr<frontend::WindowInput> input = std::make_unique<frontend::WindowInput>(*world);
};

TEST_F(WindowInputTest, AClickOnAHudButtonRunsItsBoundOperation) {
    app::WorldSettings settings;
    settings.scenesDir = app::defaultContentDir() / "scenes";
    world = app::makeGameWorld(settings);
    input = std::make_unique<frontend::WindowInput>(*world);
    world->loadScene("Gameplay");
    world->step();
    engine::SceneObject& pause = *world->findById("pause");
    const engine::UIArea area = pause.getComponent<engine::UIRect>()->canvasArea();
    ASSERT_FALSE(world->findById("pausePanel")->activeInHierarchy());

    click({area.min.x + area.size.x / 2, area.min.y + area.size.y / 2});
    EXPECT_TRUE(world->findById("pausePanel")->activeInHierarchy());
    EXPECT_EQ(world->time().timeScale, 0);
}

TEST_F(WindowInputTest, AKeyPressesTheTopMostButtonBoundToIt) {
    app::WorldSettings settings;
    settings.scenesDir = app::defaultContentDir() / "scenes";
    world = app::makeGameWorld(settings);
    input = std::make_unique<frontend::WindowInput>(*world);
    world->loadScene("Gameplay");
    world->step();
    SDL_Event esc{};
    esc.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    esc.key.keysym.sym = SDLK_ESCAPE;
    const auto tap = [&] {
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            esc.type = type;
            push(esc);
        }
    };
    tap();  // the HUD's pause button
    EXPECT_TRUE(world->findById("pausePanel")->activeInHierarchy());
    tap();  // the pause panel's Resume, drawn over the pause button
    EXPECT_FALSE(world->findById("pausePanel")->activeInHierarchy());
    EXPECT_EQ(world->time().timeScale, 1);
}

TEST_F(WindowInputTest, AClickGoesToTheButtonOfTheCanvasOnTop) {
    Clicks clicks;
    input->setObserver(&clicks);
    // Two canvases with a button on the same spot: the first in the hierarchy sorts on top.
    for (const auto& [name, order] : {std::pair{"Top", 5}, std::pair{"Under", 0}}) {
        engine::SceneObject& canvas = world->createObject(std::string(name) + "Canvas");
        canvas.addComponent<engine::Canvas>().sortingOrder = order;
        engine::SceneObject& button = world->createObject(name, &canvas);
        button.addComponent<engine::UIRect>().size = {400, 200};
        button.addComponent<engine::Button>();
    }
    click({960, 540});
    click({100, 100});  // beside both
    EXPECT_EQ(clicks.pressed, std::vector<std::string>{"Top"});
}

TEST_F(WindowInputTest, AHeldKeyHoldsThePedalAndAGamepadStickSteers) {
    engine::PedalButton& gas = pedal(engine::PedalKind::Gas);
    engine::PedalButton& left = pedal(engine::PedalKind::Left);
    engine::PedalButton& right = pedal(engine::PedalKind::Right);
    world->step();

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    key.key.keysym.sym = SDLK_w;
    push(key);
    world->step();
    EXPECT_TRUE(gas.held);
    key.type = SDL_KEYUP;
    push(key);
    world->step();
    EXPECT_FALSE(gas.held);

    struct Case {
        int value;
        bool left, right;
    };
    for (const Case& c : {Case{-30000, true, false}, Case{3000, false, false}, Case{32767, false, true}}) {
        SDL_Event stick{};
        stick.type = SDL_CONTROLLERAXISMOTION;
        stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
        stick.caxis.value = static_cast<Sint16>(c.value);
        push(stick);
        world->step();
        EXPECT_EQ(left.held, c.left) << c.value;
        EXPECT_EQ(right.held, c.right) << c.value;
    }
}

}  // namespace
