/*
 * Starts SDL, opens a window with a GL context and shuts both down in reverse order. The context's
 * attributes are set before the window is made, while vsync and full screen come last because they
 * act on the finished window. Two units are in play: size() gives pixels for drawing and
 * windowedSize() gives points. During full screen windowed_ remembers the size to return to;
 * otherwise the window itself is asked.
 */
#include "app/frontend/platform_window.hpp"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace frontend {

struct GameWindow::Sdl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

namespace {

// A variable set to an empty string counts as not set.
bool named(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error("window: " + what + ": " + SDL_GetError()); }

}  // namespace

bool displayNamed() { return named("DISPLAY") || named("WAYLAND_DISPLAY"); }

GameWindow::GameWindow(PixelSize size, bool fullScreen, bool vsync) : sdl_(std::make_unique<Sdl>()), windowed_(size) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) fail("SDL does not start");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    sdl_->window = SDL_CreateWindow("City Drive", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                    size.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!sdl_->window) {
        SDL_Quit();
        fail("no window");
    }
    sdl_->context = SDL_GL_CreateContext(sdl_->window);
    if (!sdl_->context) {
        SDL_DestroyWindow(sdl_->window);
        SDL_Quit();
        fail("no GL 3.3 core context");
    }
    setVSync(vsync);
    setFullScreen(fullScreen);
}

GameWindow::~GameWindow() {
    SDL_GL_DeleteContext(sdl_->context);
    SDL_DestroyWindow(sdl_->window);
    SDL_Quit();
}

PixelSize GameWindow::size() const {
    PixelSize out;
    // Pixels can outnumber points: a 1280 by 720 window on a display of scale 2 is 2560 by 1440
    // here.
    SDL_GL_GetDrawableSize(sdl_->window, &out.width, &out.height);
    return out;
}

void GameWindow::bind() {
    SDL_GL_MakeCurrent(sdl_->window, sdl_->context);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Asked at every bind, so the viewport follows a resized window.
    const PixelSize s = size();
    glViewport(0, 0, s.width, s.height);
}

void GameWindow::present() { SDL_GL_SwapWindow(sdl_->window); }

bool GameWindow::fullScreen() const {
    // The desktop flag has more than one bit and includes the plain full-screen one, so the whole
    // mask is compared.
    return (SDL_GetWindowFlags(sdl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void GameWindow::setFullScreen(bool on) {
    if (on == fullScreen()) return;
    // Full screen, SDL reports the display's size: the window's own is kept for coming back.
    if (on) windowed_ = windowedSize();
    SDL_SetWindowFullscreen(sdl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void GameWindow::setVSync(bool on) {
    // The swap interval applies to the current context, so this window's has to be current first.
    SDL_GL_MakeCurrent(sdl_->window, sdl_->context);
    // The setting stays as asked where the driver cannot wait (a virtual display), so the player's
    // choice is kept for the next display.
    SDL_GL_SetSwapInterval(on ? 1 : 0);
    vsync_ = on;
}

PixelSize GameWindow::windowedSize() const {
    if (fullScreen()) return windowed_;
    PixelSize out;
    SDL_GetWindowSize(sdl_->window, &out.width, &out.height);
    return out;
}

}  // namespace frontend
