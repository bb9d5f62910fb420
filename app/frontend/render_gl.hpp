#pragma once
// Small owners of GL objects for the renderer. Each needs the surface's context current while it is
// made, used and destroyed.
#include <cstddef>
#include <string>

#include "app/frontend/render_math.hpp"
#include "engine/base/math.hpp"

namespace frontend {

// A linked shader program. Throws std::runtime_error with the compiler's log when a stage fails.
class GlProgram {
public:
    GlProgram(const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void use() const;
    void set(const char* name, const Mat4& value) const;
    void set(const char* name, const engine::Vec3& value) const;
    void set(const char* name, const engine::Color& value) const;
    void set(const char* name, float value) const;
    void set(const char* name, int value) const;

private:
    int location(const char* name) const;
    unsigned id_ = 0;
};

// What a frame asked of GL: draw calls and the triangles they drew.
struct DrawCount {
    int calls = 0;
    long long triangles = 0;

    DrawCount& operator+=(const DrawCount& o) {
        calls += o.calls;
        triangles += o.triangles;
        return *this;
    }
};

// A buffer of per-instance floats, filled again for each instanced draw.
class GlBuffer {
public:
    GlBuffer();
    ~GlBuffer();
    GlBuffer(const GlBuffer&) = delete;
    GlBuffer& operator=(const GlBuffer&) = delete;

    void fill(const float* data, std::size_t count);
    unsigned id() const { return id_; }

private:
    unsigned id_ = 0;
};

// Instance attributes: locations 3 to 6 the model matrix's columns, 7 the surface colour, 8 whether
// the sun shades it.
inline constexpr int kFloatsPerInstance = 21;

// A vertex array with one vertex buffer and one index buffer; vertices are interleaved floats.
class GlMesh {
public:
    GlMesh();
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    // `floatsPerVertex` floats a vertex; `layout` gives each attribute's float count in order (0 ends).
    void upload(const float* vertices, int vertexCount, int floatsPerVertex, const int* layout, const unsigned* indices,
                int indexCount, bool changesOften);
    // Draws every triangle, counted into `count`.
    void draw(DrawCount& count) const;
    // Draws `instances` copies, each with its attributes from `buffer` (kFloatsPerInstance floats
    // each), in one call.
    void drawInstances(const GlBuffer& buffer, int instances, DrawCount& count) const;

private:
    unsigned array_ = 0, vertices_ = 0, indices_ = 0;
    int indexCount_ = 0;
};

}  // namespace frontend
