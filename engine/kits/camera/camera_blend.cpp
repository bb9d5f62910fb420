/*
 * Keeps a per-world list of viewpoints in the order they were shown and moves the camera to the
 * last one still shown. Enabling a viewpoint writes to the list; the blender only reads it, once
 * per late update, so several changes within a frame lead to one decision.
 */
#include "engine/kits/camera/camera_blend.hpp"

#include <algorithm>
#include <vector>

#include "engine/runtime/reflection.hpp"
#include "engine/runtime/world.hpp"
#include "engine/runtime/world_system.hpp"

namespace engine {

namespace {

// The world's viewpoints in the order they were last shown.
class ShownViewpoints : public WorldSystem {
public:
    explicit ShownViewpoints(World&) {}

    // Puts the viewpoint last; drops the destroyed ones on the way.
    void show(CameraViewpoint& viewpoint) {
        // Removing the viewpoint's old entry before appending keeps it in the list once: with A, B
        // listed, showing A again gives B, A.
        std::erase_if(viewpoints_, [&](const Handle<CameraViewpoint>& v) { return !v || v.get() == &viewpoint; });
        viewpoints_.emplace_back(&viewpoint);
    }

    // The viewpoint shown last among those still shown.
    CameraViewpoint* latest() const {
        // Hidden viewpoints stay listed and are skipped here, so nothing has to be done when one
        // is disabled.
        for (auto v = viewpoints_.rbegin(); v != viewpoints_.rend(); ++v)
            if (CameraViewpoint* viewpoint = v->get(); viewpoint && viewpoint->isActiveAndEnabled()) return viewpoint;
        return nullptr;
    }

private:
    std::vector<Handle<CameraViewpoint>> viewpoints_;  // oldest shown first
};

// Slow at both ends, as a camera move should be.
float easeInOut(float t) { return t * t * (3 - 2 * t); }

}  // namespace

void CameraViewpoint::onEnabled() { world().system<ShownViewpoints>().show(*this); }

CameraViewpoint* CameraBlender::latestShown() const { return world().system<ShownViewpoints>().latest(); }

void CameraBlender::onLateUpdate() {
    CameraViewpoint* target = latestShown();
    if (!target) return;
    if (target != live_.get()) {
        live_ = target;
        // placed_ is kept apart from live_ so that only the very first viewpoint is taken without
        // a blend, even if the live one has since gone.
        if (placed_ && defaultBlendTime > 0)
            startBlend();
        else
            blending_ = false;
        placed_ = true;
    }
    Transform& camera = transform();
    const Transform& to = target->transform();
    if (blending_) {
        elapsed_ += world().time().deltaTime;
        // duration_ is above 0 because a blend starts only with a positive blend time. With 2 s
        // and 0.5 s elapsed the ratio is 0.25 and the eased share about 0.16. The target is read
        // anew each frame, so a moving viewpoint is still met exactly.
        const float t = easeInOut(std::min(elapsed_ / duration_, 1.0f));
        camera.setPosition(lerp(fromPosition_, to.position(), t));
        camera.setRotation(slerp(fromRotation_, to.rotation(), t));
        // The share was capped at 1 above, so the camera already stands on the target in this
        // frame.
        if (elapsed_ >= duration_) blending_ = false;
        return;
    }
    camera.setPosition(to.position());
    camera.setRotation(to.rotation());
}

void CameraBlender::startBlend() {
    blending_ = true;
    elapsed_ = 0;
    duration_ = defaultBlendTime;
    fromPosition_ = transform().position();
    fromRotation_ = transform().rotation();
}

void registerCameraBlendTypes() {
    registerComponent<CameraViewpoint>("CameraViewpoint");
    registerComponent<CameraBlender>("CameraBlender").field("defaultBlendTime", &CameraBlender::defaultBlendTime);
}

}  // namespace engine
