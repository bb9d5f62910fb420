#pragma once
// An offscreen GL 3.3 core context on EGL's surfaceless platform (Mesa's software rasteriser needs
// no display and no GPU), drawing into a framebuffer object of a fixed size.
#include <memory>

#include "app/frontend/render_pixels.hpp"
#include "app/frontend/render_surface.hpp"

namespace frontend {

class OffscreenSurface : public RenderSurface {
public:
    // Throws std::runtime_error when EGL or the context cannot be set up.
    explicit OffscreenSurface(PixelSize size);
    ~OffscreenSurface() override;
    OffscreenSurface(const OffscreenSurface&) = delete;
    OffscreenSurface& operator=(const OffscreenSurface&) = delete;

    PixelSize size() const override { return size_; }
    void bind() override;
    // Waits until the frame is drawn (the software rasteriser draws on threads of its own).
    void present() override;

    // The framebuffer's pixels as they are now.
    Pixels readPixels();

private:
    struct Egl;
    std::unique_ptr<Egl> egl_;
    PixelSize size_;
    unsigned framebuffer_ = 0;
    unsigned colour_ = 0;
    unsigned depth_ = 0;
};

}  // namespace frontend
