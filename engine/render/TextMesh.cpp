/*
 * Lays 3D text out into glyph quads and keeps a list of the enabled texts. glyphs() compares the
 * fields with those of the last layout and calls Layout when one differs; size() goes through
 * glyphs() first, so both answers come from the same layout. Layout measures all lines before
 * placing any glyph, because anchor and alignment depend on the widest line.
 */
#include "engine/render/TextMesh.h"

#include <algorithm>

#include "engine/render/TextureAtlas.h"
#include "engine/render/Utf8.h"

namespace engine {

BV_REFLECT(TextMesh, Component, BV_FIELD(TextMesh, text), BV_FIELD(TextMesh, fontSize),
           BV_FIELD(TextMesh, characterSize), BV_FIELD(TextMesh, color), BV_FIELD(TextMesh, anchor),
           BV_FIELD(TextMesh, alignment), BV_FIELD(TextMesh, faceCamera))

namespace {

std::vector<TextMesh*>& Active() {
    static std::vector<TextMesh*> texts;
    return texts;
}

// 3D text is drawn from glyphs this many pixels tall, whatever its size in the world.
constexpr int kPixelSize = 48;

float LineWidth(std::string_view line, TextureAtlas& atlas, float scale) {
    float width = 0.0f;
    // Utf8::Next moves `at` past the character it reads. Measuring takes no room in the atlas,
    // which FindGlyph may do.
    for (std::size_t at = 0; at < line.size();) width += atlas.MeasureGlyph(Utf8::Next(line, at), kPixelSize).advance * scale;
    return width;
}

}  // namespace

const std::vector<TextMesh*>& TextMesh::active() { return Active(); }

// Also covers a text destroyed while still enabled; erasing one that is not listed does nothing.
TextMesh::~TextMesh() { std::erase(Active(), this); }
void TextMesh::OnEnable() { Active().push_back(this); }
void TextMesh::OnDisable() { std::erase(Active(), this); }

std::span<const TextMesh::GlyphQuad> TextMesh::glyphs() const {
    const float lineHeight = static_cast<float>(fontSize) * characterSize / 10.0f;
    // laidHeight_ starts at -1, which no valid height equals, so the first call always lays out.
    if (text != laidText_ || lineHeight != laidHeight_ || anchor != laidAnchor_ || alignment != laidAlignment_) {
        laidText_ = text;
        laidHeight_ = lineHeight;
        laidAnchor_ = anchor;
        laidAlignment_ = alignment;
        Layout();
    }
    return glyphs_;
}

glm::vec2 TextMesh::size() const {
    glyphs();
    return size_;
}

void TextMesh::Layout() const {
    TextureAtlas& atlas = TextureAtlas::Shared();
    const float scale = laidHeight_ / atlas.LineHeight(kPixelSize);
    std::vector<std::string_view> lines;
    // Empty text still yields one empty line, and a trailing '\n' adds another, so both count
    // towards the block's height.
    for (std::size_t start = 0;;) {
        const std::size_t end = laidText_.find('\n', start);
        lines.push_back(std::string_view(laidText_).substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    float blockWidth = 0.0f;
    for (std::string_view line : lines) blockWidth = std::max(blockWidth, LineWidth(line, atlas, scale));
    size_ = {blockWidth, laidHeight_ * static_cast<float>(lines.size())};

    // LowerCenter is 7, so column 1 and row 2: a block 4 wide and 2 high gets left = -2 and top =
    // 2, which puts the origin at the middle of its bottom edge.
    const int column = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
    const float left = -size_.x * 0.5f * static_cast<float>(column);
    const float top = size_.y * 0.5f * static_cast<float>(row);
    glyphs_.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float width = LineWidth(lines[i], atlas, scale);
        const float slack = blockWidth - width;
        float x = left + (alignment == TextAlignment::Left ? 0.0f : alignment == TextAlignment::Center ? slack * 0.5f : slack);
        const float y = top - laidHeight_ * static_cast<float>(i);
        for (std::size_t at = 0; at < lines[i].size();) {
            const TextureAtlas::Glyph& g = atlas.FindGlyph(Utf8::Next(lines[i], at), kPixelSize);
            const float left = x + g.left * scale;
            // Blanks and glyphs the atlas had no room for have no texture; they add no quad but
            // still move x on.
            if (g.region.texture)
                glyphs_.push_back({{left, y - laidHeight_}, {left + g.size.x * scale, y}, g.region.uvMin, g.region.uvMax});
            x += g.advance * scale;
        }
    }
}

void TextMesh::CheckLoaded(LoadContext& ctx) const {
    // One complaint at a time: when both fields are wrong, fontSize is the one named.
    if (fontSize <= 0 || characterSize <= 0.0f) {
        LoadContext::SubField part(ctx, fontSize <= 0 ? ".fontSize" : ".characterSize");
        ctx.Fail("must be above 0");
    }
}

}  // namespace engine
