#include "app/play.hpp"

#include <cmath>
#include <ostream>

#include "engine/runtime/world.hpp"

namespace app {

int playHeadless(engine::World& world, double seconds, std::ostream& out) {
    const engine::SceneEntry* first = world.scenes().find(0);
    if (!first) {
        out << "play: the scene list has no scene with build index 0\n";
        return 2;
    }
    world.loadScene(0);
    world.step();
    if (world.activeSceneBuildIndex() != 0) {
        out << "play: scene \"" << first->name << "\" did not load\n";
        return 2;
    }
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

}  // namespace app
