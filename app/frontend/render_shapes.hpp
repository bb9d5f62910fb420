#pragma once
// The procedural meshes scene files can name: "Box" (1 m cube), "Cylinder" (0.5 m radius, 2 m tall,
// along y) and "Plane" (10 x 10 m on the ground, facing up), each centred on its object's origin.
// Objects scale them to size.
#include <memory>

#include "engine/media/render.hpp"

namespace engine {
class AssetTable;
}

namespace frontend {

std::shared_ptr<engine::Mesh> boxMesh();
std::shared_ptr<engine::Mesh> cylinderMesh();
std::shared_ptr<engine::Mesh> planeMesh();

// Adds the three under their names, so scenes can name them in MeshFilter.mesh.
void addShapeMeshes(engine::AssetTable& assets);

}  // namespace frontend
