#pragma once

#include <array>
#include <glm/glm.hpp>

#include "engine/render/OverlayTexture.h"

namespace engine {

class Font;

// The printable ASCII glyphs of a font at one pixel size, packed into one picture, for text
// drawn as quads in the 3D views. Each glyph is a cell as wide as its advance and as tall as
// a line, so placing cells side by side sets the text. Metrics need no pixels; the picture
// is drawn the first time a back end asks for it. Other characters show as '?'.
class GlyphAtlas final : public OverlayTexture {
public:
    struct Glyph {
        glm::vec2 uvMin{0.0f};  // top-left
        glm::vec2 uvMax{0.0f};
        float advance = 0.0f;   // pixels
    };

    static constexpr int kPixelSize = 48;
    static constexpr char kFirst = ' ';
    static constexpr char kLast = '~';

    // Over the default font.
    static GlyphAtlas& Default();
    GlyphAtlas(Font& font, int pixelSize);

    const Glyph& Find(char32_t c) const;
    float lineHeight() const { return lineHeight_; }
    int pixelSize() const { return pixelSize_; }

    std::uint64_t version() const override { return 1; }
    const Image& image() const override;

private:
    Font& font_;
    int pixelSize_;
    float lineHeight_ = 0.0f;
    glm::ivec2 size_{0};
    std::array<Glyph, kLast - kFirst + 1> glyphs_{};
    std::array<glm::ivec2, kLast - kFirst + 1> cells_{};  // top-left texel of each glyph
    mutable Image image_;
};

}  // namespace engine
