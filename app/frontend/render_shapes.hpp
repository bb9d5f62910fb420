#pragma once
// The procedural meshes scene files can name, each centred on its object's origin, which scales it to
// size:
//   "Box"       a 1 m cube
//   "Cylinder"  0.5 m radius, 2 m tall, along y
//   "Sphere"    0.5 m radius
//   "Cone"      0.5 m base radius, 1 m tall along y: the base 0.5 m below the origin, the tip 0.5 m
//               above (a tree top: a green cone scaled [3, 4, 3] on a trunk)
//   "Wedge"     a ramp or sloped roof: the 1 m cube cut on its diagonal, full height at the back
//               (+z) and sloping down to the bottom front edge (-z), so it rises along +z
//   "Wheel"     0.5 m radius, 1 m wide, along x (a car's wheel: scaled [0.25, 0.7, 0.7])
//   "Plane"     10 x 10 m on the ground, facing up
//   "Dashes"    a dashed lane mark: ten dashes along z in a 1 x 1 m square on the ground, facing up,
//               each half of its tenth long; scaled [0.15, 1, 60] it marks 60 m of lane with 3 m
//               dashes every 6 m in one draw
// The closed shapes (all but Plane and Dashes) have outward normals, smooth on curved sides and flat
// on flat faces, with triangles going round them. They are only looks: colliders stay boxes,
// capsules and meshes.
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
std::shared_ptr<engine::Mesh> sphereMesh();
std::shared_ptr<engine::Mesh> coneMesh();
std::shared_ptr<engine::Mesh> wedgeMesh();
std::shared_ptr<engine::Mesh> wheelMesh();

// Whether the mesh is one of the closed procedural shapes, whose triangles go round their outward
// normals, so their back faces need not be drawn.
bool closedShape(const engine::Mesh& mesh);

// Adds them all under their names, so scenes can name them in MeshFilter.mesh.
void addShapeMeshes(engine::AssetTable& assets);

}  // namespace frontend
