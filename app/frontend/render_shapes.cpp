#include "app/frontend/render_shapes.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <numbers>
#include <string_view>
#include <utility>

#include "engine/services/assets.hpp"

namespace frontend {

using engine::Mesh;
using engine::Vec3;

namespace {

constexpr int kCylinderSides = 24;
constexpr int kWheelSides = 32;
constexpr int kSphereSides = 24;
constexpr int kSphereRings = 12;
constexpr int kDashes = 10;
constexpr std::string_view kClosedShapes[] = {"Box", "Cylinder", "Sphere", "Cone", "Wedge", "Wheel"};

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

Vec3 around(int i, int sides) {
    const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(sides);
    return Vec3{std::cos(angle), 0, std::sin(angle)};
}

void addTriangle(Mesh& mesh, std::array<Vec3, 3> corners, std::array<Vec3, 3> normals) {
    for (int i = 0; i < 3; ++i) {
        mesh.triangles.push_back(static_cast<int>(mesh.vertices.size()));
        mesh.vertices.push_back(corners[i]);
        mesh.normals.push_back(normals[i]);
    }
}

// A cylinder of 0.5 m radius along y, from -halfLength to halfLength, with smooth sides and flat caps.
std::shared_ptr<Mesh> cylinderAlongY(const char* name, float halfLength, int sides) {
    auto mesh = named(name);
    const Vec3 up{0, halfLength, 0};
    for (int i = 0; i < sides; ++i) {
        const Vec3 a = around(i, sides), b = around(i + 1, sides);
        // The side: one quad per step, with smooth normals.
        const int first = static_cast<int>(mesh->vertices.size());
        for (const Vec3& v : {a, b}) {
            mesh->vertices.push_back(v * 0.5f - up);
            mesh->normals.push_back(v);
            mesh->vertices.push_back(v * 0.5f + up);
            mesh->normals.push_back(v);
        }
        for (const int k : {0, 1, 3, 0, 3, 2}) mesh->triangles.push_back(first + k);
        // The caps: a triangle to each end's centre.
        for (const float end : {1.0f, -1.0f}) {
            const Vec3 centre = up * end, normal{0, end, 0};
            addTriangle(*mesh, {centre, a * 0.5f + centre, b * 0.5f + centre}, {normal, normal, normal});
        }
    }
    orientTriangles(*mesh);
    return mesh;
}

}  // namespace

bool closedShape(const engine::Mesh& mesh) {
    return std::find(std::begin(kClosedShapes), std::end(kClosedShapes), mesh.name) != std::end(kClosedShapes);
}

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

std::shared_ptr<Mesh> cylinderMesh() { return cylinderAlongY("Cylinder", 1, kCylinderSides); }

std::shared_ptr<Mesh> sphereMesh() {
    auto mesh = named("Sphere");
    // A grid of latitude rings by meridians; each vertex's normal is its direction from the centre.
    for (int ring = 0; ring <= kSphereRings; ++ring) {
        const float latitude = std::numbers::pi_v<float> * (static_cast<float>(ring) / kSphereRings - 0.5f);
        for (int side = 0; side <= kSphereSides; ++side) {
            const Vec3 d = around(side, kSphereSides) * std::cos(latitude) + Vec3{0, std::sin(latitude), 0};
            mesh->vertices.push_back(d * 0.5f);
            mesh->normals.push_back(d);
        }
    }
    const auto at = [](int ring, int side) { return ring * (kSphereSides + 1) + side; };
    for (int ring = 0; ring < kSphereRings; ++ring)
        for (int side = 0; side < kSphereSides; ++side) {
            const int a = at(ring, side), b = at(ring, side + 1), c = at(ring + 1, side + 1), d = at(ring + 1, side);
            // The bands at the poles are fans: their quads' pole edges have no length.
            if (ring > 0) mesh->triangles.insert(mesh->triangles.end(), {a, b, c});
            if (ring < kSphereRings - 1) mesh->triangles.insert(mesh->triangles.end(), {a, c, d});
        }
    orientTriangles(*mesh);
    return mesh;
}

std::shared_ptr<Mesh> coneMesh() {
    auto mesh = named("Cone");
    const Vec3 apex{0, 0.5f, 0}, down{0, -1, 0};
    // The side leans in by half its height, so its outward normal rises by half as much as it reaches.
    const auto sideNormal = [](Vec3 out) { return (out + Vec3{0, 0.5f, 0}).normalized(); };
    for (int i = 0; i < kCylinderSides; ++i) {
        const Vec3 a = around(i, kCylinderSides), b = around(i + 1, kCylinderSides);
        const Vec3 baseA = a * 0.5f + down * 0.5f, baseB = b * 0.5f + down * 0.5f;
        addTriangle(*mesh, {baseA, baseB, apex}, {sideNormal(a), sideNormal(b), sideNormal((a + b).normalized())});
        addTriangle(*mesh, {down * 0.5f, baseA, baseB}, {down, down, down});
    }
    orientTriangles(*mesh);
    return mesh;
}

std::shared_ptr<Mesh> wedgeMesh() {
    auto mesh = named("Wedge");
    const Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    const Vec3 frontBottomLeft{-0.5f, -0.5f, -0.5f};
    addQuad(*mesh, frontBottomLeft, x, z, y * -1);                            // the bottom
    addQuad(*mesh, frontBottomLeft + z, x, y, z);                             // the back, full height
    addQuad(*mesh, frontBottomLeft, x, y + z, Vec3{0, 1, -1} * 0.70710678f);  // the slope
    for (const float side : {-0.5f, 0.5f})
        addTriangle(*mesh, {Vec3{side, -0.5f, -0.5f}, Vec3{side, -0.5f, 0.5f}, Vec3{side, 0.5f, 0.5f}},
                    {x * side * 2, x * side * 2, x * side * 2});
    orientTriangles(*mesh);
    return mesh;
}

std::shared_ptr<Mesh> wheelMesh() {
    // A short cylinder turned from along y to along x: (x, y, z) -> (y, -x, z).
    auto mesh = cylinderAlongY("Wheel", 0.5f, kWheelSides);
    for (std::vector<Vec3>* list : {&mesh->vertices, &mesh->normals})
        for (Vec3& v : *list) v = {v.y, -v.x, v.z};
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
    assets.add(sphereMesh());
    assets.add(coneMesh());
    assets.add(wedgeMesh());
    assets.add(wheelMesh());
}

}  // namespace frontend
