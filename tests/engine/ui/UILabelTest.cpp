/*
 * Checks how a label measures, aligns, shrinks and cuts its text, and how its glyphs come from the
 * texture atlas that all labels share. A test sets up a label, collects the quads it would draw
 * and compares their boxes with the atlas's line metrics or the label's rectangle. The screen is
 * 540 by 960 with one pixel per unit, so a label at the origin is centred on pixel (270, 480). The
 * atlas outlives the single test, so glyph counts are compared as differences.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/Font.h"
#include "engine/render/TextureAtlas.h"
#include "engine/ui/UILabel.h"
#include "tests/engine/ui/UITestScene.h"

namespace {

using engine::TextAlignment;
using engine::UILabel;
using ui_tests::BoxOf;
using ui_tests::ExpectNear;

class UILabelTest : public ui_tests::UITestScene {
protected:
    void SetUp() override {
        UITestScene::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so a missing font gives this
        // one message instead of many wrong measurements.
        ASSERT_TRUE(engine::Font::Default().available()) << "install fonts-dejavu-core";
    }

    // The overflow mode is left at its default, which shrinks text that does not fit. Tests that
    // want full-size glyphs must therefore give enough room.
    UILabel* Label(const std::string& text, glm::vec2 size, int fontSize = 32) {
        auto* label = Add<UILabel>("Label");
        label->SetText(text);
        label->SetWidth(size.x);
        label->SetHeight(size.y);
        label->SetFontSize(fontSize);
        return label;
    }

    // What the label's glyph quads cover on screen together.
    ui_tests::ScreenBox Drawn() {
        const auto quads = Collect();
        EXPECT_FALSE(quads.empty());
        // Starts inside out, so the first quad sets both corners. With no quads the expectation
        // above fails and the box stays inside out.
        ui_tests::ScreenBox box{glm::vec2(1e9f), glm::vec2(-1e9f)};
        for (const auto& q : quads) {
            const ui_tests::ScreenBox one = BoxOf(q);
            box.min = glm::min(box.min, one.min);
            box.max = glm::max(box.max, one.max);
        }
        return box;
    }

    engine::TextureAtlas& atlas = engine::TextureAtlas::Shared();
};

TEST_F(UILabelTest, TextThatFitsIsOneQuadPerGlyphFromTheSharedAtlasInTheLabelsColour) {
    UILabel* label = Label("Load ing", {400, 60});
    label->SetColor({1, 0.5f, 0, 0.5f});
    const glm::vec2 printed = label->printedSize();
    const glm::ivec2 measured = engine::Font::Default().Measure("Load ing", 32);
    EXPECT_NEAR(printed.x, static_cast<float>(measured.x), 3.0f);  // the font's kerning left out
    EXPECT_EQ(printed.y, static_cast<float>(measured.y));
    EXPECT_FLOAT_EQ(label->fontScale(), 1.0f);
    const auto quads = Collect();
    // Eight characters, one of them a space.
    ASSERT_EQ(quads.size(), 7u);  // the space takes room but draws nothing
    for (const auto& q : quads) {
        EXPECT_EQ(q.color, glm::vec4(1, 0.5f, 0, 0.5f));
        EXPECT_EQ(q.texture, &atlas);
    }
    const ui_tests::ScreenBox box = Drawn();
    EXPECT_NEAR(box.max.x - box.min.x, printed.x, 2.0f);  // one texel per pixel at one pixel per unit
    EXPECT_NEAR(box.max.y - box.min.y, printed.y, 1e-3f);
}

// The rectangle is 400 wide around x 270, so it runs from 70 to 470. The text's width depends on
// the font, so it is measured from the quads and handed to each case to work out the left edge.
TEST_F(UILabelTest, AlignmentPlacesTheTextAcrossTheRectangleAndCentresItUpAndDown) {
    struct Case {
        TextAlignment alignment;
        float (*expectedLeft)(float width);  // where the text starts, in pixels
    };
    const Case cases[] = {
        {TextAlignment::Left, [](float) { return 270.0f - 200.0f; }},
        {TextAlignment::Center, [](float w) { return 270.0f - w / 2.0f; }},
        {TextAlignment::Right, [](float w) { return 270.0f + 200.0f - w; }},
    };
    UILabel* label = Label("Score", {400, 100});
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        label->SetAlignment(c.alignment);
        const ui_tests::ScreenBox box = Drawn();
        const float width = box.max.x - box.min.x;
        EXPECT_NEAR(box.min.x, c.expectedLeft(width), 1.5f);  // moved onto whole pixels
        EXPECT_NEAR((box.min.y + box.max.y) / 2.0f, 480.0f, 1.0f);
    }
}

TEST_F(UILabelTest, LinesArePlacedOneBelowTheOtherEachByTheAlignment) {
    UILabel* label = Label("Go\nFurther", {400, 200});
    label->SetAlignment(TextAlignment::Right);
    const auto quads = Collect();
    // Two glyphs and seven; the line break makes no quad.
    ASSERT_EQ(quads.size(), 9u);
    const ui_tests::ScreenBox first = BoxOf(quads[0]), lastOfFirstLine = BoxOf(quads[1]), last = BoxOf(quads.back());
    // A quad is as high as its line whatever the letter, so the tops of G and r differ by exactly
    // one line step.
    EXPECT_NEAR(first.max.y - last.max.y, atlas.LineSkip(32), 1e-3f);
    EXPECT_NEAR(lastOfFirstLine.max.x, last.max.x, 3.0f);  // both lines end at the right edge
    EXPECT_NEAR(last.max.x, 470.0f, 3.0f);
}

TEST_F(UILabelTest, ShrinkDrawsTooLargeTextAtTheSmallerPixelSizeThatFits) {
    UILabel* label = Label("A rather long line of text", {120, 60});
    const glm::vec2 printed = label->printedSize();
    ASSERT_GT(printed.x, 120.0f);
    // The scale is the smaller of the width and height ratios; here the width decides.
    EXPECT_NEAR(label->fontScale(), 120.0f / printed.x, 1e-5f);
    const ui_tests::ScreenBox box = Drawn();
    EXPECT_LE(box.max.x - box.min.x, 120.0f + 1.0f);
    EXPECT_GT(box.max.x - box.min.x, 110.0f);
    // Drawn from glyphs at the shrunk size, not squeezed from the full one.
    const int pixelSize = label->pixelSizeOnScreen(1.0f);
    // 32 * 0.6 is cut down to 19, so the glyphs must come from a size of 18 or less.
    EXPECT_LT(pixelSize, static_cast<int>(32 * 0.6f));
    EXPECT_NEAR(box.max.y - box.min.y, atlas.LineHeight(pixelSize), 1.0f);
    label->SetHeight(10);  // now the height is what limits it
    // printedSize is the size before shrinking, so the value taken earlier still holds after the
    // height has changed.
    EXPECT_NEAR(label->fontScale(), 10.0f / printed.y, 1e-5f);
}

TEST_F(UILabelTest, ClampCutsTheTextAtTheRectanglesEdges) {
    UILabel* label = Label("A rather long line of text", {120, 60});
    label->SetOverflow(UILabel::Overflow::Clamp);
    label->SetAlignment(TextAlignment::Left);
    EXPECT_FLOAT_EQ(label->fontScale(), 1.0f);
    const ui_tests::ScreenBox box = Drawn();
    EXPECT_NEAR(box.min.x, 270.0f - 60.0f, 1.0f);
    EXPECT_NEAR(box.max.x, 270.0f + 60.0f, 1.0f);
    // The glyph across the edge shows only its part inside.
    const auto quads = Collect();
    const engine::OverlayQuad& cut = quads.back();
    // Pixels shown divided by the share of the atlas used gives the atlas width when one texel
    // covers one pixel. A glyph squeezed into the remaining space would keep its full uv range and
    // give a smaller number.
    const float shownShare = (BoxOf(cut).max.x - BoxOf(cut).min.x) / (cut.uv[1].x - cut.uv[0].x);
    EXPECT_NEAR(shownShare, static_cast<float>(engine::TextureAtlas::kSize), 1.0f);  // still one texel per pixel
}

TEST_F(UILabelTest, NewTextOfSeenCharactersPlacesAndRasterisesNoGlyph) {
    UILabel* label = Label("Coins: 1024", {300, 60}, 37);  // a size no other test draws at
    Collect();
    // Collecting gives glyphs a place in the atlas, and asking for the image draws those still
    // waiting. Without this call the counts below would start with work left over.
    atlas.image();
    const auto placed = atlas.glyphsPlaced();
    const auto rasterized = atlas.glyphsRasterized();
    const auto version = atlas.version();
    // These strings use no character beyond those of the first text, so nothing new should be
    // placed.
    for (const char* number : {"Coins: 4201", "Coins: 10", "Coins: 2"}) {
        label->SetText(number);
        label->SetColor({0, 1, 0, 1});
        label->transform()->SetLocalPosition({40, 40, 0});
        Collect();
    }
    atlas.image();
    EXPECT_EQ(atlas.glyphsPlaced(), placed);
    EXPECT_EQ(atlas.glyphsRasterized(), rasterized);
    EXPECT_EQ(atlas.version(), version);

    struct Change {
        const char* what;
        std::function<void()> apply;
        std::uint64_t newGlyphs;
    };
    // The cases build on each other, so their order matters. The brackets and x add 3 glyphs; then
    // each new pixel size needs all 13 distinct ones: 6 from "Coins:", 4 digits and those 3. The
    // text must keep fitting 300 units, or shrinking would pick another size and change the
    // counts.
    const Change changes[] = {
        {"a character not seen at this size", [&] { label->SetText("Coins: 1024 (x)"); }, 3},
        {"the font size", [&] { label->SetFontSize(39); }, 13},
        {"the screen's scale", [&] { root->SetManualHeight(480.0f); }, 13},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        const auto before = atlas.glyphsPlaced();
        const auto rasterizedBefore = atlas.glyphsRasterized();
        c.apply();
        Collect();
        EXPECT_EQ(atlas.glyphsPlaced() - before, c.newGlyphs);
        atlas.image();
        EXPECT_EQ(atlas.glyphsRasterized() - rasterizedBefore, c.newGlyphs);
    }
}

TEST_F(UILabelTest, TextIsDrawnFromGlyphsAtItsSizeOnScreen) {
    UILabel* label = Label("Go", {300, 100}, 30);
    // 960 pixels over 480 units is two pixels per unit, so size 30 is drawn at 60. The half scale
    // below brings it back to 30.
    root->SetManualHeight(480.0f);  // two pixels per unit
    EXPECT_EQ(label->pixelSizeOnScreen(2.0f), 60);
    ui_tests::ScreenBox box = Drawn();
    EXPECT_NEAR(box.max.y - box.min.y, atlas.LineHeight(60), 1e-3f);
    label->transform()->SetLocalScale({0.5f, 0.5f, 1.0f});  // a scale tween halfway
    box = Drawn();
    EXPECT_NEAR(box.max.y - box.min.y, atlas.LineHeight(30), 1e-3f);
}

TEST_F(UILabelTest, HeadlessWithoutTheFontLabelsStillMeasureAndCollect) {
    // Has to stand before the label is made, so that no font is found when the text is measured.
    ui_tests::FontSearchDirs none("/nonexistent");
    UILabel* label = Label("abcd", {400, 60}, 20);
    // Without a font each character is taken as 12 wide and 24 high at size 20: four of them make
    // 48 by 24.
    EXPECT_EQ(label->printedSize(), glm::vec2(48, 24));
    EXPECT_EQ(Collect().size(), 4u);  // no pixels are asked for without a window
    // Collect asks the label directly and bypasses the renderer, whose count rises only once a
    // frame is stepped.
    EXPECT_EQ(render->overlayQuads(), 0);
    StepFrames(1);
    EXPECT_EQ(render->overlayQuads(), 4);
}

TEST_F(UILabelTest, EmptyTextDrawsNothing) {
    Label("", {100, 40});
    // Uses Collect because Drawn treats an empty list as a failure.
    EXPECT_TRUE(Collect().empty());
}

}  // namespace
