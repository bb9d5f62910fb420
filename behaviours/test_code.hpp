#pragma once
// A mesh test: on its first frame it replaces the mesh of the object's mesh filter with its own
// vertices, texture coordinates and triangles (the normals are worked out from the triangles, since
// the new mesh brings none); then every frame it pushes each vertex along its normal by sin(t), t the
// game time in seconds, so the offsets add up frame after frame and the mesh wobbles.
//
// A mesh filter is required. Its absence, triangles that are not whole or name a missing vertex, or texture
// coordinates that are not one per vertex are a scene-data error on the first frame: the mesh is
// left as it was and the component switches itself off.
#include <vector>

#include "engine/base/math.hpp"
#include "engine/runtime/component.hpp"

class TestCode : public engine::Component {
public:
    // ---- Fields ------------------------------------------------------------------------------------
    std::vector<engine::Vec3> newVertices;
    std::vector<engine::Vec2> newUV;
    std::vector<int> newTriangles;  // three vertex indices per triangle

    // ---- Events ------------------------------------------------------------------------------------
    void onFirstFrame() override;
    void onUpdate() override;
};

// Registers TestCode with its scene fields.
void registerTestCodeTypes();
