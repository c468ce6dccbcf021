#include "engine/ui/UIImmediate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GUIHook.h"
#include "engine/core/World.h"
#include "engine/render/OverlaySource.h"
#include "engine/render/TextureAtlas.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UISprite.h"
#include "tests/engine/ui/UITestScene.h"

namespace {

// Draws a frame-rate style label from its immediate-GUI hook and notes the stages it saw.
class FrameLabel final : public engine::Behaviour, public engine::GUIHook {
public:
    std::string text = "60 FPS";
    glm::vec4 rect{10, 20, 200, 50};
    std::vector<std::string> stages;

    void LateUpdate() override { stages.push_back("LateUpdate"); }
    void OnGUI() override {
        stages.push_back(std::string(engine::World::Current()->stage()));
        engine::UIImmediate::Label(rect, text, 24, {1, 1, 0, 1});
    }
};

class UIImmediateTest : public ui_tests::UITestScene {
protected:
    void TearDown() override {
        // A frame without labels: the immediate source leaves the list it joined.
        for (engine::Component* label : labels) label->SetEnabled(false);
        StepFrames(1);
        UITestScene::TearDown();
    }
    FrameLabel* Label() { return labels.emplace_back(Make("FPS")->AddComponent<FrameLabel>()); }
    std::vector<FrameLabel*> labels;

    // What the last source, the immediate one once a label was asked for, gives for the last frame.
    static std::vector<engine::OverlayQuad> DrawnLast() {
        std::vector<engine::OverlayQuad> quads;
        engine::OverlaySource::all().back()->CollectOverlay(quads);
        return quads;
    }
};

TEST_F(UIImmediateTest, ALabelAskedForInOnGUIIsDrawnThatFrameOverTheUIAndThenForgotten) {
    auto* backdrop = Add<engine::UISprite>("Backdrop");
    backdrop->SetSprite(engine::SpriteLibrary::Find("white"));
    backdrop->SetWidth(540);
    backdrop->SetHeight(960);
    auto* label = Label();
    StepFrames(1);
    EXPECT_EQ(label->stages, (std::vector<std::string>{"LateUpdate", "OnGUI"}));
    // The backdrop, then the label's five glyphs (the space draws nothing).
    ASSERT_EQ(render->overlayQuads(), 1 + 5);
    EXPECT_EQ(DrawnLast().size(), 5u);
    label->SetEnabled(false);
    StepFrames(1);
    EXPECT_EQ(render->overlayQuads(), 1);
    EXPECT_EQ(label->stages.size(), 2u);
    EXPECT_EQ(engine::OverlaySource::all().size(), 1u);  // the root alone: the idle immediate source left
}

TEST_F(UIImmediateTest, TheRectangleIsInPixelsFromTheTopLeftAndCutsTheText) {
    auto* label = Label();
    label->text = "A long line that the rectangle cuts";
    label->rect = {10, 20, 120, 50};
    StepFrames(1);
    const auto quads = DrawnLast();
    ASSERT_FALSE(quads.empty());
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const auto& q : quads) {
        lo = glm::min(lo, ui_tests::BoxOf(q).min);
        hi = glm::max(hi, ui_tests::BoxOf(q).max);
    }
    EXPECT_NEAR(lo.x, 10.0f, 1.0f);
    EXPECT_NEAR(hi.x, 130.0f, 1e-3f);  // cut at the right edge
    EXPECT_NEAR(hi.y, 960.0f - 20.0f, 1e-3f);  // the first line starts at the top
    EXPECT_NEAR(hi.y - lo.y, engine::TextureAtlas::Shared().LineHeight(24), 1e-3f);
}

}  // namespace
