#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "engine/render/TextAlignment.h"
#include "engine/ui/UIWidget.h"

namespace engine {

// Text in its rectangle: `fontSize` UI units tall lines of the UI font, in its colour,
// each line placed across by its alignment, the block centred up and down. Text larger
// than the rectangle is shrunk to fit (Shrink) or cut at its edges (Clamp). Each character
// is a quad of its glyph in the shared TextureAtlas, at the pixel size the text has on
// screen: new text draws only the glyphs the atlas has not seen at that size.
class UILabel final : public UIWidget {
    BV_COMPONENT(UILabel)
public:
    enum class Overflow { Shrink, Clamp };

    const std::string& text() const { return text_; }
    // Copies into the label's own buffer, which keeps its capacity: rewriting a number each
    // frame allocates nothing once the buffer is large enough.
    void SetText(std::string_view text) { text_.assign(text); }
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size) { fontSize_ = size; }
    TextAlignment alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }
    Overflow overflow() const { return overflow_; }
    void SetOverflow(Overflow overflow) { overflow_ = overflow; }

    // The text at fontSize, in UI units, before any shrinking.
    glm::vec2 printedSize() const;
    // The factor the text is drawn at: below 1 only when shrinking text too large to fit.
    float fontScale() const;
    // The pixel size its glyphs are drawn at under `pixelsPerUnit` screen pixels per unit.
    int pixelSizeOnScreen(float pixelsPerUnit) const;

    void Draw(UIQuadWriter& writer) override;

    // Data: on top of the widget's rules, the font size is positive.
    void CheckLoaded(LoadContext& ctx) const;

private:
    // Where a block of `size` sits in the rectangle `box`.
    UIRect Place(const UIRect& box, glm::vec2 size) const;

    std::string text_;
    int fontSize_ = 32;
    TextAlignment alignment_ = TextAlignment::Center;
    Overflow overflow_ = Overflow::Shrink;
    // The measure of text_ at measuredSize_ (0: not measured yet).
    mutable std::string measuredText_;
    mutable int measuredSize_ = 0;
    mutable glm::vec2 printed_{0.0f};
};

// Written by name in data: "Shrink", "Clamp".
template <>
struct FieldCodec<UILabel::Overflow> {
    static void Read(const nlohmann::json& j, UILabel::Overflow& out, LoadContext& ctx);
    static void Copy(const UILabel::Overflow& src, UILabel::Overflow& dst, CopyContext&) { dst = src; }
};

}  // namespace engine
