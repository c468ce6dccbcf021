#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/TextAlignment.h"

namespace engine {

// The typeface every text is drawn in, UI labels and 3D text alike (DejaVu Sans from the
// system's fonts, through SDL2_ttf), opened once per pixel size. Text is UTF-8; '\n' starts a new line. Without the font file, text is
// measured with a fixed advance per character (logged once) and cannot be drawn:
// headless runs work on, a window build stops with the reason.
class Font {
public:
    static constexpr const char* kFileName = "DejaVuSans.ttf";

    // One character at one pixel size: `advance` moves the pen; its pixels lie in a cell
    // `width` wide that starts `left` pixels from the pen (negative when the glyph hangs
    // back) and is LineHeight tall. `provided` is false when the font has no glyph for it.
    struct GlyphMetrics {
        bool provided = true;
        int advance = 0;
        int left = 0;
        int width = 0;
    };

    // The shared font; found on first use.
    static Font& Default();
    // Changes each time the shared font is replaced, so what was measured with the old one
    // can tell it is stale.
    static std::uint64_t generation();
    // Replaces the shared font by the one at `path`; an empty path searches again.
    static void SetDefaultFile(std::string path);
    // Where the font is looked for: under each of $XDG_DATA_DIRS (default
    // /usr/local/share:/usr/share), in fonts/truetype/dejavu, fonts/TTF and fonts/dejavu.
    static std::vector<std::string> SearchPaths();
    // The first search path that exists, or "".
    static std::string Locate();

    // A missing or unreadable file gives an unavailable font.
    explicit Font(std::string path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool available() const;

    // The pixels `text` covers at `pixelSize`: the widest line by the lines' height.
    glm::ivec2 Measure(std::string_view text, int pixelSize);
    // White glyphs, coverage in alpha, each line placed by `alignment`; exactly
    // Measure's size. Throws std::runtime_error (saying what to install) when unavailable.
    Image Rasterize(std::string_view text, int pixelSize, TextAlignment alignment);

    // Without the font: every character provided, a fixed advance, the cell as wide.
    GlyphMetrics Glyph(char32_t c, int pixelSize);
    // The glyph's cell, white with coverage in alpha: Glyph's width by LineHeight. Throws
    // as Rasterize does.
    Image RasterizeGlyph(char32_t c, int pixelSize);
    // Pixels from one line's top to the next one's.
    int LineSkip(int pixelSize);
    // Pixels from a line's ascent to its descent.
    int LineHeight(int pixelSize);

private:
    struct Faces;

    int LineWidth(std::string_view line, int pixelSize);
    std::string MissingReason() const;
    void WarnMissingOnce();

    std::string path_;
    std::unique_ptr<Faces> faces_;
    bool warned_ = false;
    std::string lineBuffer_;
};

}  // namespace engine
