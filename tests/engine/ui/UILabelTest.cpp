#include <gtest/gtest.h>

#include <functional>

#include "engine/render/Font.h"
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
        ASSERT_TRUE(engine::Font::Default().available()) << "install fonts-dejavu-core";
    }

    UILabel* Label(const std::string& text, glm::vec2 size, int fontSize = 32) {
        auto* label = Add<UILabel>("Label");
        label->SetText(text);
        label->SetWidth(size.x);
        label->SetHeight(size.y);
        label->SetFontSize(fontSize);
        return label;
    }

    engine::OverlayQuad OnlyQuad() {
        const auto quads = Collect();
        EXPECT_EQ(quads.size(), 1u);
        return quads.empty() ? engine::OverlayQuad{} : quads.front();
    }
};

TEST_F(UILabelTest, TextThatFitsIsDrawnAtItsSizeInTheLabelsColour) {
    UILabel* label = Label("Loading", {400, 60});
    label->SetColor({1, 0.5f, 0, 0.5f});
    const glm::vec2 printed = label->printedSize();
    EXPECT_EQ(printed, glm::vec2(engine::Font::Default().Measure("Loading", 32)));
    EXPECT_FLOAT_EQ(label->fontScale(), 1.0f);
    const engine::OverlayQuad quad = OnlyQuad();
    const ui_tests::ScreenBox box = BoxOf(quad);
    ExpectNear(box.max - box.min, printed);  // one texel per pixel at one pixel per unit
    EXPECT_EQ(quad.color, glm::vec4(1, 0.5f, 0, 0.5f));
    EXPECT_EQ(quad.texture, &label->texture());
}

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
        const ui_tests::ScreenBox box = BoxOf(OnlyQuad());
        const float width = box.max.x - box.min.x;
        EXPECT_NEAR(box.min.x, c.expectedLeft(width), 1.0f);  // moved onto whole pixels
        EXPECT_NEAR((box.min.y + box.max.y) / 2.0f, 480.0f, 1.0f);
    }
}

TEST_F(UILabelTest, ShrinkScalesTooLargeTextDownToFit) {
    UILabel* label = Label("A rather long line of text", {120, 60});
    const glm::vec2 printed = label->printedSize();
    ASSERT_GT(printed.x, 120.0f);
    EXPECT_NEAR(label->fontScale(), 120.0f / printed.x, 1e-5f);
    const ui_tests::ScreenBox box = BoxOf(OnlyQuad());
    EXPECT_LE(box.max.x - box.min.x, 120.0f + 1e-3f);
    EXPECT_GT(box.max.x - box.min.x, 110.0f);
    // Drawn at the shrunk size, not squeezed from the full one.
    EXPECT_LT(label->texture().size().y, static_cast<int>(printed.y * 0.6f));
    label->SetHeight(10);  // now the height is what limits it
    EXPECT_NEAR(label->fontScale(), 10.0f / printed.y, 1e-5f);
}

TEST_F(UILabelTest, ClampCutsTheTextAtTheRectanglesEdges) {
    UILabel* label = Label("A rather long line of text", {120, 60});
    label->SetOverflow(UILabel::Overflow::Clamp);
    label->SetAlignment(TextAlignment::Left);
    EXPECT_FLOAT_EQ(label->fontScale(), 1.0f);
    const engine::OverlayQuad quad = OnlyQuad();
    const ui_tests::ScreenBox box = BoxOf(quad);
    EXPECT_NEAR(box.max.x - box.min.x, 120.0f, 1e-3f);
    EXPECT_NEAR(quad.uv[0].x, 0.0f, 1e-6f);
    EXPECT_NEAR(quad.uv[1].x, 120.0f / static_cast<float>(label->texture().size().x), 1e-4f);  // the start of the text
}

TEST_F(UILabelTest, ThePictureIsRedrawnOnlyWhenTextSizeOrScreenScaleChange) {
    UILabel* label = Label("Coins", {300, 60});
    Collect();
    const auto version = label->texture().version();
    label->SetColor({0, 1, 0, 1});
    label->SetText("Coins");
    label->transform()->SetLocalPosition({40, 40, 0});
    Collect();
    EXPECT_EQ(label->texture().version(), version);
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"text", [&] { label->SetText("Coins: 10"); }},
        {"font size", [&] { label->SetFontSize(40); }},
        {"alignment", [&] { label->SetAlignment(TextAlignment::Right); }},
        {"screen scale", [&] { root->SetManualHeight(480.0f); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        const auto before = label->texture().version();
        c.apply();
        Collect();
        EXPECT_GT(label->texture().version(), before);
    }
}

TEST_F(UILabelTest, TextIsDrawnAtItsSizeOnScreen) {
    UILabel* label = Label("Go", {300, 100}, 30);
    root->SetManualHeight(480.0f);  // two pixels per unit
    Collect();
    const glm::ivec2 onScreen = label->texture().size();
    EXPECT_EQ(onScreen, engine::Font::Default().Measure("Go", 60));
    label->transform()->SetLocalScale({0.5f, 0.5f, 1.0f});  // a scale tween halfway
    Collect();
    EXPECT_EQ(label->texture().size(), engine::Font::Default().Measure("Go", 30));
}

TEST_F(UILabelTest, HeadlessWithoutTheFontLabelsStillMeasureAndCollect) {
    ui_tests::FontSearchDirs none("/nonexistent");
    UILabel* label = Label("abcd", {400, 60}, 20);
    EXPECT_EQ(label->printedSize(), glm::vec2(48, 24));
    EXPECT_EQ(Collect().size(), 1u);  // no picture is asked for without pixels
    EXPECT_EQ(render->overlayQuads(), 0);
    StepFrames(1);
    EXPECT_EQ(render->overlayQuads(), 1);
}

TEST_F(UILabelTest, EmptyTextDrawsNothing) {
    Label("", {100, 40});
    EXPECT_TRUE(Collect().empty());
}

}  // namespace
