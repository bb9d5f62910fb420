/*
 * Builds a mesh from scene data once, then moves its vertices in place. The first frame checks the
 * input, fills the mesh and derives its normals; each update reads those stored normals and adds
 * to the stored vertices, so it relies on the first frame having succeeded.
 */
#include "behaviours/test_code.hpp"

#include <cmath>
#include <string>

#include "behaviours/mesh_check.hpp"
#include "engine/base/errors.hpp"
#include "engine/media/render.hpp"
#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"

namespace {

engine::MeshFilter& meshFilterOf(const engine::SceneObject& object) {
    auto* filter = object.getComponent<engine::MeshFilter>();
    if (!filter) throw engine::SceneDataError("the object has no MeshFilter");
    return *filter;
}

// One normal per vertex: the sum of the faces around it, unit length (up for a vertex of no face).
std::vector<engine::Vec3> vertexNormals(const std::vector<engine::Vec3>& vertices, const std::vector<int>& triangles) {
    std::vector<engine::Vec3> normals(vertices.size());
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const auto a = static_cast<std::size_t>(triangles[t]);
        const auto b = static_cast<std::size_t>(triangles[t + 1]);
        const auto c = static_cast<std::size_t>(triangles[t + 2]);
        // The cross product is left unnormalised, so its length is twice the triangle's area and
        // larger faces weigh more: legs of 1 and 2 at a right angle add a vector of length 2.
        const engine::Vec3 face = engine::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        for (const std::size_t v : {a, b, c}) normals[v] += face;
    }
    // The length test avoids dividing by zero, also where faces have no area or cancel out.
    for (engine::Vec3& n : normals) n = n.length() > 0 ? n.normalized() : engine::Vec3{0, 1, 0};
    return normals;
}

}  // namespace

void TestCode::onFirstFrame() {
    try {
        engine::MeshFilter& filter = meshFilterOf(object());
        // Must precede `vertexNormals`, which uses the indices unchecked, and the first write to
        // the mesh.
        requireWholeTriangles(newTriangles, newVertices.size());
        // Texture coordinates are optional: an empty list passes.
        if (!newUV.empty() && newUV.size() != newVertices.size())
            throw engine::SceneDataError("newUV has " + std::to_string(newUV.size()) + " entries for " +
                                         std::to_string(newVertices.size()) + " vertices");
        engine::Mesh& mesh = filter.ownMesh();
        mesh.vertices = newVertices;
        mesh.uvs = newUV;
        mesh.triangles = newTriangles;
        mesh.normals = vertexNormals(mesh.vertices, mesh.triangles);
        mesh.colors.clear();
    } catch (const engine::SceneDataError&) {
        setEnabled(false);  // nothing to wobble: report it once, not every frame
        throw;
    }
}

void TestCode::onUpdate() {
    engine::Mesh& mesh = meshFilterOf(object()).ownMesh();
    const float push = std::sin(static_cast<float>(world().time().time));
    // Normals are not recomputed, so each vertex stays on one straight line.
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i)
        mesh.vertices[i] += engine::at(mesh.normals, static_cast<long long>(i), "mesh normals") * push;
}

void registerTestCodeTypes() {
    engine::registerComponent<TestCode>("TestCode")
        .field("newVertices", &TestCode::newVertices)
        .field("newUV", &TestCode::newUV)
        .field("newTriangles", &TestCode::newTriangles);
}
