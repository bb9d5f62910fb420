/*
 * Sets text with SDL2_ttf and uploads each result as an RGBA texture, so a line that stays the
 * same is rasterised once and afterwards found by its text, pixel size and wrap width. Opened
 * fonts are kept per pixel size. texture() marks the entry it returns and endFrame() frees those
 * left unmarked, so endFrame() belongs after a frame's last texture() call. The GL calls need a
 * current context, those in the destructor included.
 */
#include "app/frontend/render_text.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <stdexcept>

namespace frontend {

namespace {

constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

}  // namespace

struct TextRenderer::Font {
    TTF_Font* font = nullptr;
    ~Font() { TTF_CloseFont(font); }
};

std::filesystem::path defaultFontPath() {
    // A variable that is set but empty counts as unset.
    if (const char* chosen = std::getenv("CITYDRIVE_FONT"); chosen && *chosen) return chosen;
    return kDejaVuSans;
}

TextRenderer::TextRenderer(std::filesystem::path font) : path_(std::move(font)) {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("text: SDL2_ttf does not start: ") + TTF_GetError());
    try {
        // Opening one size now makes a bad path fail here and not at the first text. A constructor
        // that throws gets no destructor call, so the catch has to balance TTF_Init itself.
        this->font(16);
    } catch (...) {
        TTF_Quit();
        throw;
    }
}

TextRenderer::~TextRenderer() {
    for (auto& [key, entry] : textures_) glDeleteTextures(1, &entry.texture.texture);
    // The fonts must close before TTF_Quit; left to the member's own destruction they would close
    // after it.
    fonts_.clear();
    TTF_Quit();
}

TextRenderer::Font& TextRenderer::font(int pixelSize) {
    // If opening throws, the slot stays null and the next call for this size tries again.
    std::unique_ptr<Font>& slot = fonts_[pixelSize];
    if (!slot) {
        auto opened = std::make_unique<Font>();
        opened->font = TTF_OpenFont(path_.c_str(), pixelSize);
        if (!opened->font)
            throw std::runtime_error("text: the font " + path_.string() + " does not open: " + TTF_GetError());
        TTF_SetFontWrappedAlign(opened->font, TTF_WRAPPED_ALIGN_CENTER);
        slot = std::move(opened);
    }
    return *slot;
}

const TextTexture* TextRenderer::texture(const std::string& text, int pixelSize, int wrapWidth) {
    if (text.empty() || pixelSize <= 0) return nullptr;
    const auto key = std::make_tuple(text, pixelSize, wrapWidth);
    if (auto found = textures_.find(key); found != textures_.end()) {
        found->second.used = true;
        return &found->second.texture;
    }
    const SDL_Color white{255, 255, 255, 255};
    // A wrap width of 0 breaks lines at newlines only; negative widths are passed as 0.
    const SurfacePtr set(TTF_RenderUTF8_Blended_Wrapped(font(pixelSize).font, text.c_str(), white,
                                                        static_cast<Uint32>(wrapWidth > 0 ? wrapWidth : 0)));
    if (!set) return nullptr;
    // Fixes the byte order to red, green, blue, alpha, as the GL_RGBA upload below reads it.
    const SurfacePtr rgba(SDL_ConvertSurfaceFormat(set.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return nullptr;
    // Made only once both surfaces exist, so a failed text leaves no entry behind. Map nodes do
    // not move, so the returned pointer holds until endFrame() drops the entry.
    Entry& entry = textures_[key];
    entry.texture.width = rgba->w;
    entry.texture.height = rgba->h;
    glGenTextures(1, &entry.texture.texture);
    glBindTexture(GL_TEXTURE_2D, entry.texture.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // GL counts the row length in pixels and SDL the pitch in bytes: a pitch of 256 gives 64. It
    // is context state, so it is set back to 0 after the upload.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return &entry.texture;
}

void TextRenderer::endFrame() {
    // The flags are cleared only after the sweep. A text drawn in frame 1 but not in frame 2
    // survives the first call unmarked and is freed by the second.
    std::erase_if(textures_, [](auto& item) {
        if (item.second.used) return false;
        glDeleteTextures(1, &item.second.texture.texture);
        return true;
    });
    for (auto& [key, entry] : textures_) entry.used = false;
}

}  // namespace frontend
