/*
 * Measures and draws UTF-8 text with SDL_ttf, opening a face for each pixel size on first use and
 * keeping it until the font is destroyed. Rasterize sizes its image with Measure, and both advance
 * from line to line by LineSkip, so measured and drawn text agree. One shared default font is
 * either searched for in the data directories or set by path. If no font could be opened,
 * measuring goes on with fixed proportions while drawing throws.
 */
#include "engine/render/Font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/Utf8.h"

namespace engine {

namespace {

// Without the font, text is measured as if every character were this share of the size wide.
constexpr float kFallbackAdvance = 0.6f;
constexpr float kFallbackLineHeight = 1.2f;
// The size opened at construction to learn whether the file is a usable font.
constexpr int kProbeSize = 16;

std::unique_ptr<Font>& Shared() {
    static std::unique_ptr<Font> font;
    return font;
}

// Starts at 1 and grows each time the default font is set, so a remembered value tells whether
// that font has been replaced since.
std::uint64_t& Generation() {
    static std::uint64_t generation = 1;
    return generation;
}

// The views point into `text`, which must outlive them. Empty lines are kept: "a\n" gives "a" and
// "", and empty text gives one empty line, matching how Measure counts.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return lines;
        start = end + 1;
    }
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte letter counts
// once.
int CodePoints(std::string_view utf8) {
    return static_cast<int>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Rounds to the nearest pixel but never below 1: at size 16 the fallback advance is 9.6, so 10,
// and the line height 19.2, so 19.
int Scaled(int pixelSize, float factor) {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(pixelSize) * factor)));
}

int AlignedX(int lineWidth, int blockWidth, TextAlignment alignment) {
    switch (alignment) {
        case TextAlignment::Left: return 0;
        case TextAlignment::Center: return (blockWidth - lineWidth) / 2;
        case TextAlignment::Right: return blockWidth - lineWidth;
    }
    return 0;
}

std::uint8_t& AlphaAt(Image& image, int x, int y) {
    const std::size_t texel = static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x);
    return image.rgba[texel * 4 + 3];
}

// Takes the glyphs' coverage from an SDL surface into `image` at (x, y), keeping the
// larger coverage where lines overlap.
void CopyCoverage(SDL_Surface* glyphs, Image& image, int x, int y) {
    SDL_LockSurface(glyphs);
    const SDL_PixelFormat* format = glyphs->format;
    for (int row = 0; row < glyphs->h && y + row < image.height; ++row) {
        // `pitch` is the row length in bytes and may include padding, so rows are stepped in bytes
        // before the pixels are read as 32-bit values.
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(glyphs->pixels) +
                                                                     static_cast<std::ptrdiff_t>(row) * glyphs->pitch);
        for (int col = 0; col < glyphs->w && x + col < image.width; ++col) {
            if (x + col < 0) continue;
            const auto alpha = static_cast<std::uint8_t>((pixels[col] & format->Amask) >> format->Ashift);
            std::uint8_t& target = AlphaAt(image, x + col, y + row);
            target = std::max(target, alpha);
        }
    }
    SDL_UnlockSurface(glyphs);
}

}  // namespace

// Owns the open faces. It must be created only after TTF_Init has succeeded, because its
// destructor makes the matching TTF_Quit call.
struct Font::Faces {
    std::unordered_map<int, TTF_Font*> bySize;

    ~Faces() {
        // Faces must be closed while the library is still running, so this comes before TTF_Quit.
        for (const auto& [size, face] : bySize) TTF_CloseFont(face);
        TTF_Quit();
    }

    TTF_Font* At(const std::string& path, int pixelSize) {
        // A size not seen before gets a null entry here. If opening fails the entry stays null, so
        // a later call for that size tries again.
        TTF_Font*& face = bySize[pixelSize];
        if (!face) face = TTF_OpenFont(path.c_str(), pixelSize);
        if (!face) throw std::runtime_error("the UI font " + path + " cannot be opened at size " +
                                            std::to_string(pixelSize) + ": " + TTF_GetError());
        return face;
    }
};

Font& Font::Default() {
    std::unique_ptr<Font>& font = Shared();
    if (!font) font = std::make_unique<Font>(Locate());
    return *font;
}

// Destroys the previous default font, so references obtained from Default() must not be kept
// across this call. An empty path makes the next Default() search again.
void Font::SetDefaultFile(std::string path) {
    Shared() = path.empty() ? nullptr : std::make_unique<Font>(std::move(path));
    ++Generation();
}

std::uint64_t Font::generation() { return Generation(); }

std::vector<std::string> Font::SearchPaths() {
    const char* env = std::getenv("XDG_DATA_DIRS");
    const std::string_view dirs = env && *env ? env : "/usr/local/share:/usr/share";
    std::vector<std::string> paths;
    // Empty entries are skipped, so "/a::/b" yields six paths, three for each directory, in order
    // of preference. After the last entry `start` passes the end of the string, which stops the
    // loop.
    for (std::size_t start = 0; start <= dirs.size();) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string_view dir = dirs.substr(start, end - start);
        if (!dir.empty())
            for (const char* sub : {"fonts/truetype/dejavu", "fonts/TTF", "fonts/dejavu"})
                paths.push_back((std::filesystem::path(dir) / sub / kFileName).string());
        start = end + 1;
    }
    return paths;
}

std::string Font::Locate() {
    for (const std::string& path : SearchPaths()) {
        std::error_code error;
        // The error_code form reports an unreadable path as a failure instead of throwing, so the
        // search moves on to the next candidate.
        if (std::filesystem::is_regular_file(path, error)) return path;
    }
    return {};
}

// Failure does not throw: `faces_` stays null, which is what available() reports. Opening the
// probe size now brings a bad file to light here rather than at the first measurement.
Font::Font(std::string path) : path_(std::move(path)) {
    if (path_.empty()) return;
    if (TTF_Init() != 0) {
        Log::Error("SDL2_ttf does not start: {}", TTF_GetError());
        return;
    }
    faces_ = std::make_unique<Faces>();
    try {
        faces_->At(path_, kProbeSize);
    } catch (const std::runtime_error& e) {
        Log::Error("{}", e.what());
        // Dropping the faces also shuts down this font's use of SDL_ttf.
        faces_.reset();
    }
}

// Defined here because destroying the owned Faces needs its full definition.
Font::~Font() = default;

bool Font::available() const { return faces_ != nullptr; }

std::string Font::MissingReason() const {
    if (!path_.empty()) return "the UI font " + path_ + " cannot be read";
    std::string looked;
    for (const std::string& p : SearchPaths()) looked += (looked.empty() ? "" : ", ") + p;
    return std::string("the UI font ") + kFileName + " was not found (looked for " + looked +
           "); install the fonts-dejavu-core package";
}

void Font::WarnMissingOnce() {
    if (warned_) return;
    warned_ = true;
    Log::Warn("{}: text is measured with a fixed advance and cannot be drawn", MissingReason());
}

// Expects a single line without '\n'. Without a font the width is the number of code points times
// the fixed advance, so five characters at size 16 measure 50.
int Font::LineWidth(std::string_view line, int pixelSize) {
    if (line.empty()) return 0;
    if (!available()) return CodePoints(line) * Scaled(pixelSize, kFallbackAdvance);
    int width = 0;
    int height = 0;
    // SDL_ttf wants a terminated string: the line is copied into a buffer that keeps its
    // capacity, so measuring changing text (a score) allocates nothing once it is large enough.
    lineBuffer_.assign(line);
    TTF_SizeUTF8(faces_->At(path_, pixelSize), lineBuffer_.c_str(), &width, &height);
    return width;
}

int Font::LineSkip(int pixelSize) {
    return available() ? TTF_FontLineSkip(faces_->At(path_, pixelSize)) : Scaled(pixelSize, kFallbackLineHeight);
}

int Font::LineHeight(int pixelSize) {
    return available() ? TTF_FontHeight(faces_->At(path_, pixelSize)) : Scaled(pixelSize, kFallbackLineHeight);
}

// `lines` counts the line breaks, so the height is one skip per break plus one full line: "a\nb"
// is LineSkip + LineHeight. Empty text has width 0 but still one line of height.
glm::ivec2 Font::Measure(std::string_view text, int pixelSize) {
    if (!available()) WarnMissingOnce();
    int width = 0;
    int lines = 0;
    for (std::size_t start = 0;; ++lines) {
        const std::size_t end = text.find('\n', start);
        width = std::max(width, LineWidth(text.substr(start, end == std::string_view::npos ? end : end - start), pixelSize));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return {width, lines * LineSkip(pixelSize) + LineHeight(pixelSize)};
}

Image Font::Rasterize(std::string_view text, int pixelSize, TextAlignment alignment) {
    if (!available()) throw std::runtime_error(MissingReason());
    const glm::ivec2 size = Measure(text, pixelSize);
    Image image;
    image.width = size.x;
    image.height = size.y;
    // Every texel starts white and the loop below clears only its alpha. The glyphs then add
    // coverage alone, so the colour stays white even at soft edges and can be tinted when drawn.
    image.rgba.assign(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4, 255);
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 0;
    TTF_Font* face = faces_->At(path_, pixelSize);
    const std::vector<std::string_view> lines = SplitLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // SDL_ttf returns no surface for text of zero width, which would be taken for an error
        // below; the line still holds its place through `i`.
        if (lines[i].empty()) continue;
        const SDL_Color white{255, 255, 255, 255};
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(face, std::string(lines[i]).c_str(), white);
        if (!glyphs) throw std::runtime_error(std::string("text cannot be drawn: ") + TTF_GetError());
        // The surface's own width is used for alignment, and anything reaching past the image is
        // clipped.
        CopyCoverage(glyphs, image, AlignedX(glyphs->w, size.x, alignment), static_cast<int>(i) * LineSkip(pixelSize));
        SDL_FreeSurface(glyphs);
    }
    return image;
}

Font::GlyphMetrics Font::Glyph(char32_t c, int pixelSize) {
    if (!available()) {
        WarnMissingOnce();
        const int advance = Scaled(pixelSize, kFallbackAdvance);
        return {true, advance, 0, advance};
    }
    TTF_Font* face = faces_->At(path_, pixelSize);
    GlyphMetrics metrics;
    metrics.provided = TTF_GlyphIsProvided32(face, c) != 0;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    // A glyph reaching 2 pixels left of the pen has minX = -2 and gets left = -2; one starting 3
    // pixels to the right gets 0.
    TTF_GlyphMetrics32(face, c, &minX, &maxX, &minY, &maxY, &metrics.advance);
    // The font draws a lone glyph from its leftmost pixel or the pen, whichever comes first.
    metrics.left = std::min(0, minX);
    char utf8[4];
    // Measured as a one-character line, the same way RasterizeGlyph gets its image width, so the
    // two match. The buffer has no terminator; the view carries the length and LineWidth makes a
    // terminated copy.
    metrics.width = LineWidth(std::string_view(utf8, Utf8::Encode(c, utf8)), pixelSize);
    return metrics;
}

// Goes through Rasterize, so it throws when no font is available, whereas Glyph falls back to
// fixed metrics.
Image Font::RasterizeGlyph(char32_t c, int pixelSize) {
    char utf8[4];
    const std::string_view text(utf8, Utf8::Encode(c, utf8));
    return Rasterize(text, pixelSize, TextAlignment::Left);
}

}  // namespace engine
