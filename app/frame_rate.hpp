#pragma once
// `citydrive frame-rate`: how fast the game's frames come on this machine, offscreen (no display),
// as the window runs them at 60 Hz: each frame one world step, then the frame drawn and waited for.
// Prints the frames a second, the share of a frame in the world update and in the drawing, and the
// draw calls and triangles of a frame.
#include <iosfwd>

#include "app/frontend/render_surface.hpp"

namespace engine {
class World;
}

namespace app {

struct FrameRate {
    int frames = 0;
    double updateMs = 0;  // a frame's world step, on average
    double renderMs = 0;  // a frame's drawing until it is done, on average
    double drawCalls = 0;
    double triangles = 0;

    double framesPerSecond() const { return 1000 / (updateMs + renderMs); }
};

// Runs `frames` frames of the world (which goes on from where it is) at `size`.
FrameRate measureFrameRate(engine::World& world, frontend::PixelSize size, int frames);

// "frame-rate: 1280x720, 600 frames: 41 fps; update 0.6 ms (2%), render 23.8 ms (98%); 98 draw calls,
// 21000 triangles a frame"
void printFrameRate(const FrameRate& rate, frontend::PixelSize size, std::ostream& out);

}  // namespace app
