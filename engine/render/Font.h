#pragma once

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

    // The shared font; found on first use.
    static Font& Default();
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

private:
    struct Faces;

    int LineWidth(std::string_view line, int pixelSize);
    int LineSkip(int pixelSize);
    int LineHeight(int pixelSize);
    std::string MissingReason() const;
    void WarnMissingOnce();

    std::string path_;
    std::unique_ptr<Faces> faces_;
    bool warned_ = false;
    std::string lineBuffer_;
};

}  // namespace engine
