#pragma once
// The 3D view: every shown mesh renderer with its mesh filter's mesh and its first material, and
// every shown line renderer and particle effect, drawn through the world's current camera, lit by a
// sun and an ambient light, under a sky colour with fog that fades far things into it. Without a
// camera only the sky shows.
//
// The sun is the first shown Light, shining along its object's forward axis with its colour times
// its intensity; without one the look's own sun lights the scene. Car lamps glow or dim with their
// car's lights and head lights light the road ahead (render_lamps.hpp).
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/frontend/render_gl.hpp"
#include "app/frontend/render_math.hpp"
#include "app/frontend/render_poses.hpp"
#include "app/frontend/render_surface.hpp"
#include "app/frontend/render_world.hpp"
#include "engine/base/math.hpp"

namespace engine {
struct Mesh;
class MeshRenderer;
class MinimapCamera;
class World;
}  // namespace engine

namespace frontend {

struct SceneLook {
    engine::Color sky{0.55f, 0.72f, 0.92f, 1};
    engine::Color ambient{0.34f, 0.36f, 0.40f, 1};
    engine::Vec3 sunDirection{-0.35f, -1, 0.45f};  // the way the light travels
    engine::Color sunColor{0.58f, 0.56f, 0.50f, 1};
    engine::Color mapGround{0.30f, 0.36f, 0.28f, 1};  // the minimap where nothing is drawn
    float fogStart = 80;                              // metres from the camera
    float fogEnd = 400;
    float nearPlane = 0.3f;
    float farPlane = 1000;
};

// World to clip space through the world's current camera at that surface size (where the blend puts
// it); none without one.
std::optional<Mat4> cameraViewProjection(const engine::World& world, PixelSize size, const SceneLook& look = {},
                                         const FrameBlend& blend = {});

class SceneRenderer {
public:
    explicit SceneRenderer(SceneLook look = {});
    ~SceneRenderer();

    // Clears the bound framebuffer to the sky and draws the world into it, each object where the
    // blend puts it.
    void draw(const engine::World& world, PixelSize size, const FrameBlend& blend = {});
    // The minimap's view: the ground around the map camera's centre seen straight down (up on the
    // map is the camera's heading), its visible radius across the shorter side, unfogged, drawn into
    // `area` of the bound framebuffer of `size`; the rest of the framebuffer is left as it is.
    void drawMap(const engine::World& world, const engine::MinimapCamera& camera, PixelArea area, PixelSize size);
    // Draw calls and triangles since the last take, which starts the count again.
    DrawCount takeCount() { return std::exchange(count_, {}); }

private:
    struct CachedMesh;
    // One view of the world: through what, from where, how far the fog lies, and the ground circle
    // outside which nothing is drawn (the map's corners, the camera's fog).
    struct View {
        Mat4 viewProjection;
        engine::Vec3 eye;
        float fogStart = 0;
        float fogEnd = 0;
        float cullRadius = 0;  // metres on the ground around `eye`; 0: draw everything
    };
    CachedMesh& meshFor(const std::shared_ptr<engine::Mesh>& mesh);
    // Whether a thing round `at` lies outside the view's ground circle (reaching `groundReach` metres
    // on the ground) or wholly behind its eye (reaching `reach` metres).
    static bool outOfView(const View& view, const engine::Vec3& at, float groundReach, float reach);
    void drawView(const engine::World& world, const ShownScene& shown, const View& view, const FrameBlend& blend);
    void drawMeshes(const std::vector<ShownMesh>& meshes, const View& view, bool transparent, const FrameBlend& blend,
                    const engine::World& world);
    // The line renderers, the particles (render_particles.hpp) as squares facing the camera and the
    // head lights' pools, unlit and blended.
    void drawLines(const engine::World& world, const ShownScene& shown, const engine::Vec3& cameraPosition);

    SceneLook look_;
    GlProgram program_;
    std::unordered_map<const engine::Mesh*, CachedMesh> meshes_;
    GlMesh lines_;
    GlBuffer instances_;
    DrawCount count_;
};

}  // namespace frontend
