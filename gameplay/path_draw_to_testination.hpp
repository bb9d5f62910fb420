#pragma once
// The path line on the road from a player car to its current target, one per player car; the level
// controller keeps the controlled car's one as its `SetPath`, moves `target` and sets and clears
// `StartPathDraw`.
//
// The route comes from a hidden navigation agent (`Currentagent`, on a scene object of its own) that
// is sent from the car towards the target. Every frame the line shows the agent's route corners (the
// first point at the car when the route has no usable first corner) and its arrows scroll. Every
// 1.5 s (the first time 1 s after creation) the agent is switched off, put back at the car and
// switched on again, so the route is re-planned from where the car is now.
//
// Each enabling restarts the first-frame step (the controller disables and re-enables the line to
// restart it from the level's start position). Without a target, or while `StartPathDraw` is clear,
// the line is hidden; while the agent is disabled nothing happens.
#include <memory>

#include "engine/media/render.hpp"
#include "engine/nav/nav_components.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"
#include "engine/services/assets.hpp"

class PathDrawToTestination : public engine::Component {
public:
    engine::Handle<engine::LineRenderer> drawpath;      // shows the route
    std::shared_ptr<engine::Material> CurrentMaterial;  // its material; "_MainTex" scrolls (optional)
    engine::Handle<engine::NavAgent> Currentagent;      // hidden agent that computes the route
    engine::ObjectRef target;                           // where the route leads
    bool StartPathDraw = false;                         // the route is shown
    bool NotUseInterval = false;                        // runtime: first frame after enabling done
    float scrollSpeed = 0.5f;                           // texture scroll speed
    float time_ = 1;                                    // runtime: seconds until the agent is reset

    void onEnabled() override;  // the next active frame is a first frame again
    void onUpdate() override;

    // Copies the agent's current route corners into the line. A zero corner leaves its point as it was;
    // point 0 starts at this component's position.
    void SetPath();
};

// Registers PathDrawToTestination with its scene fields and bindable operations.
void registerPathDrawToTestinationTypes();
