/*
 * Sets up desktop OpenGL without a window, draws into renderbuffers and reads the result back as a
 * picture. The constructor goes from display to context to GL objects, as each step needs the one
 * before. bind() makes this context and framebuffer current again; readPixels() and the destructor
 * begin with it, so they work even after another surface was bound.
 */
#include "app/frontend/platform_offscreen.hpp"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <sstream>
#include <stdexcept>
#include <string>

namespace frontend {

struct OffscreenSurface::Egl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
};

namespace {

[[noreturn]] void fail(const std::string& what) {
    std::ostringstream message;
    message << "offscreen rendering: " << what << " (EGL error 0x" << std::hex << eglGetError() << ")";
    throw std::runtime_error(message.str());
}

}  // namespace

OffscreenSurface::OffscreenSurface(PixelSize size) : egl_(std::make_unique<Egl>()), size_(size) {
    if (size.width <= 0 || size.height <= 0) throw std::runtime_error("offscreen rendering: an empty size");
    egl_->display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (egl_->display == EGL_NO_DISPLAY) fail("no surfaceless EGL display");
    if (!eglInitialize(egl_->display, nullptr, nullptr)) fail("EGL did not initialise");
    if (!eglBindAPI(EGL_OPENGL_API)) fail("EGL has no desktop OpenGL");
    const EGLint attributes[] = {
        EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
        EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
    // No config is needed because no EGL surface is ever drawn to: the pixel formats come from the
    // renderbuffers below.
    egl_->context = eglCreateContext(egl_->display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (egl_->context == EGL_NO_CONTEXT) {
        eglTerminate(egl_->display);
        fail("no GL 3.3 core context");
    }
    if (!eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl_->context)) {
        // The destructor does not run when a constructor throws, so the context is destroyed by
        // hand here.
        eglDestroyContext(egl_->display, egl_->context);
        eglTerminate(egl_->display);
        fail("the context could not be made current");
    }
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.width, size.height);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // Depth and stencil share this one renderbuffer, so it goes to the combined attachment point
    // below.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.width, size.height);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("offscreen rendering: the framebuffer is incomplete");
}

OffscreenSurface::~OffscreenSurface() {
    // GL object names belong to a context; with another one current, the deletes below could hit
    // that one's objects.
    bind();
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &depth_);
    glDeleteRenderbuffers(1, &colour_);
    // EGL puts off destroying a context that is still current, so it is let go first.
    eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(egl_->display, egl_->context);
    // The display is the process's one surfaceless display, shared by every surface made after this
    // one, so it stays initialised (and Mesa's driver loaded) until the process ends.
    eglReleaseThread();
}

void OffscreenSurface::bind() {
    eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, egl_->context);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size_.width, size_.height);
}

void OffscreenSurface::present() { glFinish(); }

Pixels OffscreenSurface::readPixels() {
    bind();
    // The cast makes the product a size_t rather than an int, which a large picture could
    // overflow.
    Pixels out{size_.width, size_.height, std::vector<Rgba>(static_cast<std::size_t>(size_.width) * size_.height)};
    glFinish();
    // Rows are written without padding, as the vector holds them.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size_.width, size_.height, GL_RGBA, GL_UNSIGNED_BYTE, out.data.data());
    // GL's rows run bottom-up; the picture's run top-down.
    for (int y = 0; y < size_.height / 2; ++y)
        for (int x = 0; x < size_.width; ++x)
            std::swap(out.data[static_cast<std::size_t>(y) * size_.width + x],
                      out.data[static_cast<std::size_t>(size_.height - 1 - y) * size_.width + x]);
    // The swaps cover half the height: of 5 rows, 0 trades with 4 and 1 with 3, while row 2 stays.
    return out;
}

}  // namespace frontend
