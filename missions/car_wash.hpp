#pragma once
// Dirt drawn with vertex colours on the mesh of the object's mesh filter (a copy of its own, so other
// objects showing the same mesh stay as they are).
//
// Each time it is enabled it gives every vertex a random dirt colour between `FromColorStart` and
// `ToColorStart` (one draw per vertex from the world's random sequence, the same for all four
// components) and, when the object has a mesh renderer, draws it with `DirtyMaterial`. A clean vertex
// is white. A full clean (`CleanDirtyCar`, or a frame in which `CleanDirty` is set, which also clears
// it) whitens the vertices one by one in order, one every 0.01 s of game time and so about one a
// frame; two requests run two passes side by side. An object tagged "metal" entering the trigger
// whitens every vertex closer than 0.2 to the entering object (in world space) whose red is below
// 0.2 / distance, and logs "Point of contact: " with its position.
//
// A mesh filter is required, and its mesh's triangles must be whole and name only its vertices:
// otherwise enabling is a scene-data error and no dirt is made.
#include <memory>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/media/render.hpp"
#include "engine/physics/collider.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/runtime/routine.hpp"

class CarWash : public engine::Component {
public:
    // ---- Fields ------------------------------------------------------------------------------------
    engine::Color FromColorStart;  // the range of dirt colours
    engine::Color ToColorStart;
    std::vector<std::shared_ptr<engine::Material>> DirtyMaterial;  // draw the vertex-colour dirt
    bool CleanDirty = false;                                       // set from outside: a full clean
    engine::Handle<engine::MeshFilter> mesh;  // runtime: the filter whose own mesh carries the dirt
    int vertexLength = 0;                     // runtime: its vertex count
    std::vector<engine::Color> vertexColors;  // runtime: one per vertex

    // ---- Events ------------------------------------------------------------------------------------
    void onEnabled() override;
    void onUpdate() override;  // CleanDirty
    void onTriggerEnter(engine::Collider& other) override;

    // ---- Operations --------------------------------------------------------------------------------
    void CleanDirtyCar();  // a full clean, vertex by vertex
    void RandomDirty();    // a random dirt colour on every vertex

private:
    engine::Routine CleanPass();
    // Writes the colour array into the mesh.
    void applyColors();
};

// Registers CarWash with its scene fields and operations.
void registerCarWashTypes();
