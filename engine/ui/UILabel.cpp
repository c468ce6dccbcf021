#include "engine/ui/UILabel.h"

#include <algorithm>
#include <cmath>

#include "engine/data/NamedValue.h"
#include "engine/render/TextureAtlas.h"
#include "engine/render/Utf8.h"
#include "engine/ui/UIQuadWriter.h"

namespace engine {

BV_REFLECT(UILabel, UIWidget,
           MakeField<UILabel>("text", &UILabel::text_),
           MakeField<UILabel>("fontSize", &UILabel::fontSize_),
           MakeField<UILabel>("alignment", &UILabel::alignment_),
           MakeField<UILabel>("overflow", &UILabel::overflow_))

namespace {
constexpr std::pair<std::string_view, UILabel::Overflow> kOverflowNames[] = {
    {"Shrink", UILabel::Overflow::Shrink},
    {"Clamp", UILabel::Overflow::Clamp},
};
}  // namespace

void FieldCodec<UILabel::Overflow>::Read(const nlohmann::json& j, UILabel::Overflow& out, LoadContext& ctx) {
    ReadNamedValue(j, out, ctx, kOverflowNames, "overflow");
}

namespace {

// Calls `visit` with each line of `text`, without copying it.
template <class Visit>
void ForEachLine(std::string_view text, Visit&& visit) {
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

}  // namespace

glm::vec2 UILabel::BlockPixels(int pixelSize) const {
    float width = 0.0f;
    float lines = 0.0f;
    ForEachLine(text_, [&](std::string_view line, std::size_t) {
        width = std::max(width, LineWidth(line, pixelSize));
        ++lines;
    });
    TextureAtlas& atlas = TextureAtlas::Shared();
    return {width, (lines - 1.0f) * atlas.LineSkip(pixelSize) + atlas.LineHeight(pixelSize)};
}

glm::vec2 UILabel::printedSize() const {
    if (measuredSize_ != fontSize_ || measuredText_ != text_) {
        measuredText_ = text_;
        measuredSize_ = fontSize_;
        printed_ = text_.empty() || fontSize_ <= 0 ? glm::vec2(0.0f) : BlockPixels(fontSize_);
    }
    return printed_;
}

float UILabel::fontScale() const {
    const glm::vec2 printed = printedSize();
    if (overflow_ != Overflow::Shrink || printed.x <= 0.0f || printed.y <= 0.0f) return 1.0f;
    return std::min({1.0f, width() / printed.x, height() / printed.y});
}

int UILabel::pixelSizeOnScreen(float pixelsPerUnit) const {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize_) * fontScale() * pixelsPerUnit)));
}

UIRect UILabel::Place(const UIRect& box, glm::vec2 size) const {
    float left = box.center().x - size.x * 0.5f;
    if (alignment_ == TextAlignment::Left) left = box.min.x;
    else if (alignment_ == TextAlignment::Right) left = box.max.x - size.x;
    const glm::vec2 min(left, box.center().y - size.y * 0.5f);
    return {min, min + size};
}

void UILabel::DrawLine(UIQuadWriter& writer, std::string_view line, int pixelSize, glm::vec2 leftTop, float unit,
                       const UIRect& box, bool snap) const {
    TextureAtlas& atlas = TextureAtlas::Shared();
    float x = leftTop.x;
    for (std::size_t at = 0; at < line.size();) {
        const TextureAtlas::Glyph& glyph = atlas.FindGlyph(Utf8::Next(line, at), pixelSize);
        const glm::vec2 min(x + glyph.left * unit, leftTop.y - glyph.size.y * unit);
        x += glyph.advance * unit;
        if (!glyph.region.texture) continue;
        const UIRect cell{min, min + glyph.size * unit};
        const UIRect shown = overflow_ == Overflow::Clamp ? cell.Intersect(box) : cell;
        if (shown.empty()) continue;
        const UIRect uv{(shown.min - cell.min) / cell.size(), (shown.max - cell.min) / cell.size()};
        writer.AddImage(glyph.region, shown, uv, color(), snap);
    }
}

void UILabel::Draw(UIQuadWriter& writer) {
    const UIRect box = localRect();
    const float pixelsPerUnit = writer.pixelsPerUnit();
    if (text_.empty() || fontSize_ <= 0 || box.empty() || pixelsPerUnit <= 0.0f) return;
    const int pixelSize = pixelSizeOnScreen(pixelsPerUnit);
    const glm::vec2 pixels = BlockPixels(pixelSize);
    if (pixels.x <= 0.0f || pixels.y <= 0.0f) return;
    float unit = 1.0f / pixelsPerUnit;
    // Whole pixel sizes may come out a little larger than the shrunk text.
    if (overflow_ == Overflow::Shrink)
        unit *= std::min({1.0f, box.width() / (pixels.x * unit), box.height() / (pixels.y * unit)});
    const bool onePixelPerTexel = unit * pixelsPerUnit == 1.0f;
    const UIRect block = Place(box, pixels * unit);
    const float skip = TextureAtlas::Shared().LineSkip(pixelSize) * unit;
    ForEachLine(text_, [&](std::string_view line, std::size_t index) {
        const float slack = block.width() - LineWidth(line, pixelSize) * unit;
        const float left = alignment_ == TextAlignment::Left     ? block.min.x
                           : alignment_ == TextAlignment::Center ? block.min.x + slack * 0.5f
                                                                 : block.min.x + slack;
        DrawLine(writer, line, pixelSize, {left, block.max.y - skip * static_cast<float>(index)}, unit, box,
                 onePixelPerTexel);
    });
}

void UILabel::CheckLoaded(LoadContext& ctx) const {
    UIWidget::CheckLoaded(ctx);
    if (fontSize_ <= 0) FailField(ctx, "fontSize", "must be positive");
}

}  // namespace engine
