/*
 * Checks the progress bar's value handling, the geometry of its fill and what it draws. The
 * fixture makes a 400x24 bar with a padding of 3, which leaves a 394x18 track, and the expected
 * numbers follow from that track. The fill is either drawn by the bar itself or handed to a
 * separate sprite whose width the bar then controls.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UIProgressBar.h"
#include "engine/ui/UISprite.h"
#include "tests/engine/ui/UITestScene.h"

namespace {

using engine::SpriteLibrary;
using engine::UIProgressBar;
using ui_tests::BoxOf;
using ui_tests::ExpectNear;

class UIProgressBarTest : public ui_tests::UITestScene {
protected:
    void SetUp() override {
        UITestScene::SetUp();
        bar = Add<UIProgressBar>("Bar");
        bar->SetWidth(400);
        bar->SetHeight(24);
        bar->SetPadding(3);
        // Plain sprites: one quad each.
        bar->SetBackgroundSprite(SpriteLibrary::Find("white"));
        bar->SetForegroundSprite(SpriteLibrary::Find("white"));
    }

    UIProgressBar* bar = nullptr;
};

TEST_F(UIProgressBarTest, ChangesAreClampedAndRaisedOnce) {
    std::vector<float> raised;
    bar->onChange.Add([&](float v) { raised.push_back(v); });
    // The repeated 0.25 raises nothing, 2 is clamped to 1 and raised, the following 1 is no
    // change, and -1 is clamped to 0 and raised.
    for (float v : {0.25f, 0.25f, 2.0f, 1.0f, -1.0f}) bar->SetValue(v);
    EXPECT_EQ(raised, (std::vector<float>{0.25f, 1.0f, 0.0f}));
    EXPECT_EQ(bar->value(), 0.0f);
}

TEST_F(UIProgressBarTest, TheFillCoversTheValuesShareOfTheTrack) {
    struct Case {
        float value;
        glm::vec2 pivot;
        float left, right;  // of the fill, in the bar's space
    };
    // Positions are measured from the pivot: with a centred one the track starts at -200 + 3, with
    // a left one at 3. A quarter of 394 is 98.5.
    const Case cases[] = {
        {0.0f, {0.5f, 0.5f}, -197, -197},
        {0.5f, {0.5f, 0.5f}, -197, 0},
        {1.0f, {0.5f, 0.5f}, -197, 197},
        {0.25f, {0.0f, 0.5f}, 3, 3 + 98.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        bar->SetPivot(c.pivot);
        bar->SetValue(c.value);
        EXPECT_FLOAT_EQ(bar->fillRect().min.x, c.left);
        EXPECT_FLOAT_EQ(bar->fillRect().max.x, c.right);
        EXPECT_FLOAT_EQ(bar->fillRect().height(), 18.0f);
    }
}

TEST_F(UIProgressBarTest, TheBackgroundIsDrawnInTheBarsColourAndTheFillOverIt) {
    bar->SetColor({0, 0, 0, 0.5f});
    bar->SetForegroundColor({0, 1, 0, 1});
    bar->SetValue(0.5f);
    const auto quads = Collect();
    ASSERT_EQ(quads.size(), 2u);
    ExpectNear(BoxOf(quads[0]).min, {70, 468});
    ExpectNear(BoxOf(quads[0]).max, {470, 492});
    EXPECT_EQ(quads[0].color, glm::vec4(0, 0, 0, 0.5f));
    // The fill starts 3 pixels inside the background, and half the track takes it from 73 to 73 +
    // 197 = 270.
    ExpectNear(BoxOf(quads[1]).min, {73, 471});
    ExpectNear(BoxOf(quads[1]).max, {270, 489});
    EXPECT_EQ(quads[1].color, glm::vec4(0, 1, 0, 1));
    bar->SetValue(0.0f);
    EXPECT_EQ(Collect().size(), 1u);  // an empty fill draws nothing
}

TEST_F(UIProgressBarTest, AForegroundSpriteTakesTheFilledWidth) {
    auto* fill = Add<engine::UISprite>("Fill", {-197, 0}, bar->transform());
    // With the pivot on its left edge, placed at the track's start, the sprite widens to the right
    // only.
    fill->SetPivot({0.0f, 0.5f});
    bar->SetForeground(fill);
    bar->SetValue(0.5f);
    EXPECT_FLOAT_EQ(fill->width(), 197.0f);
    EXPECT_EQ(Collect().size(), 2u);  // the bar's background and the sprite
    bar->SetWidth(206);  // an anchor may resize the bar: the sprite follows within the frame
    // The sprite's width is brought up to date during the frame: (206 - 6) * 0.5 = 100.
    StepFrames(1);
    EXPECT_FLOAT_EQ(fill->width(), 100.0f);
    // The bar must let go of a destroyed foreground and not keep a dangling pointer.
    world().DestroyImmediate(fill->gameObject());
    EXPECT_EQ(bar->foreground(), nullptr);
    EXPECT_EQ(Collect().size(), 2u);  // its own fill again
}

}  // namespace
