/*
 * Checks that clipping by panels and sprite masks governs both what is drawn and what can be
 * touched. The fixture puts a wide strip under a small clipping panel; tests either collect the
 * quads and read their clip rectangles, or script taps and look at who received them. Clip
 * rectangles on quads are in screen pixels as left, bottom, right, top, while the panels take a
 * centre and a size in their own units.
 */
#include <gtest/gtest.h>

#include "engine/render/OverlayQuad.h"
#include "engine/ui/SpriteTexture.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISpriteMask.h"
#include "engine/ui/UISprite.h"
#include "tests/engine/ui/UIEventTestScene.h"

namespace {

using engine::OverlayQuad;
using engine::UIPanel;

// A clipping panel at the screen centre (270, 480) showing a 100x100 window onto a 300x100
// strip of receivers, one unit per pixel.
class UIPanelClipTest : public ui_tests::UIEventTestScene {
protected:
    void SetUp() override {
        UIEventTestScene::SetUp();
        panel = Make("List", root->transform())->AddComponent<UIPanel>();
        panel->SetClipping(UIPanel::Clipping::Rect);
        panel->SetClipRect({0, 0, 100, 100});
        strip = AddReceiver("Strip", {0, 0}, 100, panel->transform());
        strip->GetComponent<engine::UISprite>()->SetWidth(300);
    }

    UIPanel* panel = nullptr;
    ui_tests::Recorder* strip = nullptr;
};

TEST_F(UIPanelClipTest, QuadsBelowAClippingPanelCarryTheIntersectionOfEveryClipAbove) {
    auto* outside = Add<engine::UISprite>("Outside", {0, 300});
    auto* inner = Make("Inner", strip->transform())->AddComponent<UIPanel>();
    inner->SetClipping(UIPanel::Clipping::Rect);
    inner->SetClipRect({40, 0, 60, 40});  // x 10..70 of the panel's space: 280..340 on screen
    auto* deep = Add<engine::UISprite>("Deep", {}, inner->transform());
    const auto quads = Collect();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].clip, glm::vec4(220, 430, 320, 530));
    // The inner window would reach x 340, but the outer one ends at 320 and cuts it there; in y
    // the inner 460..500 lies wholly inside 430..530.
    EXPECT_EQ(quads[1].clip, glm::vec4(280, 460, 320, 500));
    EXPECT_FALSE(quads[2].clipped());
    EXPECT_TRUE(ui_tests::DrawsFrom(quads[2], outside->sprite()->region()));
    (void)deep;
}

TEST_F(UIPanelClipTest, HitsOutsideTheClipPassThroughToTheGame) {
    struct Case {
        const char* name;
        glm::vec2 at;
        bool received;
    };
    // The strip covers x 120..420 and the clip shows 220..320, so 360 and 180 would hit the strip
    // if clipping affected drawing alone.
    const Case cases[] = {
        {"inside the clip", {300, 480}, true},
        {"on the strip past the clip's right edge", {360, 480}, false},
        {"on the strip past the clip's left edge", {180, 480}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log and the touch counter carry over between cases, so both start afresh here.
        log.clear();
        probe->updateFramesWithTouch = 0;
        input->Tap(c.at);
        StepFrames(3);
        EXPECT_EQ(!log.empty(), c.received);
        // A touch the UI takes is hidden from the game; one that falls through is seen in two
        // updates.
        EXPECT_EQ(probe->updateFramesWithTouch, c.received ? 0 : 2);
    }
}

TEST_F(UIPanelClipTest, QuadsOfOneTextureUnderDifferentClipsAreSeparateDraws) {
    Add<engine::UISprite>("Beside", {0, 300});  // the same white sprite, unclipped
    Add<engine::UISprite>("Again", {0, 0}, panel->transform());
    const auto quads = Collect();
    ASSERT_EQ(quads.size(), 3u);
    std::size_t draws = 0;
    // Each step jumps to the end of the run starting at first, so the number of steps is the
    // number of draw calls.
    for (std::size_t first = 0; first < quads.size(); first = engine::EndOfTextureRun(quads, first)) ++draws;
    EXPECT_EQ(draws, 2u);  // the two clipped quads share one call
}

}  // namespace

namespace {

TEST_F(UIPanelClipTest, AnEnabledSpriteMaskClipsItsObjectAndBelowLikeAPanel) {
    auto* spark = Add<engine::UISprite>("Spark", {0, 300});
    spark->SetWidth(200);
    auto* mask = spark->gameObject()->AddComponent<engine::UISpriteMask>();
    mask->SetSize({50, 40});  // x 245..295, y 760..800 on screen
    auto* button = spark->gameObject()->AddComponent<engine::UIButton>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    // The strip from SetUp is drawn first, so the masked sprite is quad 1.
    ASSERT_EQ(Collect().size(), 2u);
    EXPECT_EQ(Collect()[1].clip, glm::vec4(245, 760, 295, 800));
    // The sprite spans x 170..370, so 360 is on the button's own sprite and only the mask, ending
    // at 295, can reject it.
    input->Tap({360, 780}).Tap({280, 780});  // on the sprite past the mask, then inside it
    StepFrames(5);
    EXPECT_EQ(clicks, 1);
    mask->SetEnabled(false);
    EXPECT_FALSE(Collect()[1].clipped());
}

}  // namespace
