/*
 * Holds the render model operations that do more than store a value, and registers the components'
 * fields. Nothing is drawn here: the methods change state, and currentCamera() searches the scene
 * for the viewpoint to draw through.
 */
#include "engine/media/render.hpp"

#include "engine/base/errors.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"

namespace engine {

Mesh& MeshFilter::ownMesh() {
    // The first test matters when both pointers are null: they compare equal, and there would be
    // no mesh to return. A `mesh` that differs was replaced, so a fresh copy is made and the old
    // one, with its edits, is let go.
    if (!own_ || mesh != own_) {
        own_ = mesh ? std::make_shared<Mesh>(*mesh) : std::make_shared<Mesh>();
        mesh = own_;
    }
    return *own_;
}

// A negative count is caught before the cast, which would turn -1 into a huge size. Shrinking
// keeps the first points.
void LineRenderer::setPositionCount(int count) { points.resize(count < 0 ? 0 : static_cast<std::size_t>(count)); }

void LineRenderer::setPosition(int index, Vec3 position) { at(points, index, "line point") = position; }

Vec3 LineRenderer::position(int index) const { return at(points, index, "line point"); }

void ParticleEffect::play() {
    if (isActiveAndEnabled()) playing_ = true;
}

void ParticleEffect::onEnabled() {
    if (playOnAwake) play();
}

Camera* currentCamera(const World& world) {
    // Null until a first camera qualifies, so even a negative depth can win. The strict comparison
    // keeps the earlier of two equals: depths 0, 2, 2 give the first 2.
    Camera* best = nullptr;
    for (const SceneObject* root : world.roots())
        for (Camera* camera : root->getComponentsInChildren<Camera>())
            if (camera->isActiveAndEnabled() && (!best || camera->depth > best->depth)) best = camera;
    return best;
}

void registerRenderTypes() {
    registerComponent<MeshFilter>("MeshFilter").field("mesh", &MeshFilter::mesh);
    registerComponent<MeshRenderer>("MeshRenderer").field("materials", &MeshRenderer::materials);
    registerComponent<LineRenderer>("LineRenderer")
        .field("points", &LineRenderer::points)
        .field("width", &LineRenderer::width)
        .field("color", &LineRenderer::color)
        .field("material", &LineRenderer::material);
    // Within these ranges one effect has at most about 1000 * 60 = 60,000 particles alive at once,
    // from rate times lifetime.
    registerComponent<ParticleEffect>("ParticleEffect")
        .field("playOnAwake", &ParticleEffect::playOnAwake)
        .field("emissionEnabled", &ParticleEffect::emissionEnabled)
        .field("color", &ParticleEffect::color)
        .field("size", &ParticleEffect::size)
        .range(0, 100)
        .field("rate", &ParticleEffect::rate)
        .range(0, 1000)
        .field("lifetime", &ParticleEffect::lifetime)
        .range(0, 60)
        .field("speed", &ParticleEffect::speed)
        .range(0, 100)
        .field("spread", &ParticleEffect::spread)
        .range(0, 10)
        .op("play", &ParticleEffect::play)
        .op("stop", &ParticleEffect::stop)
        .op("setEmission", &ParticleEffect::setEmission);
    registerComponent<Light>("Light").field("intensity", &Light::intensity).field("color", &Light::color);
    registerComponent<Camera>("Camera").field("fieldOfView", &Camera::fieldOfView).field("depth", &Camera::depth);
}

}  // namespace engine
