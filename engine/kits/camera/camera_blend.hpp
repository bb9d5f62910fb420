#pragma once
// The camera-blending rig: viewpoints placed in the scene and a blender on the main camera.
//
// A CameraViewpoint marks a place the main camera can rest at: its object's world position and
// rotation. Showing its object (or enabling the component) puts the viewpoint on top of the world's
// order of shown viewpoints; hiding it takes it out. Several can be shown at once, stacked: the one
// shown last is live, and hiding it hands the camera back to the one shown before it.
//
// The CameraBlender on the main camera follows the live viewpoint. In its late per-frame call it
// looks for the viewpoint shown most recently that is still shown (active in hierarchy, enabled):
//   - the first viewpoint it ever finds is taken at once (the camera starts there);
//   - when the live viewpoint changes, the camera blends from where it is now (mid-blend included)
//     to the new one over `defaultBlendTime` seconds of game time, eased in and out; a blend time
//     of 0 or less cuts;
//   - between blends it stays on the live viewpoint, so a moving viewpoint carries the camera;
//   - with no viewpoint shown it stays where it is.
// `defaultBlendTime` is read when a blend starts: changing it leaves a blend under way as it is.
#include "engine/base/math.hpp"
#include "engine/runtime/component.hpp"
#include "engine/runtime/handle.hpp"

namespace engine {

class CameraViewpoint : public Component {
public:
    // Puts the viewpoint on top of the order of shown viewpoints.
    void onEnabled() override;
};

class CameraBlender : public Component {
public:
    float defaultBlendTime = 2;  // seconds

    // The viewpoint the camera rests on or is blending to; nullptr before any was shown.
    CameraViewpoint* liveViewpoint() const { return live_.get(); }
    bool isBlending() const { return blending_; }

    void onLateUpdate() override;

private:
    // The shown viewpoint with the highest shown order, or nullptr.
    CameraViewpoint* latestShown() const;
    void startBlend();

    Handle<CameraViewpoint> live_;
    bool placed_ = false;  // the camera has rested on a viewpoint
    bool blending_ = false;
    float elapsed_ = 0;
    float duration_ = 0;
    Vec3 fromPosition_;
    Quat fromRotation_;
};

// Registers CameraViewpoint and CameraBlender with their scene fields.
void registerCameraBlendTypes();

}  // namespace engine
