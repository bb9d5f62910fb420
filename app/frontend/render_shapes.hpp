#pragma once
// The procedural meshes scene files can name: "Box" (1 m cube), "Cylinder" (0.5 m radius, 2 m tall,
// along y), "Plane" (10 x 10 m on the ground, facing up) and "Dashes" (a dashed lane mark: ten
// dashes along z in a 1 x 1 m square on the ground, facing up, each half of its tenth long), each
// centred on its object's origin. Objects scale them to size: a "Dashes" scaled [0.15, 1, 60] marks
// 60 m of lane with 3 m dashes every 6 m in one draw.
#include <memory>

#include "engine/media/render.hpp"

namespace engine {
class AssetTable;
}

namespace frontend {

std::shared_ptr<engine::Mesh> boxMesh();
std::shared_ptr<engine::Mesh> cylinderMesh();
std::shared_ptr<engine::Mesh> planeMesh();
std::shared_ptr<engine::Mesh> dashesMesh();

// Whether the mesh is one of the closed procedural shapes ("Box", "Cylinder"), whose triangles go
// round their outward normals, so their back faces need not be drawn.
bool closedShape(const engine::Mesh& mesh);

// Adds the four under their names, so scenes can name them in MeshFilter.mesh.
void addShapeMeshes(engine::AssetTable& assets);

}  // namespace frontend
