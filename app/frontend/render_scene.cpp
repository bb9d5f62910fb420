#include "app/frontend/render_scene.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/frontend/render_lamps.hpp"
#include "app/frontend/render_material.hpp"
#include "app/frontend/render_particles.hpp"
#include "app/frontend/render_shapes.hpp"
#include "app/frontend/render_world.hpp"
#include "engine/kits/minimap/minimap.hpp"
#include "engine/media/render.hpp"

namespace frontend {

using engine::Color;
using engine::Vec3;

namespace {

// Each drawn thing is an instance: its model matrix, surface colour and whether the sun shades it
// come per instance, so every mesh of a kind is drawn in one call. The sun shades each vertex (the
// procedural meshes' faces are flat, so that is exact for them) and the fog each pixel, which keeps
// the software rasteriser's work per pixel small.
const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 color;
layout(location = 3) in vec4 model0;
layout(location = 4) in vec4 model1;
layout(location = 5) in vec4 model2;
layout(location = 6) in vec4 model3;
layout(location = 7) in vec4 instanceSurface;
layout(location = 8) in float instanceLit;
uniform mat4 viewProjection;
uniform vec3 toSun;
uniform vec4 sunColor;
uniform vec4 ambient;
out vec3 worldPosition;
out vec4 shaded;
void main() {
    mat4 model = mat4(model0, model1, model2, model3);
    vec4 world = model * vec4(position, 1.0);
    worldPosition = world.xyz;
    vec4 base = color * instanceSurface;
    vec3 light = vec3(1.0);
    if (instanceLit > 0.5) {
        // Both faces of a surface catch the sun, so open meshes look the same from either side. A
        // model matrix is a rotation times a scale, so its inverse transpose is the matrix itself
        // with each axis divided by its squared length: no inverse per vertex.
        mat3 axes = mat3(model);
        vec3 squared = vec3(dot(axes[0], axes[0]), dot(axes[1], axes[1]), dot(axes[2], axes[2]));
        vec3 worldNormal = normalize(axes * (normal / squared));
        light = ambient.rgb + sunColor.rgb * abs(dot(worldNormal, toSun));
    }
    shaded = vec4(base.rgb * light, base.a);
    gl_Position = viewProjection * world;
}
)";

const char* const kFragmentShader = R"(#version 330 core
in vec3 worldPosition;
in vec4 shaded;
uniform vec3 cameraPosition;
uniform vec4 fogColor;
uniform float fogStart;
uniform float fogEnd;
out vec4 fragment;
void main() {
    float fog = clamp((distance(worldPosition, cameraPosition) - fogStart) / (fogEnd - fogStart), 0.0, 1.0);
    fragment = vec4(mix(shaded.rgb, fogColor.rgb, fog), shaded.a);
}
)";  // Attributes 3 to 8 without an instance buffer: the one instance the next plain draw shows.
void setOneInstance(const Mat4& model, const Color& surface, bool lit) {
    for (int column = 0; column < 4; ++column) glVertexAttrib4fv(3 + column, model.m.data() + column * 4);
    glVertexAttrib4f(7, surface.r, surface.g, surface.b, surface.a);
    glVertexAttrib1f(8, lit ? 1.0f : 0.0f);
}

// The warm pool of light head lights throw on the road.
constexpr Color kBeamColor{1, 0.95f, 0.7f, 0.22f};

// position 3, normal 3, colour 4
constexpr int kFloatsPerVertex = 10;
constexpr int kLayout[] = {3, 3, 4, 0};

// Smooth normals from the triangles, for meshes that bring none.
std::vector<Vec3> computedNormals(const engine::Mesh& mesh) {
    std::vector<Vec3> normals(mesh.vertices.size());
    for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const int a = mesh.triangles[t], b = mesh.triangles[t + 1], c = mesh.triangles[t + 2];
        const Vec3 n = engine::cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
        for (const int i : {a, b, c}) normals[i] += n;
    }
    for (Vec3& n : normals) n = n.length() > 0 ? n.normalized() : Vec3{0, 1, 0};
    return normals;
}

bool validTriangles(const engine::Mesh& mesh) {
    for (const int i : mesh.triangles)
        if (i < 0 || static_cast<std::size_t>(i) >= mesh.vertices.size()) return false;
    return mesh.triangles.size() % 3 == 0;
}

void put(std::vector<float>& out, const Vec3& p, const Vec3& n, const Color& c) {
    out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a});
}

Vec3 toSun(const ShownScene& shown, const SceneLook& look, Color& sunColor) {
    for (const engine::Light* light : shown.lights) {
        sunColor = {light->color.r * light->intensity, light->color.g * light->intensity,
                    light->color.b * light->intensity, 1};
        return (light->object().transform().forward() * -1).normalized();
    }
    sunColor = look.sunColor;
    return (look.sunDirection * -1).normalized();
}

}  // namespace

bool SceneRenderer::outOfView(const View& view, const Vec3& at, float groundReach, float reach) {
    if (view.cullRadius > 0 && std::hypot(at.x - view.eye.x, at.z - view.eye.z) - groundReach > view.cullRadius)
        return true;
    // Wholly behind the eye: the clip-space w is the depth along the view (always 1 on a map).
    const Mat4& m = view.viewProjection;
    const float depth = m.at(3, 0) * at.x + m.at(3, 1) * at.y + m.at(3, 2) * at.z + m.at(3, 3);
    return depth < -reach;
}

struct SceneRenderer::CachedMesh {
    std::weak_ptr<engine::Mesh> source;
    std::size_t vertexCount = 0;
    std::size_t triangleCount = 0;
    float groundRadius = 0;  // the farthest vertex from the origin on the ground plane
    float radius = 0;        // the farthest vertex from the origin
    bool closed = false;     // back faces are hidden (render_shapes.hpp)
    std::unique_ptr<GlMesh> gl;
};

namespace {

std::optional<Mat4> viewProjectionThrough(const engine::Camera* camera, PixelSize size, const SceneLook& look,
                                          const FrameBlend& blend) {
    if (!camera || size.width <= 0 || size.height <= 0) return std::nullopt;
    const Pose eye = blend.at(camera->object());
    const float aspect = static_cast<float>(size.width) / static_cast<float>(size.height);
    return perspective(camera->fieldOfView, aspect, look.nearPlane, look.farPlane) *
           viewMatrix(eye.position, eye.rotation);
}

}  // namespace

std::optional<Mat4> cameraViewProjection(const engine::World& world, PixelSize size, const SceneLook& look,
                                         const FrameBlend& blend) {
    return viewProjectionThrough(engine::currentCamera(world), size, look, blend);
}

SceneRenderer::SceneRenderer(SceneLook look) : look_(look), program_(kVertexShader, kFragmentShader) {}

SceneRenderer::~SceneRenderer() = default;

SceneRenderer::CachedMesh& SceneRenderer::meshFor(const std::shared_ptr<engine::Mesh>& mesh) {
    CachedMesh& cached = meshes_[mesh.get()];
    // A mesh is uploaded again when it is a new one at a recycled address or its size changed.
    if (cached.source.lock() == mesh && cached.vertexCount == mesh->vertices.size() &&
        cached.triangleCount == mesh->triangles.size())
        return cached;
    cached.source = mesh;
    cached.vertexCount = mesh->vertices.size();
    cached.triangleCount = mesh->triangles.size();
    if (!validTriangles(*mesh)) {
        cached.gl.reset();
        return cached;
    }
    const std::vector<Vec3> normals =
        mesh->normals.size() == mesh->vertices.size() ? mesh->normals : computedNormals(*mesh);
    const bool colored = mesh->colors.size() == mesh->vertices.size();
    std::vector<float> vertices;
    vertices.reserve(mesh->vertices.size() * kFloatsPerVertex);
    for (std::size_t i = 0; i < mesh->vertices.size(); ++i)
        put(vertices, mesh->vertices[i], normals[i], colored ? mesh->colors[i] : Color{});
    const std::vector<unsigned> indices(mesh->triangles.begin(), mesh->triangles.end());
    if (!cached.gl) cached.gl = std::make_unique<GlMesh>();
    cached.gl->upload(vertices.data(), static_cast<int>(mesh->vertices.size()), kFloatsPerVertex, kLayout,
                      indices.data(), static_cast<int>(indices.size()), false);
    cached.closed = closedShape(*mesh);
    cached.groundRadius = 0;
    cached.radius = 0;
    for (const Vec3& v : mesh->vertices) {
        cached.groundRadius = std::max(cached.groundRadius, std::hypot(v.x, v.z));
        cached.radius = std::max(cached.radius, v.length());
    }
    return cached;
}

void SceneRenderer::draw(const engine::World& world, PixelSize size, const FrameBlend& blend) {
    glClearColor(look_.sky.r, look_.sky.g, look_.sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const ShownScene shown = shownScene(world);
    const std::optional<Mat4> viewProjection = viewProjectionThrough(shown.camera, size, look_, blend);
    if (!viewProjection) return;
    const Vec3 eye = blend.at(shown.camera->object()).position;
    // What lies wholly beyond the fog's end on the ground is the sky's colour all over (the fog goes by
    // the distance in space, never shorter): left out, the picture stays the same.
    drawView(world, shown, {*viewProjection, eye, look_.fogStart, look_.fogEnd, look_.fogEnd}, blend);
    // Meshes no longer alive leave the cache.
    std::erase_if(meshes_, [](const auto& entry) { return entry.second.source.expired(); });
}

void SceneRenderer::drawMap(const engine::World& world, const engine::MinimapCamera& camera, PixelArea area,
                            PixelSize size) {
    if (area.width <= 0 || area.height <= 0) return;
    const float radius = camera.visibleRadius();
    const float shorter = static_cast<float>(std::min(area.width, area.height));
    const float halfWidth = radius * static_cast<float>(area.width) / shorter;
    const float halfHeight = radius * static_cast<float>(area.height) / shorter;
    const Vec3 centre = camera.centre();
    const Vec3 eye = centre + Vec3{0, camera.height, 0};
    const engine::Quat down = engine::Quat::fromEuler({90, camera.heading(), 0});
    const Mat4 viewProjection = orthographic(halfWidth, halfHeight, 0.1f, camera.height * 2) * viewMatrix(eye, down);

    glEnable(GL_SCISSOR_TEST);
    glScissor(area.x, area.y, area.width, area.height);
    glViewport(area.x, area.y, area.width, area.height);
    glClearColor(look_.mapGround.r, look_.mapGround.g, look_.mapGround.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // No fog on a map; what lies outside its corners is not drawn.
    constexpr float kNoFog = 1e9f;
    drawView(world, shownScene(world), {viewProjection, eye, kNoFog, kNoFog * 2, std::hypot(halfWidth, halfHeight)},
             {});
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, size.width, size.height);
}

void SceneRenderer::drawView(const engine::World& world, const ShownScene& shown, const View& view,
                             const FrameBlend& blend) {
    Color sunColor;
    program_.use();
    program_.set("viewProjection", view.viewProjection);
    program_.set("toSun", toSun(shown, look_, sunColor));
    program_.set("sunColor", sunColor);
    program_.set("ambient", look_.ambient);
    program_.set("cameraPosition", view.eye);
    program_.set("fogColor", look_.sky);
    program_.set("fogStart", view.fogStart);
    program_.set("fogEnd", view.fogEnd);

    glEnable(GL_DEPTH_TEST);
    // A closed shape's faces go round their outward normals; seen from outside through a view that
    // keeps the world's left-handed axes, they run clockwise on the screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    // One walk over the world's objects serves every pass.
    drawMeshes(shown.meshes, view, false, blend, world);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawMeshes(shown.meshes, view, true, blend, world);
    glDisable(GL_CULL_FACE);
    drawLines(world, shown, view.eye);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}

void SceneRenderer::drawMeshes(const std::vector<ShownMesh>& meshes, const View& view, bool transparent,
                               const FrameBlend& blend, const engine::World& world) {
    struct Item {
        const GlMesh* mesh;
        bool closed;
        Mat4 model;
        Color surface;
        bool glows;
        float distance;  // from the eye to the object's origin
    };
    std::vector<Item> items;
    const auto gameTime = static_cast<float>(world.time().time);
    for (const auto& [renderer, filter] : meshes) {
        if (!filter || !filter->mesh || filter->mesh->triangles.empty()) continue;
        const CachedMesh& mesh = meshFor(filter->mesh);
        if (!mesh.gl) continue;  // its triangles name vertices it does not have
        const engine::Transform& transform = renderer->object().transform();
        const Vec3 scale = transform.lossyScale();
        // Left out before the costlier steps, by where the object is now (the blend moves it less
        // than the slack).
        constexpr float kBlendSlack = 1;
        const float groundReach = mesh.groundRadius * std::max(std::abs(scale.x), std::abs(scale.z));
        const float reach = mesh.radius * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)});
        if (outOfView(view, transform.position(), groundReach + kBlendSlack, reach + kBlendSlack)) continue;
        Color surface = surfaceColor(renderer->material().get());
        if ((surface.a < 1) != transparent) continue;
        const Pose pose = blend.at(renderer->object());
        const float distance = (pose.position - view.eye).length();
        const std::optional<LampState> lamp = lampState(renderer->object(), gameTime);
        if (lamp) surface = lampColor(surface, *lamp);
        items.push_back({mesh.gl.get(), mesh.closed, modelMatrix(pose.position, pose.rotation, scale), surface,
                         lamp == LampState::On, distance});
    }
    // Opaque things nearest first, so the rasteriser skips what they hide; see-through ones farthest
    // first, so each blends over what lies behind it.
    std::stable_sort(items.begin(), items.end(), [transparent](const Item& a, const Item& b) {
        return transparent ? a.distance > b.distance : a.distance < b.distance;
    });
    // Runs of the same mesh go in one instanced call: all of a mesh's opaque things at once (their
    // order kept inside the run), see-through things where their order allows.
    if (!transparent)
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.mesh < b.mesh; });
    std::vector<float> instances;
    for (std::size_t first = 0; first < items.size();) {
        std::size_t end = first;
        instances.clear();
        for (; end < items.size() && items[end].mesh == items[first].mesh; ++end) {
            const Item& item = items[end];
            instances.insert(instances.end(), item.model.m.begin(), item.model.m.end());
            instances.insert(instances.end(), {item.surface.r, item.surface.g, item.surface.b, item.surface.a});
            // A lamp that is on glows whatever the sun does.
            instances.push_back(item.glows ? 0.0f : 1.0f);
        }
        instances_.fill(instances.data(), instances.size());
        if (items[first].closed)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        items[first].mesh->drawInstances(instances_, static_cast<int>(end - first), count_);
        first = end;
    }
}

// Each line is a flat ribbon `width` wide that turns its face to the camera along its length; the
// particles and the head lights' pools go in the same draw.
void SceneRenderer::drawLines(const engine::World& world, const ShownScene& shown, const Vec3& cameraPosition) {
    std::vector<float> vertices;
    std::vector<unsigned> indices;
    for (const engine::LineRenderer* line : shown.lines) {
        const Color tint = surfaceColor(line->material.get());
        const Color c{line->color.r * tint.r, line->color.g * tint.g, line->color.b * tint.b, line->color.a * tint.a};
        for (std::size_t i = 0; i + 1 < line->points.size(); ++i) {
            const Vec3 a = line->points[i], b = line->points[i + 1];
            const Vec3 along = b - a;
            const Vec3 side = engine::cross(along, cameraPosition - a);
            if (along.length() == 0 || side.length() == 0) continue;
            const Vec3 half = side.normalized() * (line->width / 2);
            const auto first = static_cast<unsigned>(vertices.size() / kFloatsPerVertex);
            for (const Vec3& p : {a - half, a + half, b + half, b - half}) put(vertices, p, {0, 1, 0}, c);
            for (const unsigned k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(first + k);
        }
    }
    for (const Billboard& b : particles(shown.effects, world.time().time)) {
        // A square facing the camera.
        const Vec3 toEye = cameraPosition - b.centre;
        Vec3 right = engine::cross({0, 1, 0}, toEye);
        right = right.length() > 0 ? right.normalized() : Vec3{1, 0, 0};
        Vec3 up = engine::cross(toEye, right);
        up = up.length() > 0 ? up.normalized() : Vec3{0, 0, 1};
        const Vec3 r = right * (b.size / 2), u = up * (b.size / 2);
        const auto first = static_cast<unsigned>(vertices.size() / kFloatsPerVertex);
        for (const Vec3& p : {b.centre - r - u, b.centre + r - u, b.centre + r + u, b.centre - r + u})
            put(vertices, p, {0, 1, 0}, b.color);
        for (const unsigned k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(first + k);
    }
    for (const std::vector<Vec3>& beam : lampBeams(shown.cars)) {
        const auto first = static_cast<unsigned>(vertices.size() / kFloatsPerVertex);
        for (const Vec3& p : beam) put(vertices, p, {0, 1, 0}, kBeamColor);
        for (const unsigned k : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(first + k);
    }
    if (indices.empty()) return;
    setOneInstance(Mat4{}, Color{}, false);
    lines_.upload(vertices.data(), static_cast<int>(vertices.size() / kFloatsPerVertex), kFloatsPerVertex, kLayout,
                  indices.data(), static_cast<int>(indices.size()), true);
    lines_.draw(count_);
}

}  // namespace frontend
