#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/render/OverlayTexture.h"
#include "engine/render/TextureRegion.h"

namespace engine {

// The one picture that UI sprites, UI labels and 3D text are drawn from, so a whole UI is
// a handful of draw calls. Sprites are copied in once; a glyph is placed the first time a
// text asks for that character at that pixel size, and only placed glyphs are ever
// rasterised: text made of seen characters (a changing score) costs no font work at all.
// Placing needs no pixels: headless runs lay text out the same and never rasterise. The
// pixels are drawn when a back end first asks after a placement. Places are never given
// back; when the picture is full, what does not fit is logged once and draws nothing.
class TextureAtlas final : public OverlayTexture {
public:
    static constexpr int kSize = 2048;
    // Blank texels between neighbours, so filtering never bleeds one into another.
    static constexpr int kPadding = 2;

    struct Glyph {
        TextureRegion region;  // no texture: nothing to draw (a space, or the atlas was full)
        float advance = 0.0f;  // pixels the pen moves
        float left = 0.0f;     // from the pen to the cell's left edge
        glm::vec2 size{0.0f};  // the cell in pixels
    };

    // The shared atlas, over Font::Default().
    static TextureAtlas& Shared();

    // Copies `image` in, its edge texels repeated into the padding so a stretched sprite
    // keeps its edges. An empty or unplaceable image gives a region without a texture.
    TextureRegion Place(const Image& image);
    // `c` at `pixelSize`, placed. A character the font lacks shows its missing-glyph mark
    // (an open box, logged once per character). The glyphs follow the shared font: when it
    // is replaced they are laid out again.
    const Glyph& FindGlyph(char32_t c, int pixelSize);
    // The same measures without taking a place: measuring text at a size it is never drawn
    // at costs no room. The region is only filled in once the glyph is placed.
    const Glyph& MeasureGlyph(char32_t c, int pixelSize);
    // Pixels from one line's top to the next one's, and from a line's top to its bottom.
    float LineSkip(int pixelSize);
    float LineHeight(int pixelSize);

    // Glyphs given a place so far, and glyphs whose pixels have been drawn.
    std::uint64_t glyphsPlaced() const { return glyphsPlaced_; }
    std::uint64_t glyphsRasterized() const { return glyphsRasterized_; }

    std::uint64_t version() const override { return version_; }
    const Image& image() const override;

private:
    struct Pending {
        glm::ivec2 at{0};
        Image pixels;          // a sprite's, extruded; empty for a glyph
        glm::ivec2 cell{0};    // padding left out
        char32_t character = 0;
        int pixelSize = 0;
        bool missingMark = false;
    };
    struct Shelf {
        int y = 0;
        int height = 0;
        int x = 0;
    };
    struct Entry {
        Glyph glyph;
        bool placed = false;
        bool missing = false;
    };
    struct LineMetrics {
        float skip = 0.0f;
        float height = 0.0f;
    };

    // A free spot of `size` texels (padding included); false when the picture is full.
    bool Reserve(glm::ivec2 size, glm::ivec2& at);
    TextureRegion RegionAt(glm::ivec2 at, glm::ivec2 size) const;
    Entry& EntryFor(char32_t c, int pixelSize);
    Entry Measure(char32_t c, int pixelSize);
    void PlaceGlyph(char32_t c, int pixelSize, Entry& entry);
    const LineMetrics& Lines(int pixelSize);
    // Drops glyphs laid out with a font that has since been replaced.
    void FollowFont();
    void DrawPending(const Pending& p) const;

    std::vector<Shelf> shelves_;
    std::unordered_map<std::uint64_t, Entry> glyphs_;
    std::unordered_map<int, LineMetrics> lines_;
    std::set<char32_t> missingLogged_;
    bool fullLogged_ = false;
    std::uint64_t fontGeneration_ = 0;
    std::uint64_t version_ = 1;
    std::uint64_t glyphsPlaced_ = 0;
    mutable std::uint64_t glyphsRasterized_ = 0;
    mutable std::vector<Pending> pending_;
    mutable Image image_;
};

}  // namespace engine
