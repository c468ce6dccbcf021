#include <gtest/gtest.h>

#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UISprite.h"
#include "tests/engine/ui/UITestScene.h"

namespace {

using engine::SpriteLibrary;
using engine::UISprite;
using ui_tests::BoxOf;
using ui_tests::ExpectNear;

class UISpriteTest : public ui_tests::UITestScene {
protected:
    UISprite* Sprite(const char* sprite, glm::vec2 position, glm::vec2 size) {
        auto* s = Add<UISprite>(sprite, position);
        s->SetSprite(SpriteLibrary::Find(sprite));
        s->SetWidth(size.x);
        s->SetHeight(size.y);
        return s;
    }
};

TEST_F(UISpriteTest, ASolidSpriteIsOneQuadOverItsRectangleOnScreen) {
    root->SetManualHeight(480.0f);  // two pixels per unit
    UISprite* s = Sprite("white", {10, 20}, {50, 30});
    s->SetColor({1, 0, 0, 1});
    const auto quads = Collect();
    ASSERT_EQ(quads.size(), 1u);
    const engine::OverlayQuad& q = quads[0];
    ExpectNear(q.corners[0], {240, 490});  // bottom-left: (10 - 25) * 2 + 270, (20 - 15) * 2 + 480
    ExpectNear(q.corners[1], {340, 490});
    ExpectNear(q.corners[2], {340, 550});
    ExpectNear(q.corners[3], {240, 550});
    ExpectNear(q.uv[0], {0, 1});  // the picture's bottom row at the bottom
    ExpectNear(q.uv[2], {1, 0});
    EXPECT_EQ(q.color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(q.texture, SpriteLibrary::Find("white"));
}

TEST_F(UISpriteTest, BordersKeepTheirSizeWhenStretchedAndShrinkTogetherWhenSmall) {
    struct Case {
        glm::vec2 size;
        std::size_t quads;
        float corner;  // units each corner piece covers
    };
    const Case cases[] = {
        {{200, 100}, 9u, 16.0f},
        {{200, 32}, 6u, 16.0f},  // no middle row left
        {{20, 10}, 6u, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.x << "x" << c.size.y);
        UISprite* s = Sprite("rounded", {0, 0}, c.size);
        const auto quads = Collect();
        ASSERT_EQ(quads.size(), c.quads);
        const ui_tests::ScreenBox corner = BoxOf(quads.front());
        ExpectNear(corner.max - corner.min, glm::vec2(c.corner));
        ExpectNear(corner.min, glm::vec2(270, 480) - c.size * 0.5f);
        ExpectNear(quads.front().uv[0], {0, 1});
        ExpectNear(quads.front().uv[2], {16.0f / 64.0f, 1.0f - 16.0f / 64.0f});
        ExpectNear(BoxOf(quads.back()).max, glm::vec2(270, 480) + c.size * 0.5f);
        world().DestroyImmediate(s->gameObject());
    }
}

TEST_F(UISpriteTest, WithoutASpriteNothingIsDrawn) {
    Sprite("white", {0, 0}, {10, 10})->SetSprite(nullptr);
    EXPECT_TRUE(Collect().empty());
}

}  // namespace
