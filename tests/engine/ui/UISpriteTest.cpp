/*
 * Checks the quads a sprite produces: plain, with fixed borders, partly filled, flipped, or none
 * when there is no sprite to show. Tests set up a sprite, collect the quads and compare their
 * screen corners, and their texture coordinates relative to the sprite's own region, with values
 * worked out by hand. Where a test loops over cases, it destroys the sprite after each so that the
 * next collection holds only its own quads.
 */
#include <gtest/gtest.h>

#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UISprite.h"
#include "tests/engine/ui/UITestScene.h"
#include "tests/support/LogCapture.h"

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
    // Half the fixture's 960-pixel height as the manual height doubles the density, so a position
    // or size that skipped the scaling would show.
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
    const engine::TextureRegion& white = SpriteLibrary::Find("white")->region();
    ExpectNear(ui_tests::UvIn(white, q.uv[0]), {0, 1});  // the picture's bottom row at the bottom
    ExpectNear(ui_tests::UvIn(white, q.uv[2]), {1, 0});
    EXPECT_EQ(q.color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(q.texture, white.texture);
}

TEST_F(UISpriteTest, BordersKeepTheirSizeWhenStretchedAndShrinkTogetherWhenSmall) {
    struct Case {
        glm::vec2 size;
        std::size_t quads;
        float corner;  // units each corner piece covers
    };
    // The borders are 16 units. At height 32 they use it all up, leaving 3 columns by 2 rows. At
    // 20x10 the height is short, so both directions shrink by 10 / 32 and a corner becomes 16 *
    // 0.3125 = 5, which still leaves a middle column 10 wide.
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
        // The pieces run from the bottom-left corner to the top-right one, so the first and last
        // quads pin down the whole rectangle.
        const ui_tests::ScreenBox corner = BoxOf(quads.front());
        ExpectNear(corner.max - corner.min, glm::vec2(c.corner));
        ExpectNear(corner.min, glm::vec2(270, 480) - c.size * 0.5f);
        const engine::TextureRegion& region = s->sprite()->region();
        ExpectNear(ui_tests::UvIn(region, quads.front().uv[0]), {0, 1});
        // A corner piece shows the same 16 of the picture's 64 pixels however small it is drawn:
        // it is scaled, not cropped.
        ExpectNear(ui_tests::UvIn(region, quads.front().uv[2]), {16.0f / 64.0f, 1.0f - 16.0f / 64.0f});
        ExpectNear(BoxOf(quads.back()).max, glm::vec2(270, 480) + c.size * 0.5f);
        world().DestroyImmediate(s->gameObject());
    }
}

TEST_F(UISpriteTest, WithoutASpriteNothingIsDrawn) {
    Sprite("white", {0, 0}, {10, 10})->SetSprite(nullptr);
    EXPECT_TRUE(Collect().empty());
}

}  // namespace

namespace {

// Screen area a quad covers (its corners in order), and its corners' mean.
float AreaOf(const engine::OverlayQuad& q) {
    // Shoelace formula: each edge adds a cross product and the total is twice the area. With y
    // upwards the sign is positive for corners in counter-clockwise order, and the modulo joins
    // the last corner to the first.
    float twice = 0.0f;
    for (std::size_t i = 0; i < 4; ++i) {
        const glm::vec2 a = q.corners[i], b = q.corners[(i + 1) % 4];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice * 0.5f;
}

class UISpriteFillTest : public ui_tests::UITestScene {
protected:
    // A 200x100 filled sprite at the screen centre (270, 480).
    UISprite* Filled(UISprite::FillDirection direction, float amount, bool invert) {
        auto* s = Add<UISprite>("Fill");
        s->SetWidth(200);
        s->SetHeight(100);
        s->SetType(UISprite::Type::Filled);
        s->SetFillDirection(direction);
        s->SetFillAmount(amount);
        s->SetInvert(invert);
        return s;
    }
};

TEST_F(UISpriteFillTest, ALinearFillCoversItsShareFromTheStartOrInvertedFromTheEnd) {
    struct Case {
        UISprite::FillDirection direction;
        bool invert;
        glm::vec2 min, max;
    };
    using D = UISprite::FillDirection;
    // The full sprite covers x 170..370 and y 430..530, so a quarter is 50 pixels across or 25 up.
    // Inverting keeps the size and moves the part to the far end: 370 - 50 = 320.
    const Case cases[] = {
        {D::Horizontal, false, {170, 430}, {220, 530}},
        {D::Horizontal, true, {320, 430}, {370, 530}},
        {D::Vertical, false, {170, 430}, {370, 455}},
        {D::Vertical, true, {170, 505}, {370, 530}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.direction) << " invert " << c.invert);
        UISprite* s = Filled(c.direction, 0.25f, c.invert);
        const auto quads = Collect();
        ASSERT_EQ(quads.size(), 1u);
        ExpectNear(BoxOf(quads[0]).min, c.min);
        ExpectNear(BoxOf(quads[0]).max, c.max);
        // The picture is cut with the rectangle, not squeezed into it.
        const engine::TextureRegion& region = s->sprite()->region();
        const glm::vec2 span = ui_tests::UvIn(region, quads[0].uv[2]) - ui_tests::UvIn(region, quads[0].uv[0]);
        // Width times height of the texture span is the share of the picture shown; a squeezed
        // picture would give 1.
        EXPECT_NEAR(std::abs(span.x * span.y), 0.25f, 1e-4f);
        world().DestroyImmediate(s->gameObject());
    }
}

TEST_F(UISpriteFillTest, ARadialFillSweepsClockwiseFromTheTopOrBackwardsInverted) {
    struct Case {
        float amount;
        bool invert;
        float centreX;  // which side of the centre the filled part leans to: +1 right, -1 left, 0 even
    };
    // Clockwise from the top fills the right side first, so the filled part leans right until it
    // is complete; inverted it leans left. Full and empty have no side to check.
    const Case cases[] = {{0.125f, false, 1}, {0.25f, false, 1}, {0.25f, true, -1}, {0.5f, false, 1},
                          {0.5f, true, -1},   {0.75f, false, 1}, {0.75f, true, -1}, {1.0f, false, 0}, {0.0f, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << " invert " << c.invert);
        UISprite* s = Filled(UISprite::FillDirection::Radial360, c.amount, c.invert);
        float area = 0.0f;
        glm::vec2 weighted(0.0f);
        for (const engine::OverlayQuad& q : Collect()) {
            EXPECT_GT(AreaOf(q), 0.0f);  // counter-clockwise on screen, like every quad
            area += AreaOf(q);
            // Each piece counts by its area, with the mean of its first three corners as its
            // centre. That is exact for a triangle whose fourth corner repeats another; otherwise
            // it is an approximation, enough to tell the side.
            weighted += AreaOf(q) * (q.corners[0] + q.corners[1] + q.corners[2]) / 3.0f;
        }
        // The whole sprite is 20000 square pixels, so an eighth must come to 2500: gaps or
        // overlaps between the pieces would change the sum.
        EXPECT_NEAR(area, c.amount * 200.0f * 100.0f, 1e-1f);
        // This also keeps the empty fill, whose area is zero, away from the division.
        if (c.centreX != 0) {
            EXPECT_GT(c.centreX * (weighted.x / area - 270.0f), 1.0f);
        }
        // Below a half the sweep stays mostly in the upper part in both directions. At exactly a
        // half it covers one whole side and its centre is level with the sprite's, so larger
        // amounts are left out.
        if (c.amount > 0 && c.amount < 0.5f) {
            EXPECT_GT(weighted.y / area, 480.0f);  // starts at the top
        }
        world().DestroyImmediate(s->gameObject());
    }
}

TEST_F(UISpriteFillTest, AFlippedSpriteMirrorsItsPictureInEveryType) {
    for (const UISprite::Type type : {UISprite::Type::Simple, UISprite::Type::Sliced, UISprite::Type::Filled}) {
        SCOPED_TRACE(static_cast<int>(type));
        auto* s = Add<UISprite>("Arrow");
        s->SetSprite(SpriteLibrary::Find("rounded"));
        s->SetType(type);
        s->SetFlip(UISprite::Flip::Horizontally);
        const auto quads = Collect();
        ASSERT_FALSE(quads.empty());
        // The left-most piece shows the picture's right edge.
        const engine::TextureRegion& region = s->sprite()->region();
        // The first quad is the left-most, so its left edge must start at texture x 1 and run down
        // from there. In the sliced type that quad is only a corner, so the pieces must swap
        // places as well as mirror.
        EXPECT_NEAR(ui_tests::UvIn(region, quads.front().uv[0]).x, 1.0f, 1e-4f);
        EXPECT_LT(ui_tests::UvIn(region, quads.front().uv[1]).x, 1.0f);
        world().DestroyImmediate(s->gameObject());
    }
}

TEST_F(UISpriteFillTest, AnUnknownSpriteNameShowsNothingAndIsLoggedOnce) {
    auto* s = Add<UISprite>("Icon");
    // A known name first shows that the empty name below comes from the failed lookup, not from a
    // name that was never set.
    s->SetSpriteName("circle");
    EXPECT_EQ(s->spriteName(), "circle");
    testing_support::LogCapture log;
    // Asking twice for the same missing name must log one line, so repeated requests do not flood
    // the log.
    s->SetSpriteName("hexagram");
    s->SetSpriteName("hexagram");
    EXPECT_TRUE(Collect().empty());
    EXPECT_EQ(s->spriteName(), "");
    const std::string text = log.Text();
    const auto first = text.find("no sprite is named 'hexagram'");
    EXPECT_NE(first, std::string::npos) << text;
    // Searching on from just past the first message finds a second one if there is any.
    EXPECT_EQ(text.find("no sprite is named", first + 1), std::string::npos) << text;
}

}  // namespace
