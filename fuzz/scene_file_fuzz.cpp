// The scene loader on arbitrary bytes: each input is a scene file, loaded into a world of the engine's
// UI, audio, animation and render types. A file with problems must be refused with its problem lines
// (the world keeps its scene); a file without problems is built, enabled and run for one frame.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/media/animation.hpp"
#include "engine/media/audio.hpp"
#include "engine/media/render.hpp"
#include "engine/media/ui.hpp"
#include "engine/runtime/world.hpp"
#include "engine/scene/scene_loader.hpp"
#include "fuzz/fuzz_folder.hpp"

namespace {

struct Target {
    fuzz::ScratchFolder folder;
    std::filesystem::path file = folder.path() / "scene.json";
    std::unique_ptr<engine::World> world;

    Target() {
        engine::registerAnimationTypes();
        engine::registerAudioTypes();
        engine::registerRenderTypes();
        engine::registerUiTypes();
        world = std::make_unique<engine::World>();
        world->log().setEnabled(false);
        engine::World& w = *world;
        w.scenes().add({"Fuzz", 0, [&w, file = file] { return engine::prepareSceneFile(file, w.assets()); }});
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Target target;
    fuzz::writeBytes(target.file, data, size);
    target.world->loadScene("Fuzz");
    target.world->step();
    return 0;
}
