/*
 * Wraps GL programs, buffers and meshes in objects that own them, and tallies the draw calls and
 * triangles. A program is compiled and linked in its constructor, which throws with the driver's
 * log on failure. A mesh's vertex array remembers what upload() set, so a draw only has to bind
 * it; drawInstances() adds attributes from a separate GlBuffer. Everything here, destructors
 * included, needs the owning GL context to be current.
 */
#include "app/frontend/render_gl.hpp"

#include <epoxy/gl.h>

#include <stdexcept>

namespace frontend {

namespace {

// Throws `what` with the driver's log when `status` of shader or program `id` reads false; the
// object is deleted first.
void require(unsigned id, GLenum status, void (*get)(GLuint, GLenum, GLint*),
             void (*getLog)(GLuint, GLsizei, GLsizei*, GLchar*), void (*destroy)(GLuint), const char* what) {
    // Starts as false, so a query that writes nothing counts as a failure.
    GLint ok = 0;
    get(id, status, &ok);
    if (ok) return;
    char log[1024] = {};
    // Read before destroy(), which would take the log with it; a longer log is cut to the array's
    // size.
    getLog(id, sizeof log, nullptr, log);
    destroy(id);
    throw std::runtime_error(std::string(what) + log);
}

unsigned compile(GLenum stage, const char* source) {
    const unsigned shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    require(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, glDeleteShader,
            "a shader does not compile: ");
    return shader;
}

}  // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource) {
    const unsigned vertex = compile(GL_VERTEX_SHADER, vertexSource);
    const unsigned fragment = compile(GL_FRAGMENT_SHADER, fragmentSource);
    id_ = glCreateProgram();
    glAttachShader(id_, vertex);
    glAttachShader(id_, fragment);
    glLinkProgram(id_);
    // A shader attached to a program is only marked here and goes when the program does. Doing it
    // before the link check covers a failed link too.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    require(id_, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, glDeleteProgram,
            "a shader program does not link: ");
}

GlProgram::~GlProgram() { glDeleteProgram(id_); }

void GlProgram::use() const { glUseProgram(id_); }

// Gives -1 for a name the linked program does not use; GL ignores a set on -1, so setting such a
// uniform does nothing.
int GlProgram::location(const char* name) const { return glGetUniformLocation(id_, name); }

// Like the other set() overloads, this writes to the program in use, so use() has to come first.
void GlProgram::set(const char* name, const Mat4& value) const {
    glUniformMatrix4fv(location(name), 1, GL_FALSE, value.m.data());
}

void GlProgram::set(const char* name, const engine::Vec3& value) const {
    glUniform3f(location(name), value.x, value.y, value.z);
}

void GlProgram::set(const char* name, const engine::Color& value) const {
    glUniform4f(location(name), value.r, value.g, value.b, value.a);
}

void GlProgram::set(const char* name, float value) const { glUniform1f(location(name), value); }

void GlProgram::set(const char* name, int value) const { glUniform1i(location(name), value); }

GlBuffer::GlBuffer() { glGenBuffers(1, &id_); }

GlBuffer::~GlBuffer() { glDeleteBuffers(1, &id_); }

void GlBuffer::fill(const float* data, std::size_t count) {
    glBindBuffer(GL_ARRAY_BUFFER, id_);
    // Gives the buffer new storage each time, so the count may differ from the last fill.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(float)), data, GL_STREAM_DRAW);
}

GlMesh::GlMesh() {
    glGenVertexArrays(1, &array_);
    glGenBuffers(1, &vertices_);
    glGenBuffers(1, &indices_);
}

GlMesh::~GlMesh() {
    glDeleteBuffers(1, &indices_);
    glDeleteBuffers(1, &vertices_);
    glDeleteVertexArrays(1, &array_);
}

void GlMesh::upload(const float* vertices, int vertexCount, int floatsPerVertex, const int* layout,
                    const unsigned* indices, int indexCount, bool changesOften) {
    const GLenum usage = changesOften ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    // Bound first because the vertex array records the index buffer and attribute pointers set
    // below; otherwise they would land in whichever array was bound before.
    glBindVertexArray(array_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(float)) * vertexCount * floatsPerVertex, vertices,
                 usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(unsigned)) * indexCount, indices, usage);
    const GLsizei stride = static_cast<GLsizei>(sizeof(float)) * floatsPerVertex;
    int offset = 0;
    // The layout lists floats per attribute and ends with 0. {3, 3, 2, 0} with 8 floats per vertex
    // puts attributes 0, 1 and 2 at floats 0, 3 and 6, with a stride of 32 bytes.
    for (unsigned attribute = 0; layout[attribute] != 0; ++attribute) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(attribute, layout[attribute], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(static_cast<std::size_t>(offset) * sizeof(float)));
        offset += layout[attribute];
    }
    indexCount_ = indexCount;
}

void GlMesh::drawInstances(const GlBuffer& buffer, int instances, DrawCount& count) const {
    if (instances <= 0) return;
    ++count.calls;
    // 36 indices drawn 100 times add 12 * 100 = 1200 triangles.
    count.triangles += static_cast<long long>(indexCount_ / 3) * instances;
    glBindVertexArray(array_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer.id());
    constexpr GLsizei stride = sizeof(float) * kFloatsPerInstance;
    // One attribute holds at most four floats, so the 21 floats read per instance are spread over
    // six.
    const int sizes[] = {4, 4, 4, 4, 4, 1};
    int offset = 0;
    for (unsigned i = 0; i < 6; ++i) {
        // Instance data takes locations 3 to 8, which leaves 0 to 2 for the mesh's own layout.
        const unsigned location = 3 + i;
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, sizes[i], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(static_cast<std::size_t>(offset) * sizeof(float)));
        // Moves to the next value once per instance instead of once per vertex.
        glVertexAttribDivisor(location, 1);
        offset += sizes[i];
    }
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, instances);
}

void GlMesh::draw(DrawCount& count) const {
    ++count.calls;
    count.triangles += indexCount_ / 3;
    glBindVertexArray(array_);
    // With an index buffer bound through the vertex array, the null pointer means offset 0 in that
    // buffer.
    glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
}

}  // namespace frontend
