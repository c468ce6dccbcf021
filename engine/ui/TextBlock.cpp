/*
 * Splits UTF-8 text at newlines, then either adds up glyph advances to size it or walks the same
 * advances to emit one quad for each visible glyph. Measure and Draw share ForEachLine and
 * LineWidth, so alignment in a block rests on the same widths that Measure reports. Measuring
 * stays in atlas pixels, while drawing scales by `unit` and steps down from the block's top, as y
 * grows upward here.
 */
#include "engine/ui/TextBlock.h"

#include <algorithm>

#include "engine/render/TextureAtlas.h"
#include "engine/render/Utf8.h"
#include "engine/ui/UIQuadWriter.h"

namespace engine {

namespace {

// Calls `visit` with each line of `text`, without copying it.
template <class Visit>
void ForEachLine(std::string_view text, Visit&& visit) {
    // The end is tested after the visit, so empty text still gives one empty line, and "a\n" gives
    // two: "a" and "".
    for (std::size_t start = 0, index = 0;; ++index) {
        const std::size_t end = text.find('\n', start);
        visit(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start), index);
        if (end == std::string_view::npos) return;
        start = end + 1;
    }
}

float LineWidth(std::string_view line, int pixelSize) {
    TextureAtlas& atlas = TextureAtlas::Shared();
    float width = 0.0f;
    for (std::size_t at = 0; at < line.size();) width += atlas.MeasureGlyph(Utf8::Next(line, at), pixelSize).advance;
    return width;
}

void DrawLine(UIQuadWriter& writer, std::string_view line, int pixelSize, glm::vec2 leftTop, float unit,
              const UIRect* cut, const glm::vec4& color, bool snap) {
    TextureAtlas& atlas = TextureAtlas::Shared();
    float x = leftTop.x;
    for (std::size_t at = 0; at < line.size();) {
        const TextureAtlas::Glyph& glyph = atlas.FindGlyph(Utf8::Next(line, at), pixelSize);
        // The quad's top edge lands on leftTop.y, so glyphs hang from the line's top and not from
        // a baseline.
        const glm::vec2 min(x + glyph.left * unit, leftTop.y - glyph.size.y * unit);
        // The pen moves before the skips below, so a glyph without a picture or one cut away
        // entirely still takes up its width.
        x += glyph.advance * unit;
        if (!glyph.region.texture) continue;
        const UIRect cell{min, min + glyph.size * unit};
        const UIRect shown = cut ? cell.Intersect(*cut) : cell;
        if (shown.empty()) continue;
        // The visible part as fractions of the cell: a cell 10 wide with its left 6 cut off gives
        // u from 0.6 to 1.
        const UIRect uv{(shown.min - cell.min) / cell.size(), (shown.max - cell.min) / cell.size()};
        writer.AddImage(glyph.region, shown, uv, color, snap);
    }
}

}  // namespace

glm::vec2 TextBlock::Measure(std::string_view text, int pixelSize) {
    float width = 0.0f;
    float lines = 0.0f;
    ForEachLine(text, [&](std::string_view line, std::size_t) {
        width = std::max(width, LineWidth(line, pixelSize));
        ++lines;
    });
    TextureAtlas& atlas = TextureAtlas::Shared();
    // Three lines with a skip of 20 and a height of 24 measure 2 * 20 + 24 = 64.
    return {width, (lines - 1.0f) * atlas.LineSkip(pixelSize) + atlas.LineHeight(pixelSize)};
}

void TextBlock::Draw(UIQuadWriter& writer, std::string_view text, int pixelSize, const UIRect& block, float unit,
                     TextAlignment alignment, const UIRect* cut, const glm::vec4& color, bool snap) {
    const float skip = TextureAtlas::Shared().LineSkip(pixelSize) * unit;
    ForEachLine(text, [&](std::string_view line, std::size_t index) {
        // Negative when the line is wider than the block: a centred line then sticks out on both
        // sides, a right-aligned one on the left.
        const float slack = block.width() - LineWidth(line, pixelSize) * unit;
        const float left = alignment == TextAlignment::Left     ? block.min.x
                           : alignment == TextAlignment::Center ? block.min.x + slack * 0.5f
                                                                : block.min.x + slack;
        DrawLine(writer, line, pixelSize, {left, block.max.y - skip * static_cast<float>(index)}, unit, cut, color, snap);
    });
}

}  // namespace engine
