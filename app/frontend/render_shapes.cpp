#include "app/frontend/render_shapes.hpp"

#include <cmath>
#include <numbers>
#include <utility>

#include "engine/services/assets.hpp"

namespace frontend {

using engine::Mesh;
using engine::Vec3;

namespace {

constexpr int kCylinderSides = 24;
constexpr int kDashes = 10;

std::shared_ptr<Mesh> named(const char* name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    return mesh;
}

// A flat quad from a corner and two edges, facing `normal`.
void addQuad(Mesh& mesh, Vec3 corner, Vec3 edgeA, Vec3 edgeB, Vec3 normal) {
    const int first = static_cast<int>(mesh.vertices.size());
    for (const Vec3& v : {corner, corner + edgeA, corner + edgeA + edgeB, corner + edgeB}) {
        mesh.vertices.push_back(v);
        mesh.normals.push_back(normal);
    }
    for (const int i : {0, 1, 2, 0, 2, 3}) mesh.triangles.push_back(first + i);
}

// Turns each triangle so that its corners go round its outward normal (the one its vertices give),
// the way a closed shape's faces are told from its back faces.
void orientTriangles(Mesh& mesh) {
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        int& a = mesh.triangles[t];
        int& b = mesh.triangles[t + 1];
        int& c = mesh.triangles[t + 2];
        const Vec3 face = engine::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
        if (engine::dot(face, mesh.normals[a] + mesh.normals[b] + mesh.normals[c]) < 0) std::swap(b, c);
    }
}

}  // namespace

bool closedShape(const engine::Mesh& mesh) { return mesh.name == "Box" || mesh.name == "Cylinder"; }

std::shared_ptr<Mesh> boxMesh() {
    auto mesh = named("Box");
    const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a) {
        const Vec3 n = axes[a], u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
        for (const float side : {0.5f, -0.5f}) {
            const Vec3 normal = n * (side > 0 ? 1.0f : -1.0f);
            addQuad(*mesh, normal * 0.5f - u * 0.5f - v * 0.5f, u, v, normal);
        }
    }
    orientTriangles(*mesh);
    return mesh;
}

std::shared_ptr<Mesh> cylinderMesh() {
    auto mesh = named("Cylinder");
    const auto around = [](int i) {
        const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kCylinderSides;
        return Vec3{std::cos(angle), 0, std::sin(angle)};
    };
    for (int i = 0; i < kCylinderSides; ++i) {
        const Vec3 a = around(i), b = around(i + 1);
        // The side: one quad per step, with smooth normals.
        const int first = static_cast<int>(mesh->vertices.size());
        for (const Vec3& v : {a, b}) {
            mesh->vertices.push_back(v * 0.5f + Vec3{0, -1, 0});
            mesh->normals.push_back(v);
            mesh->vertices.push_back(v * 0.5f + Vec3{0, 1, 0});
            mesh->normals.push_back(v);
        }
        for (const int k : {0, 1, 3, 0, 3, 2}) mesh->triangles.push_back(first + k);
        // The caps: a triangle to each end's centre.
        for (const float y : {1.0f, -1.0f}) {
            const int cap = static_cast<int>(mesh->vertices.size());
            for (const Vec3& v : {Vec3{0, y, 0}, a * 0.5f + Vec3{0, y, 0}, b * 0.5f + Vec3{0, y, 0}}) {
                mesh->vertices.push_back(v);
                mesh->normals.push_back({0, y, 0});
            }
            for (const int k : {0, 1, 2}) mesh->triangles.push_back(cap + k);
        }
    }
    orientTriangles(*mesh);
    return mesh;
}

std::shared_ptr<Mesh> planeMesh() {
    auto mesh = named("Plane");
    addQuad(*mesh, {-5, 0, -5}, {10, 0, 0}, {0, 0, 10}, {0, 1, 0});
    return mesh;
}

std::shared_ptr<Mesh> dashesMesh() {
    auto mesh = named("Dashes");
    constexpr float step = 1.0f / kDashes;
    for (int i = 0; i < kDashes; ++i)
        addQuad(*mesh, {-0.5f, 0, -0.5f + step * static_cast<float>(i)}, {1, 0, 0}, {0, 0, step / 2}, {0, 1, 0});
    return mesh;
}

void addShapeMeshes(engine::AssetTable& assets) {
    assets.add(boxMesh());
    assets.add(cylinderMesh());
    assets.add(planeMesh());
    assets.add(dashesMesh());
}

}  // namespace frontend
