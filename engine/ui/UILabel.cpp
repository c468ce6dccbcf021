/*
 * Sizes and draws a label's text. The text is measured at its nominal font size to find the shrink
 * factor, that factor and the screen scale give a whole pixel size, and Draw measures again at
 * that size to place the block. Every block size is in pixels until multiplied by the units one
 * pixel covers.
 */
#include "engine/ui/UILabel.h"

#include <algorithm>
#include <cmath>

#include "engine/data/NamedValue.h"
#include "engine/ui/TextBlock.h"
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

glm::vec2 UILabel::printedSize() const {
    // Measured again only when the text or the size differs from the last measure, so the setters
    // need not reset anything.
    if (measuredSize_ != fontSize_ || measuredText_ != text_) {
        measuredText_ = text_;
        measuredSize_ = fontSize_;
        printed_ = text_.empty() || fontSize_ <= 0 ? glm::vec2(0.0f) : TextBlock::Measure(text_, fontSize_);
    }
    return printed_;
}

float UILabel::fontScale() const {
    const glm::vec2 printed = printedSize();
    if (overflow_ != Overflow::Shrink || printed.x <= 0.0f || printed.y <= 0.0f) return 1.0f;
    // A 400 by 40 text in a 200 by 50 rectangle gives min(1, 0.5, 1.25) = 0.5; the 1 keeps small
    // text from growing.
    return std::min({1.0f, width() / printed.x, height() / printed.y});
}

int UILabel::pixelSizeOnScreen(float pixelsPerUnit) const {
    // Font size 32 at scale 0.5 and 1.5 pixels per unit gives 24. The floor of 1 keeps tiny text
    // at a valid pixel size.
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize_) * fontScale() * pixelsPerUnit)));
}

UIRect UILabel::Place(const UIRect& box, glm::vec2 size) const {
    float left = box.center().x - size.x * 0.5f;
    if (alignment_ == TextAlignment::Left) left = box.min.x;
    else if (alignment_ == TextAlignment::Right) left = box.max.x - size.x;
    const glm::vec2 min(left, box.center().y - size.y * 0.5f);
    return {min, min + size};
}

void UILabel::Draw(UIQuadWriter& writer) {
    const UIRect box = localRect();
    const float pixelsPerUnit = writer.pixelsPerUnit();
    if (text_.empty() || fontSize_ <= 0 || box.empty() || pixelsPerUnit <= 0.0f) return;
    const int pixelSize = pixelSizeOnScreen(pixelsPerUnit);
    const glm::vec2 pixels = TextBlock::Measure(text_, pixelSize);
    if (pixels.x <= 0.0f || pixels.y <= 0.0f) return;
    // Units covered by one glyph pixel. At 1 pixel per unit, a block 102 pixels wide in a 100 unit
    // box is corrected from 1 to about 0.98.
    float unit = 1.0f / pixelsPerUnit;
    // Whole pixel sizes may come out a little larger than the shrunk text.
    if (overflow_ == Overflow::Shrink)
        unit *= std::min({1.0f, box.width() / (pixels.x * unit), box.height() / (pixels.y * unit)});
    const bool onePixelPerTexel = unit * pixelsPerUnit == 1.0f;
    TextBlock::Draw(writer, text_, pixelSize, Place(box, pixels * unit), unit, alignment_,
                    overflow_ == Overflow::Clamp ? &box : nullptr, color(), onePixelPerTexel);
}

void UILabel::CheckLoaded(LoadContext& ctx) const {
    UIWidget::CheckLoaded(ctx);
    if (fontSize_ <= 0) FailField(ctx, "fontSize", "must be positive");
}

}  // namespace engine
