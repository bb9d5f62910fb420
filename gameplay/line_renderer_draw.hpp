#pragma once
// A path line between this object and a fixed `target`, recomputed every `Interval` seconds (or every
// frame with `NotUseInterval`) over the whole navigation mesh, plus a short two-point start patch that
// joins `StartingPoint` to the route's end.
//
// When no route is found the line is emptied and the patch's end is left as it was.
#include <vector>

#include "engine/base/math.hpp"
#include "engine/media/render.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"

class LineRendererDraw : public engine::Component {
public:
    engine::ObjectRef target;                                // end of the route
    engine::ObjectRef StartingPoint;                         // start of the start patch
    engine::Handle<engine::LineRenderer> drawpath;           // the route
    engine::Handle<engine::LineRenderer> StartingPatchPath;  // two points: StartingPoint, route's end
    float Interval = 0.1f;                                   // seconds between recomputations
    bool NotUseInterval = false;                             // recompute every frame
    float elapsed = 0;                                       // runtime: seconds since the last recomputation
    std::vector<engine::Vec3> path;                          // runtime: the route's corners

    void onFirstFrame() override;  // computes the first route (not drawn yet)
    void onUpdate() override;

private:
    void recompute();
};

// Registers LineRendererDraw with its scene fields.
void registerLineRendererDrawTypes();
