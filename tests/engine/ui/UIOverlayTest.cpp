/*
 * Checks that enabled UI roots list themselves as overlay sources and that the render stage draws
 * the quads of those listed. The list keeps the order of enabling, so switching a root off and on
 * moves it to the end, and a disabled, inactive or destroyed root drops out.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/OverlaySource.h"
#include "engine/ui/UISprite.h"
#include "tests/engine/ui/UITestScene.h"

namespace {

using engine::OverlaySource;

class UIOverlayTest : public ui_tests::UITestScene {};

TEST_F(UIOverlayTest, EnabledRootsReachTheRenderStageHeadlessInTheOrderTheyWereEnabled) {
    Add<engine::UISprite>("Sprite");
    Add<engine::UISprite>("Another");
    StepFrames(1);
    EXPECT_EQ(render->overlayQuads(), 2);

    engine::GameObject* hud = Make("Hud");
    auto* hudRoot = hud->AddComponent<engine::UIRoot>();
    Add<engine::UISprite>("HudSprite", {0, 0}, hud->transform());
    EXPECT_EQ(OverlaySource::all(), (std::vector<OverlaySource*>{root, hudRoot}));
    StepFrames(1);
    EXPECT_EQ(render->overlayQuads(), 3);

    root->SetEnabled(false);
    StepFrames(1);
    // Both plain sprites hang under the disabled root, so only HudSprite is left.
    EXPECT_EQ(render->overlayQuads(), 1);
    root->SetEnabled(true);  // enabled again: now after the HUD
    EXPECT_EQ(OverlaySource::all(), (std::vector<OverlaySource*>{hudRoot, root}));
    hud->SetActive(false);
    StepFrames(1);
    EXPECT_EQ(render->overlayQuads(), 2);
    world().DestroyImmediate(root->gameObject());
    EXPECT_EQ(OverlaySource::all(), std::vector<OverlaySource*>{});
}

}  // namespace
