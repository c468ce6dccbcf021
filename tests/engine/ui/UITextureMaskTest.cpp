/*
 * Checks how a texture mask affects drawing and hit testing below it, and how an image widget
 * draws a whole texture. Widgets are placed in UI units around the origin, while quads and
 * raycasts are in screen pixels, so expected values are the placement shifted by (270, 480). The
 * tests compare quads gathered by Collect or the widget returned by the root's Raycast, and then
 * change the mask's or the image's texture to see the result follow.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UISpriteMask.h"
#include "engine/ui/UITexture.h"
#include "tests/engine/ui/UITestScene.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::UISprite;
using engine::UISpriteMask;

// A soft disc: opaque in the middle, clear in the corners.
std::shared_ptr<engine::Texture> Disc() {
    engine::TextureRecipe r;
    r.kind = engine::TextureRecipe::Kind::SoftDisc;
    r.width = r.height = 32;
    r.colors = {glm::vec4(1.0f)};
    return std::make_shared<engine::Texture>("disc", r);
}

class UITextureMaskTest : public ui_tests::UITestScene {
protected:
    // The sprite is 100 units square and hangs under the UI root unless a mask's transform is
    // passed as its parent; that parentage is what puts it below the mask.
    UISprite* Sprite(const char* name, glm::vec2 at, engine::Transform* parent = nullptr) {
        auto* s = Add<UISprite>(name, at, parent);
        s->SetSprite(engine::SpriteLibrary::Find("white"));
        s->SetWidth(100);
        s->SetHeight(100);
        return s;
    }
    // A 200-unit texture mask centred at `at` (the screen's centre is 270, 480).
    UISpriteMask* Mask(glm::vec2 at, std::shared_ptr<engine::Texture> texture) {
        // The texture may be null, which leaves a mask that works by its rectangle alone.
        auto* mask = Make("Mask", root->transform())->AddComponent<UISpriteMask>();
        mask->transform()->SetLocalPosition(glm::vec3(at, 0.0f));
        mask->SetSize({200, 200});
        mask->SetTexture(std::move(texture));
        return mask;
    }
};

TEST_F(UITextureMaskTest, QuadsBelowATextureMaskCarryItAndBatchOnlyWithTheSameMask) {
    const auto disc = Disc();
    Sprite("Before", {-200, 0});
    UISpriteMask* mask = Mask({0, 0}, disc);
    Sprite("MaskedA", {0, 0}, mask->transform());
    Sprite("MaskedB", {20, 0}, mask->transform());
    Sprite("After", {200, 0});
    const auto quads = Collect();
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[0].mask, nullptr);
    EXPECT_EQ(quads[1].mask, disc.get());
    // A 200-unit square centred on pixel (270, 480) reaches 100 to each side: 170 to 370 across
    // and 380 to 580 down.
    EXPECT_EQ(quads[1].maskRect, glm::vec4(170, 380, 370, 580));
    EXPECT_EQ(quads[1].clip, glm::vec4(170, 380, 370, 580));  // the mask's rectangle clips as well
    // The three runs are Before, the two masked sprites together, and After.
    EXPECT_EQ(engine::CountOverlayRuns(quads), 3);
    mask->SetTexture(nullptr);  // a rectangle mask: nothing to sample, but still a clip
    const auto unmasked = Collect();
    EXPECT_EQ(unmasked[1].mask, nullptr);
    // Still three runs: with no mask texture, the clip rectangle alone keeps the masked pair apart
    // from its neighbours.
    EXPECT_EQ(engine::CountOverlayRuns(unmasked), 3);
}

TEST_F(UITextureMaskTest, HitsNeedTheMaskToBeOpaqueWhereTheyLand) {
    UISpriteMask* mask = Mask({0, 0}, Disc());
    UISprite* below = Sprite("Below", {0, 0}, mask->transform());
    below->SetWidth(200);
    below->SetHeight(200);
    struct Case {
        glm::vec2 at;
        bool hit;
    };
    // The mask covers pixels (170, 380) to (370, 580) and the sprite below fills it exactly, so
    // inside that area only the disc's opacity decides. Pixel (365, 480) is 95 units from the
    // centre, close to the edge at 100, while (180, 390) is 90 off on both axes and so lies beyond
    // the disc.
    const Case cases[] = {
        {{270, 480}, true},   // the disc's middle
        {{180, 390}, false},  // a corner of the rectangle, where the disc is clear
        {{365, 480}, false},  // the rim, faded below a half
        {{400, 480}, false},  // outside the rectangle
    };
    for (const Case& c : cases) EXPECT_EQ(root->Raycast(c.at) == below, c.hit) << c.at.x << "," << c.at.y;
    mask->SetTexture(nullptr);
    // The same corner that missed under the disc now hits, since the rectangle is all that is left
    // to pass.
    EXPECT_EQ(root->Raycast({180, 390}), below);
}

TEST_F(UITextureMaskTest, AnImageWidgetStretchesItsWholeTextureTintedByItsColour) {
    auto* image = Add<engine::UITexture>("Box", {10, 0});
    image->SetWidth(60);
    image->SetHeight(40);
    image->SetColor({1, 0, 0, 0.5f});
    EXPECT_TRUE(Collect().empty());  // no texture yet
    const auto disc = Disc();
    image->SetMainTexture(disc);
    const auto quads = Collect();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].texture, disc.get());
    EXPECT_EQ(quads[0].color, glm::vec4(1, 0, 0, 0.5f));
    // The centre is at pixel 280, 480, so a 60 by 40 box starts at 280 - 30 = 250 and 480 - 20 =
    // 460. The size set before the texture stays and is not replaced by the texture's own 32 by
    // 32.
    ui_tests::ExpectNear(ui_tests::BoxOf(quads[0]).min, {250, 460});
    // Corners 0 and 2 are opposite each other, so these two uvs show that the whole texture is
    // spanned.
    ui_tests::ExpectNear(quads[0].uv[0], {0, 1});
    ui_tests::ExpectNear(quads[0].uv[2], {1, 0});
    testing_support::LogCapture log(spdlog::level::warn);
    image->SetTextureName("NoSuchTexture");
    image->SetTextureName("NoSuchTexture");
    // An unknown name also drops the texture set before it, so nothing is drawn, and asking for
    // the same name again adds no second warning.
    EXPECT_TRUE(Collect().empty());
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
