/*
 * Keeps one colour per vertex in vertexColors and copies the whole array into the mesh after
 * changes. onEnabled sizes the array and calls RandomDirty; metal contacts and CleanPass then turn
 * entries white. The array is the working state, so an edit shows only once applyColors has run.
 */
#include "missions/car_wash.hpp"

#include <cstdio>
#include <string>

#include "behaviours/mesh_check.hpp"
#include "engine/base/errors.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"

namespace {

constexpr engine::Color kClean{1, 1, 1, 1};
// Vertices closer than this to a metal part that enters are cleaned.
constexpr float kContactReach = 0.2f;

std::string describe(const engine::Vec3& p) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return text;
}

}  // namespace

void CarWash::onEnabled() {
    auto* filter = object().getComponent<engine::MeshFilter>();
    if (!filter) throw engine::SceneDataError("the object has no MeshFilter");
    const engine::Mesh& own = filter->ownMesh();
    // Checked before any runtime field is written, so a mesh that fails leaves those fields as
    // they were.
    requireWholeTriangles(own.triangles, own.vertexCount());
    mesh = filter;
    vertexLength = static_cast<int>(own.vertexCount());
    // Sized here because RandomDirty recolours existing entries and adds none.
    vertexColors.assign(own.vertexCount(), kClean);
    if (auto* renderer = object().getComponent<engine::MeshRenderer>()) renderer->materials = DirtyMaterial;
    RandomDirty();
}

void CarWash::onUpdate() {
    if (!CleanDirty) return;
    // Cleared before the pass starts, so one request gives one pass and not a new one every frame.
    CleanDirty = false;
    CleanDirtyCar();
}

void CarWash::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("metal")) return;
    const engine::Vec3 contact = other.transform().position();
    const std::vector<engine::Vec3>& vertices = mesh->ownMesh().vertices;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const float d = engine::distance(transform().transformPoint(vertices[i]), contact);
        engine::Color& colour = engine::at(vertexColors, static_cast<long long>(i), "vertexColors");
        // Within reach the red limit is above 1: at d = 0.1 it is 0.2 / 0.1 = 2, so a vertex with
        // red 0.6 is whitened.
        if (d < kContactReach && colour.r < kContactReach / d) colour = kClean;
    }
    applyColors();
    world().log().info("Point of contact: " + describe(contact));
}

void CarWash::CleanDirtyCar() { startRoutine(CleanPass()); }

void CarWash::RandomDirty() {
    engine::Random& random = world().random();
    for (engine::Color& colour : vertexColors) {
        // One t serves the whole colour: with red running from 0.2 to 0.6, t = 0.5 gives 0.4.
        const float t = engine::clamp01(random.value());
        colour = engine::lerp(FromColorStart, ToColorStart, t);
    }
    applyColors();
}

engine::Routine CarWash::CleanPass() {
    // Goes by index and rereads the size, since the array can change while the pass is suspended.
    // Each entry turns white before its wait and is written to the mesh after it; 500 vertices
    // take at least about 5 s.
    for (std::size_t i = 0; i < vertexColors.size(); ++i) {
        vertexColors[i] = kClean;
        co_await engine::WaitSeconds{0.01f};
        applyColors();
    }
}

void CarWash::applyColors() { mesh->ownMesh().colors = vertexColors; }

void registerCarWashTypes() {
    engine::registerComponent<CarWash>("CarWash")
        .field("FromColorStart", &CarWash::FromColorStart)
        .field("ToColorStart", &CarWash::ToColorStart)
        .field("DirtyMaterial", &CarWash::DirtyMaterial)
        .field("CleanDirty", &CarWash::CleanDirty)
        .field("mesh", &CarWash::mesh)
        .field("vertexLength", &CarWash::vertexLength)
        .field("vertexColors", &CarWash::vertexColors)
        .op("CleanDirtyCar", &CarWash::CleanDirtyCar)
        .op("RandomDirty", &CarWash::RandomDirty);
}
