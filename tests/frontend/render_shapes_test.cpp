// The procedural meshes: each closed shape is watertight, fills the volume and the box it is
// documented to, and every triangle goes round outward normals of unit length, so culling back
// faces never hides a front one.
#include "app/frontend/render_shapes.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <numbers>
#include <tuple>

#include "engine/services/assets.hpp"

namespace {

using engine::Mesh;
using engine::Vec3;

constexpr float kPi = std::numbers::pi_v<float>;

struct Shape {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    float volume;  // of the round shape the mesh approximates, cubic metres
    Vec3 low, high;
};

const Shape kClosedShapes[] = {
    {"Box", frontend::boxMesh, 1, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"Cylinder", frontend::cylinderMesh, kPi * 0.25f * 2, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
    {"Sphere", frontend::sphereMesh, 4 * kPi * 0.125f / 3, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"Cone", frontend::coneMesh, kPi * 0.25f / 3, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"Wedge", frontend::wedgeMesh, 0.5f, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {"Wheel", frontend::wheelMesh, kPi * 0.25f, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
};

// A vertex position rounded to a tenth of a millimetre, so corners shared by faces match.
std::tuple<long, long, long> spot(const Vec3& v) {
    return {std::lround(v.x * 1e4f), std::lround(v.y * 1e4f), std::lround(v.z * 1e4f)};
}

TEST(ShapeMeshes, ClosedShapesAreWatertightOutwardAndTheirDocumentedSize) {
    for (const Shape& shape : kClosedShapes) {
        SCOPED_TRACE(shape.name);
        const std::shared_ptr<Mesh> mesh = shape.make();
        EXPECT_EQ(mesh->name, shape.name);
        EXPECT_TRUE(frontend::closedShape(*mesh));
        ASSERT_EQ(mesh->normals.size(), mesh->vertices.size());
        ASSERT_EQ(mesh->triangles.size() % 3, 0u);
        Vec3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
        for (std::size_t i = 0; i < mesh->vertices.size(); ++i) {
            const Vec3& v = mesh->vertices[i];
            low = {std::min(low.x, v.x), std::min(low.y, v.y), std::min(low.z, v.z)};
            high = {std::max(high.x, v.x), std::max(high.y, v.y), std::max(high.z, v.z)};
            EXPECT_NEAR(mesh->normals[i].length(), 1, 1e-4f) << "normal " << i;
        }
        EXPECT_NEAR(engine::distance(low, shape.low), 0, 1e-4f);
        EXPECT_NEAR(engine::distance(high, shape.high), 0, 1e-4f);

        float volume = 0;
        std::map<std::pair<std::tuple<long, long, long>, std::tuple<long, long, long>>, int> edges;
        for (std::size_t t = 0; t < mesh->triangles.size(); t += 3) {
            const int ia = mesh->triangles[t], ib = mesh->triangles[t + 1], ic = mesh->triangles[t + 2];
            ASSERT_TRUE(ia >= 0 && ib >= 0 && ic >= 0);
            ASSERT_LT(std::max({ia, ib, ic}), static_cast<int>(mesh->vertices.size()));
            const Vec3 &a = mesh->vertices[ia], &b = mesh->vertices[ib], &c = mesh->vertices[ic];
            const Vec3 face = engine::cross(b - a, c - a);
            ASSERT_GT(face.length(), 1e-6f) << "triangle " << t / 3 << " has no area";
            // Its corners' normals lie on the side it goes round, and (the shapes being convex) every
            // vertex of the shape lies behind it.
            for (const int corner : {ia, ib, ic}) EXPECT_GT(engine::dot(face, mesh->normals[corner]), 0) << t / 3;
            for (const Vec3& v : mesh->vertices) ASSERT_LT(engine::dot(v - a, face.normalized()), 1e-4f) << t / 3;
            volume += engine::dot(a, engine::cross(b, c)) / 6;
            for (const auto& [from, to] : {std::pair{&a, &b}, std::pair{&b, &c}, std::pair{&c, &a}})
                ++edges[{spot(*from), spot(*to)}];
        }
        // Watertight: each edge is walked once each way, by the two triangles either side of it.
        for (const auto& [edge, count] : edges) {
            EXPECT_EQ(count, 1);
            const auto back = edges.find({edge.second, edge.first});
            EXPECT_TRUE(back != edges.end() && back->second == 1);
        }
        EXPECT_NEAR(volume, shape.volume, 0.03f * shape.volume);
    }
}

TEST(ShapeMeshes, ScenesFindEveryShapeByName) {
    engine::AssetTable assets;
    frontend::addShapeMeshes(assets);
    for (const Shape& shape : kClosedShapes) EXPECT_NE(assets.find<Mesh>(shape.name), nullptr) << shape.name;
    for (const char* flat : {"Plane", "Dashes"}) {
        const std::shared_ptr<Mesh> mesh = assets.find<Mesh>(flat);
        ASSERT_NE(mesh, nullptr) << flat;
        EXPECT_FALSE(frontend::closedShape(*mesh)) << flat;
    }
}

}  // namespace
