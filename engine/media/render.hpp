#pragma once
// Render models: meshes and what draws them, path lines, particle effects, lights and cameras. The
// front-end draws from these; the game changes them (materials swapped and tinted, line points set,
// effects started, cameras switched on and off). Hiding a drawn thing is disabling its component or
// deactivating its object.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/runtime/component.hpp"
#include "engine/services/assets.hpp"

namespace engine {

// Vertex data in the object's local space. Triangles index vertices three by three; normals, uvs and
// colours, when present, have one entry per vertex.
struct Mesh {
    static constexpr const char* kAssetKind = "mesh";
    std::string name;
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<int> triangles;
    std::vector<Color> colors;

    std::size_t vertexCount() const { return vertices.size(); }
};

// The mesh an object shows. `mesh` is shared with every filter naming the same asset; ownMesh() gives
// this filter a copy of its own (for per-object vertex colours) and keeps using it.
class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;

    // This filter's own mesh: a copy of `mesh` (an empty mesh if none), made on the first call and
    // again whenever `mesh` was replaced since.
    Mesh& ownMesh();

private:
    std::shared_ptr<Mesh> own_;
};

// Draws the object's mesh with a list of materials (one per sub-mesh). The materials are shared: a
// change to one is seen by every renderer that lists it.
class MeshRenderer : public Component {
public:
    std::vector<std::shared_ptr<Material>> materials;

    // The first material, or nullptr when the list is empty.
    std::shared_ptr<Material> material() const { return materials.empty() ? nullptr : materials.front(); }
};

// A line through world points, drawn `width` wide with a colour and a material (whose "_MainTex"
// offset scrolls the route's arrows). Point indices outside 0..positionCount()-1 are scene-data errors.
class LineRenderer : public Component {
public:
    std::vector<Vec3> points;
    float width = 1;
    Color color;
    std::shared_ptr<Material> material;

    int positionCount() const { return static_cast<int>(points.size()); }
    // New points start at the origin; a negative count empties the line.
    void setPositionCount(int count);
    void setPosition(int index, Vec3 position);
    Vec3 position(int index) const;
    void setPositions(std::vector<Vec3> positions) { points = std::move(positions); }
};

// A particle effect (water spray, dust, a marker's glow). With playOnAwake it plays each time it is
// enabled; disabling stops it. Emission can be switched off while it plays (the effect stays alive
// but makes no new particles).
// How it looks is the front-end's business: `rate` particles a second leave the object's position,
// each `lifetime` seconds long, at `speed` metres a second up its local y axis, spread out by up to
// `spread` times that speed sideways, drawn as squares `size` metres across facing the camera in
// `color`, fading as they age.
class ParticleEffect : public Component {
public:
    bool playOnAwake = true;
    bool emissionEnabled = true;
    Color color{1, 1, 1, 0.8f};
    float size = 0.3f;      // metres
    float rate = 20;        // particles per second, 0 to 1000
    float lifetime = 1.2f;  // seconds, 0 to 60
    float speed = 2;        // metres per second, 0 to 100
    float spread = 0.5f;    // 0 to 10

    // Needs an enabled, active effect.
    void play();
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    void setEmission(bool on) { emissionEnabled = on; }

    void onEnabled() override;
    void onDisabled() override { stop(); }

private:
    bool playing_ = false;
};

class Light : public Component {
public:
    float intensity = 1;
    Color color;
};

// A viewpoint. The game switches viewpoints by enabling one camera and disabling another; the
// front-end draws through the enabled, active camera with the highest depth.
class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float depth = 0;
};

class World;

// The camera the front-end draws through: the enabled, active camera with the highest depth (the first
// found among equals), or nullptr when none is on.
Camera* currentCamera(const World& world);

// Registers the render components, their scene fields and operations.
void registerRenderTypes();

}  // namespace engine
