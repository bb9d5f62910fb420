#pragma once
// What the renderer draws into: a current GL 3.3 core context with a framebuffer of a pixel size.
// The offscreen surface (tests, screenshots) and the game window both are one.

namespace frontend {

struct PixelSize {
    int width = 0;
    int height = 0;
};

// A rectangle of a framebuffer in pixels, from its bottom-left corner.
struct PixelArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class RenderSurface {
public:
    virtual ~RenderSurface() = default;

    // The size of the framebuffer in pixels, as drawn now (a window's changes when it is resized).
    virtual PixelSize size() const = 0;
    // Makes the surface's context current and binds its framebuffer for drawing.
    virtual void bind() = 0;
    // Shows the finished frame (a window swaps its buffers; offscreen, nothing).
    virtual void present() = 0;
};

}  // namespace frontend
