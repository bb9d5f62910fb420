#pragma once
// Text for the UI: lines set in DejaVu Sans with SDL2_ttf, white on clear, kept as GL textures for
// as long as they are drawn every frame (the UI tints them with the text's colour).
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>

namespace frontend {

// The font file: $CITYDRIVE_FONT when set, else DejaVuSans.ttf of the DejaVu fonts package.
std::filesystem::path defaultFontPath();

// A GL texture and its size: a set text's, or a sprite's (render_sprites.hpp).
struct TextTexture {
    unsigned texture = 0;
    int width = 0;  // pixels
    int height = 0;
};

class TextRenderer {
public:
    // Throws std::runtime_error when the font cannot be opened.
    explicit TextRenderer(std::filesystem::path font = defaultFontPath());
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // The text set at `pixelSize`, broken into lines no wider than `wrapWidth` pixels and centred;
    // nullptr for an empty text.
    const TextTexture* texture(const std::string& text, int pixelSize, int wrapWidth);
    // Frees the textures not asked for since the last call.
    void endFrame();

private:
    struct Font;
    struct Entry {
        TextTexture texture;
        bool used = true;
    };
    Font& font(int pixelSize);

    std::filesystem::path path_;
    std::map<int, std::unique_ptr<Font>> fonts_;
    std::map<std::tuple<std::string, int, int>, Entry> textures_;
};

}  // namespace frontend
