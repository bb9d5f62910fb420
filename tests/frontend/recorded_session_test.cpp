// A session played in the real window loop (SDL's offscreen video driver: no display needed) on
// the shipped content, with synthetic input at an uneven wall-clock frame rate: clicks through the
// menu into the first level, a click on the objective's Go button, W held to walk to the car and drive, A held to
// steer, and a focus loss. The recording replays headless to the same final positions.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/frontend/platform_window.hpp"
#include "app/game_world.hpp"
#include "app/input_recorder.hpp"
#include "app/play.hpp"
#include "app/scenario/runner.hpp"
#include "app/window_loop.hpp"
#include "engine/media/ui.hpp"
#include "engine/runtime/world.hpp"
#include "engine/services/log.hpp"

namespace {

constexpr frontend::PixelSize kWindow{320, 180};
// Wall-clock frames of a display that keeps no steady rate: fast, slow, none and a stall.
const std::vector<double> kFrames = {0.004, 0.029, 0.011, 0.0, 0.052, 0.017, 0.3, 0.008, 0.021};

app::WorldSettings demoStreet(std::shared_ptr<engine::LogSink> log) {
    app::WorldSettings settings;
    settings.scenesDir = app::defaultContentDir() / "scenes";
    settings.log = std::move(log);
    return settings;
}

void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

void pushKey(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    e.key.keysym.sym = key;
    push(e);
}

// A left click at the centre of the object's rectangle, in window points.
void pushClick(const engine::SceneObject& object) {
    const engine::UIArea area = object.getComponent<engine::UIRect>()->canvasArea();
    SDL_Event e{};
    e.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>((area.min.x + area.size.x / 2) / 1920 * kWindow.width);
    e.button.y = static_cast<int>((1 - (area.min.y + area.size.y / 2) / 1080) * kWindow.height);
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        e.type = type;
        push(e);
    }
}

void pushFocus(bool gained) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    push(e);
}

TEST(RecordedSession, ReplaysHeadlessToTheSamePositions) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const auto world = app::makeGameWorld(demoStreet(std::make_shared<engine::CaptureSink>()));
    frontend::GameWindow window(kWindow);
    std::ostringstream recording, out;
    app::InputRecorder recorder(*world, recording);
    ASSERT_TRUE(app::startGame(*world, out)) << out.str();
    recorder.started();

    // The player: each action once the wall clock has passed its time and the action could be done
    // (a click waits for its button to be on the screen).
    struct Action {
        double at;
        std::function<bool()> act;
    };
    const auto click = [&](const char* id) {
        return [&world, id] {
            const engine::SceneObject* button = world->findById(id);
            if (!button || !button->activeInHierarchy()) return false;
            pushClick(*button);
            return true;
        };
    };
    const auto atOnce = [](std::function<void()> f) {
        return [f] {
            f();
            return true;
        };
    };
    // Through the menu (it comes at 3.1 s) to the first level, which opens 3.6 s after DRIVE.
    std::vector<Action> script = {
        {3.5, click("play")},
        {4.0, click("mode0")},
        {4.5, click("l1_0")},
        {5.0, click("playLevel")},
        {10.7, click("closeObjective")},
        {16.7, atOnce([] { pushKey(SDLK_w, true); })},
        {18.2, atOnce([] { pushFocus(false); })},
        {18.4, atOnce([] { pushFocus(true); })},
        {23.2, atOnce([] { pushKey(SDLK_a, true); })},
        {23.8, atOnce([] { pushKey(SDLK_a, false); })},
    };
    double now = 0;
    std::size_t frame = 0, next = 0;
    app::WindowLoopParts settings;
    settings.clock = [&] {
        now += kFrames[frame++ % kFrames.size()];
        while (next < script.size() && script[next].at <= now && script[next].act()) ++next;
        return now;
    };
    settings.seconds = 25.2;
    settings.recorder = &recorder;
    app::runWindowLoop(*world, window, settings, out);
    recorder.finish();

    // The session did what a player would: the car was entered and driven up the avenue.
    const std::string text = recording.str();
    EXPECT_NE(text.find("load FirstLoading\n"), std::string::npos) << text;
    EXPECT_NE(text.find("touch down 0 "), std::string::npos) << text;
    EXPECT_NE(text.find("press Canvas/ObjectivePanel/Close\n"), std::string::npos) << text;
    EXPECT_NE(text.find("key down w\n"), std::string::npos) << text;
    EXPECT_NE(text.find("app pause\n"), std::string::npos) << text;
    EXPECT_NE(text.find("expect position PlayerCar == "), std::string::npos) << text;
    EXPECT_GT(world->findById("car")->transform().position().z,
              world->findById("l0CarStart")->transform().position().z + 30)
        << text;

    // Headless, frame for frame, the same positions come out.
    std::ostringstream replayed;
    app::ScenarioRunner runner(
        [](std::shared_ptr<engine::LogSink> log) { return app::makeGameWorld(demoStreet(std::move(log))); }, replayed);
    runner.run("session.scenario", text);
    runner.printSummary();
    EXPECT_EQ(runner.exitCode(), 0) << replayed.str() << "\n" << text;
    EXPECT_GE(runner.passed(), 2) << replayed.str();
    EXPECT_EQ(runner.failed(), 0) << replayed.str();
}

}  // namespace
