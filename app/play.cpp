#include "app/play.hpp"

#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <ostream>
#include <stdexcept>

#include "app/frontend/platform_window.hpp"
#include "app/frontend/sound_output.hpp"
#include "app/input_recorder.hpp"
#include "app/window_loop.hpp"
#include "app/window_settings.hpp"
#include "engine/runtime/world.hpp"

namespace app {

bool startGame(engine::World& world, std::ostream& out) {
    const engine::SceneEntry* first = world.scenes().find(0);
    if (!first) {
        out << "play: the scene list has no scene with build index 0\n";
        return false;
    }
    world.loadScene(0);
    world.step();
    if (world.activeSceneBuildIndex() != 0) {
        out << "play: scene \"" << first->name << "\" did not load\n";
        return false;
    }
    return true;
}

int playHeadless(engine::World& world, double seconds, std::ostream& out) {
    if (!startGame(world, out)) return 2;
    std::string scene;
    long long lastSecond = 0;
    while (true) {
        if (world.activeSceneName() != scene) {
            scene = world.activeSceneName();
            out << "play: frame " << world.time().frameCount << ": scene \"" << scene << "\" (build index "
                << world.activeSceneBuildIndex() << ")\n";
        }
        const auto second = static_cast<long long>(std::floor(world.time().realTime + 1e-6));
        if (second > lastSecond) {
            lastSecond = second;
            out << "play: " << second << " s: frame " << world.time().frameCount << ", " << world.roots().size()
                << " root objects\n";
        }
        if (world.device().quitRequested()) {
            out << "play: the game asked to quit\n";
            break;
        }
        if (world.time().realTime + 1e-6 >= seconds) break;
        world.step();
    }
    out << "play: done after " << world.time().frameCount << " frames\n";
    return 0;
}

std::optional<int> playInWindow(engine::World& world, const WindowPlay& play, std::ostream& out) {
    if (!frontend::displayNamed()) return std::nullopt;
    WindowSettings windowSettings = WindowSettings::load(world.prefs());
    std::unique_ptr<frontend::GameWindow> window;
    try {
        window = std::make_unique<frontend::GameWindow>(windowSettings.size, windowSettings.fullScreen,
                                                        windowSettings.vsync);
    } catch (const std::runtime_error& e) {
        out << "play: " << e.what() << "; playing headless\n";
        return std::nullopt;
    }
    std::ofstream recording;
    std::unique_ptr<InputRecorder> recorder;
    if (play.recordFile) {
        recording.open(*play.recordFile);
        if (!recording) {
            out << "play: " << play.recordFile->string() << " cannot be written for the recording\n";
            return 2;
        }
        recorder = std::make_unique<InputRecorder>(world, recording);
    }
    // A player at a desktop sees the pages the game opens: each address goes to the desktop's opener.
    world.device().enableRealOpen();
    if (!startGame(world, out)) return 2;
    if (recorder) recorder->started();
    out << "play: in a window\n";
    // Without a sound card the game plays silent.
    const std::unique_ptr<frontend::SoundOutput> sound =
        frontend::SoundOutput::open(frontend::AudioDeviceKind::Default);
    if (sound)
        sound->setMasterVolume(windowSettings.masterVolume);
    else
        out << "play: no sound device; playing without sound\n";
    WindowLoopParts parts;
    const auto start = std::chrono::steady_clock::now();
    parts.clock = [start] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    parts.seconds = play.seconds;
    parts.sound = sound.get();
    parts.recorder = recorder.get();
    parts.settings = &windowSettings;
    runWindowLoop(world, *window, parts, out);
    windowSettings.size = window->windowedSize();
    windowSettings.save(world.prefs());
    if (recorder) {
        recorder->finish();
        out << "play: recorded the session in " << play.recordFile->string() << "\n";
    }
    return 0;
}

}  // namespace app
