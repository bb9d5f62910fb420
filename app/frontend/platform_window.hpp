#pragma once
// The game window: a resizable SDL2 window (full screen on the desktop's display when asked) with a
// GL 3.3 core context, with or without vsync, drawn into by the renderer. Its events reach the game
// through platform_events.hpp.
#include <memory>

#include "app/frontend/render_surface.hpp"

namespace frontend {

// Whether a display is named (DISPLAY or WAYLAND_DISPLAY); SDL may still fail to open it.
bool displayNamed();

class GameWindow : public RenderSurface {
public:
    // Throws std::runtime_error when SDL cannot open the window or its context.
    // `size` in points, for the window out of full screen.
    explicit GameWindow(PixelSize size = {1280, 720}, bool fullScreen = false, bool vsync = true);
    ~GameWindow() override;
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    PixelSize size() const override;
    void bind() override;
    void present() override;

    bool fullScreen() const;
    void setFullScreen(bool on);
    bool vsync() const { return vsync_; }
    // Whether frames wait for the display's refresh (as asked; a driver may not manage it).
    void setVSync(bool on);
    // The size in points the window has out of full screen.
    PixelSize windowedSize() const;

private:
    struct Sdl;
    std::unique_ptr<Sdl> sdl_;
    PixelSize windowed_;
    bool vsync_ = false;
};

}  // namespace frontend
