/*
 * Lays glyph cells out in rows of a fixed-width picture. The constructor only measures: it settles
 * the cells, the picture's size and the texture coordinates. image() later rasterizes into those
 * same cells and keeps the result. The atlas holds a reference to its Font, so the font must
 * outlive it.
 */
#include "engine/render/GlyphAtlas.h"

#include <algorithm>
#include <string>

#include "engine/render/Font.h"

namespace engine {

namespace {
constexpr int kAtlasWidth = 512;
constexpr int kPadding = 2;  // keeps linear filtering from bleeding between neighbours
}  // namespace

GlyphAtlas& GlyphAtlas::Default() {
    static GlyphAtlas atlas(Font::Default(), kPixelSize);
    return atlas;
}

GlyphAtlas::GlyphAtlas(Font& font, int pixelSize) : font_(font), pixelSize_(pixelSize) {
    lineHeight_ = static_cast<float>(font.Measure("Ag", pixelSize).y);
    const int cellHeight = static_cast<int>(lineHeight_) + kPadding;
    glm::ivec2 at(kPadding, kPadding);
    std::array<int, kLast - kFirst + 1> widths{};
    for (int i = 0; i <= kLast - kFirst; ++i) {
        widths[static_cast<std::size_t>(i)] = font.Measure(std::string(1, static_cast<char>(kFirst + i)), pixelSize).x;
        // Wraps when the cell and its right padding would not fit: at x = 482 a glyph 29 wide
        // needs 513 texels, so it starts the next row at x = 2.
        if (at.x + widths[static_cast<std::size_t>(i)] + kPadding > kAtlasWidth) at = {kPadding, at.y + cellHeight};
        cells_[static_cast<std::size_t>(i)] = at;
        at.x += widths[static_cast<std::size_t>(i)] + kPadding;
    }
    size_ = {kAtlasWidth, at.y + cellHeight};
    for (std::size_t i = 0; i < glyphs_.size(); ++i) {
        // The padding stays outside the coordinates, so a quad covers just the glyph's own cell.
        const glm::vec2 min(cells_[i]), max(cells_[i].x + widths[i], cells_[i].y + static_cast<int>(lineHeight_));
        glyphs_[i] = {min / glm::vec2(size_), max / glm::vec2(size_), static_cast<float>(widths[i])};
    }
}

const GlyphAtlas::Glyph& GlyphAtlas::Find(char32_t c) const {
    // Keeps the index below inside the table.
    if (c < static_cast<char32_t>(kFirst) || c > static_cast<char32_t>(kLast)) c = U'?';
    return glyphs_[static_cast<std::size_t>(c - static_cast<char32_t>(kFirst))];
}

const Image& GlyphAtlas::image() const {
    if (!image_.empty()) return image_;
    Image atlas;
    atlas.width = size_.x;
    atlas.height = size_.y;
    atlas.rgba.assign(static_cast<std::size_t>(size_.x) * static_cast<std::size_t>(size_.y) * 4, 255);
    // Texels are white even where transparent, so filtering at a glyph's edge blends alpha without
    // darkening the colour.
    for (std::size_t i = 3; i < atlas.rgba.size(); i += 4) atlas.rgba[i] = 0;
    for (std::size_t i = 0; i < glyphs_.size(); ++i) {
        const char c = static_cast<char>(kFirst + static_cast<int>(i));
        if (c == ' ') continue;
        const Image glyph = font_.Rasterize(std::string(1, c), pixelSize_, TextAlignment::Left);
        // Clipped to the picture, so a glyph drawn larger than measured cannot write past the
        // buffer.
        for (int y = 0; y < std::min(glyph.height, size_.y - cells_[i].y); ++y)
            for (int x = 0; x < std::min(glyph.width, size_.x - cells_[i].x); ++x) {
                const std::size_t from = (static_cast<std::size_t>(y) * static_cast<std::size_t>(glyph.width) + static_cast<std::size_t>(x)) * 4 + 3;
                const std::size_t to = (static_cast<std::size_t>(cells_[i].y + y) * static_cast<std::size_t>(size_.x) +
                                        static_cast<std::size_t>(cells_[i].x + x)) * 4 + 3;
                atlas.rgba[to] = glyph.rgba[from];
            }
    }
    // Stored only once complete: if Rasterize throws, image_ stays empty and the next call starts
    // again.
    image_ = std::move(atlas);
    return image_;
}

}  // namespace engine
