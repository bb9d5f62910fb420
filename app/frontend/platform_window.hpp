#pragma once
// The game window: an SDL2 window (1280 x 720 by default, resizable, F11 toggles full screen) with a
// GL 3.3 core context and vsync, drawn into by the renderer. Its events reach the game through
// platform_events.hpp.
#include <memory>

#include "app/frontend/render_surface.hpp"

namespace frontend {

// Whether a display is named (DISPLAY or WAYLAND_DISPLAY); SDL may still fail to open it.
bool displayNamed();

class GameWindow : public RenderSurface {
public:
    // Throws std::runtime_error when SDL cannot open the window or its context.
    explicit GameWindow(PixelSize size = {1280, 720});
    ~GameWindow() override;
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    PixelSize size() const override;
    void bind() override;
    void present() override;

    void toggleFullScreen();

private:
    struct Sdl;
    std::unique_ptr<Sdl> sdl_;
};

}  // namespace frontend
