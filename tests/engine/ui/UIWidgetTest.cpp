/*
 * Checks a widget's rectangle around its pivot and the alpha it ends up drawn with. The final
 * alpha is the widget's own colour alpha times the alphas set on it and on its ancestors, stopping
 * at the UI root. The tests build small hierarchies, compute that product by hand and compare it
 * with the widget or with the quads it draws.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"
#include "tests/engine/ui/UITestScene.h"

namespace {

using engine::UIPanel;
using engine::UISprite;
using ui_tests::ExpectNear;

class UIWidgetTest : public ui_tests::UITestScene {};

TEST_F(UIWidgetTest, ThePivotSitsAtTheObjectsOrigin) {
    struct Case {
        glm::vec2 pivot, min, max;
    };
    // The rectangle starts at minus pivot times size: for pivot (0, 1) and size 100 by 20 that is
    // (0, -20), and it ends one size further on at (100, 0).
    const Case cases[] = {
        {{0.5f, 0.5f}, {-50, -10}, {50, 10}},
        {{0.0f, 0.0f}, {0, 0}, {100, 20}},
        {{1.0f, 0.5f}, {-100, -10}, {0, 10}},
        {{0.0f, 1.0f}, {0, -20}, {100, 0}},
    };
    auto* s = Add<UISprite>("Sprite");
    s->SetWidth(100);
    s->SetHeight(20);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pivot " << c.pivot.x << ", " << c.pivot.y);
        s->SetPivot(c.pivot);
        ExpectNear(s->localRect().min, c.min);
        ExpectNear(s->localRect().max, c.max);
    }
}

TEST_F(UIWidgetTest, AlphaMultipliesDownTheHierarchyUpToTheRoot) {
    engine::GameObject* outside = Make("Outside");
    outside->AddComponent<UIPanel>()->SetAlpha(0.1f);  // above the root: not part of the UI
    root->transform()->SetParent(outside->transform());
    auto* window = Add<UISprite>("Window");
    window->SetAlpha(0.5f);
    window->SetColor({1, 1, 1, 0.8f});  // the window's own colour alpha is its alone
    engine::GameObject* group = Make("Group", window->transform());
    auto* panel = group->AddComponent<UIPanel>();
    panel->SetAlpha(0.5f);
    auto* icon = Add<UISprite>("Icon", {0, 0}, group->transform());
    icon->SetColor({1, 1, 1, 0.5f});
    EXPECT_FLOAT_EQ(window->finalAlpha(), 0.4f);
    // Window 0.5, panel 0.5 and the icon's own colour 0.5 multiply to 0.125; neither the window's
    // colour alpha of 0.8 nor the outer panel's 0.1 takes part.
    EXPECT_FLOAT_EQ(icon->finalAlpha(), 0.125f);
    // A disabled panel drops out of the product, leaving 0.5 * 0.5 = 0.25.
    panel->SetEnabled(false);
    EXPECT_FLOAT_EQ(icon->finalAlpha(), 0.25f);
}

TEST_F(UIWidgetTest, DrawnQuadsCarryTheFinalAlpha) {
    auto* window = Add<UISprite>("Window");
    window->SetAlpha(0.5f);
    auto* icon = Add<UISprite>("Icon", {0, 0}, window->transform());
    icon->SetColor({0.2f, 0.4f, 0.6f, 0.5f});
    const auto quads = Collect();
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_FLOAT_EQ(quads[0].color.a, 0.5f);
    // Only the alpha is multiplied, 0.5 * 0.5; red, green and blue arrive as set. The parent's
    // quad comes before the child's.
    EXPECT_EQ(quads[1].color, glm::vec4(0.2f, 0.4f, 0.6f, 0.25f));
    EXPECT_FLOAT_EQ(quads[1].color.a, icon->finalAlpha());
}

}  // namespace
