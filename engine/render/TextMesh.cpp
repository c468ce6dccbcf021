#include "engine/render/TextMesh.h"

#include <algorithm>

#include "engine/render/GlyphAtlas.h"

namespace engine {

BV_REFLECT(TextMesh, Component, BV_FIELD(TextMesh, text), BV_FIELD(TextMesh, fontSize),
           BV_FIELD(TextMesh, characterSize), BV_FIELD(TextMesh, color), BV_FIELD(TextMesh, anchor),
           BV_FIELD(TextMesh, alignment), BV_FIELD(TextMesh, faceCamera))

namespace {

std::vector<TextMesh*>& Active() {
    static std::vector<TextMesh*> texts;
    return texts;
}

// Each byte of a multi-byte UTF-8 character but the first is a continuation byte.
bool StartsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

char32_t AsAtlasCharacter(char c) { return static_cast<unsigned char>(c) < 0x80 ? static_cast<char32_t>(c) : U'?'; }

float LineWidth(std::string_view line, const GlyphAtlas& atlas, float scale) {
    float width = 0.0f;
    for (char c : line)
        if (StartsCharacter(c)) width += atlas.Find(AsAtlasCharacter(c)).advance * scale;
    return width;
}

}  // namespace

const std::vector<TextMesh*>& TextMesh::active() { return Active(); }

TextMesh::~TextMesh() { std::erase(Active(), this); }
void TextMesh::OnEnable() { Active().push_back(this); }
void TextMesh::OnDisable() { std::erase(Active(), this); }

std::span<const TextMesh::GlyphQuad> TextMesh::glyphs() const {
    const float lineHeight = static_cast<float>(fontSize) * characterSize / 10.0f;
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
    const GlyphAtlas& atlas = GlyphAtlas::Default();
    const float scale = laidHeight_ / atlas.lineHeight();
    std::vector<std::string_view> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = laidText_.find('\n', start);
        lines.push_back(std::string_view(laidText_).substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    float blockWidth = 0.0f;
    for (std::string_view line : lines) blockWidth = std::max(blockWidth, LineWidth(line, atlas, scale));
    size_ = {blockWidth, laidHeight_ * static_cast<float>(lines.size())};

    const int column = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
    const float left = -size_.x * 0.5f * static_cast<float>(column);
    const float top = size_.y * 0.5f * static_cast<float>(row);
    glyphs_.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float width = LineWidth(lines[i], atlas, scale);
        const float slack = blockWidth - width;
        float x = left + (alignment == TextAlignment::Left ? 0.0f : alignment == TextAlignment::Center ? slack * 0.5f : slack);
        const float y = top - laidHeight_ * static_cast<float>(i);
        for (char c : lines[i]) {
            if (!StartsCharacter(c)) continue;
            const GlyphAtlas::Glyph& g = atlas.Find(AsAtlasCharacter(c));
            const float advance = g.advance * scale;
            if (c != ' ') glyphs_.push_back({{x, y - laidHeight_}, {x + advance, y}, g.uvMin, g.uvMax});
            x += advance;
        }
    }
}

void TextMesh::CheckLoaded(LoadContext& ctx) const {
    if (fontSize <= 0 || characterSize <= 0.0f) {
        LoadContext::SubField part(ctx, fontSize <= 0 ? ".fontSize" : ".characterSize");
        ctx.Fail("must be above 0");
    }
}

}  // namespace engine
