/*
 * Checks where a text mesh puts its glyph quads, and that its text is drawn in one call. The
 * layout tests set text, anchor or alignment and read size() and glyphs() straight afterwards,
 * with no frame stepped, so both must reflect the latest fields at the moment they are asked. In
 * these units y grows upwards: the first line is the highest and later ones have lower y.
 */
#include "engine/render/TextMesh.h"

#include <gtest/gtest.h>

#include "engine/render/TextureAtlas.h"
#include "tests/engine/render/RenderTestScene.h"

namespace {

using engine::TextAnchor;

class TextMeshTest : public render_tests::RenderTestScene {
protected:
    engine::TextMesh* MakeText(const std::string& text) {
        auto* t = Make("Label")->AddComponent<engine::TextMesh>();
        t->text = text;
        t->fontSize = 20;  // lines 2 units tall
        return t;
    }

    // The glyphs' box in the object's units.
    static std::pair<glm::vec2, glm::vec2> Extent(const engine::TextMesh& t) {
        // The box starts inside out, so the first glyph sets both corners. A text without glyphs
        // would give back the inverted box, so callers need at least one visible character.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const auto& g : t.glyphs()) {
            lo = glm::min(lo, g.min);
            hi = glm::max(hi, g.max);
        }
        return {lo, hi};
    }
};

TEST_F(TextMeshTest, TheAnchorPutsThatPointOfTheBlockAtTheOrigin) {
    engine::TextMesh* t = MakeText("HI");
    // The width depends on the font, so the expected corners are written in terms of it rather
    // than as numbers.
    const float w = t->size().x;
    ASSERT_GT(w, 0.0f);
    EXPECT_FLOAT_EQ(t->size().y, 2.0f);
    struct Case {
        TextAnchor anchor;
        glm::vec2 lo;
    };
    // Each lo is the block's lower left corner. UpperLeft hangs the 2 unit line below the origin,
    // so y starts at -2; MiddleCenter moves it back by half of each side.
    const Case cases[] = {
        {TextAnchor::UpperLeft, {0.0f, -2.0f}},     {TextAnchor::MiddleCenter, {-w / 2, -1.0f}},
        {TextAnchor::LowerRight, {-w, 0.0f}},       {TextAnchor::MiddleLeft, {0.0f, -1.0f}},
        {TextAnchor::UpperCenter, {-w / 2, -2.0f}}, {TextAnchor::LowerLeft, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        t->anchor = c.anchor;
        const auto [lo, hi] = Extent(*t);
        EXPECT_NEAR(lo.x, c.lo.x, 1e-4f);
        EXPECT_NEAR(lo.y, c.lo.y, 1e-4f);
        EXPECT_NEAR(hi.x - lo.x, w, 1e-4f);
    }
}

TEST_F(TextMeshTest, LinesStackDownwardsAndAlignWithinTheWidestLine) {
    engine::TextMesh* t = MakeText("WWWW\nI");
    t->anchor = TextAnchor::UpperLeft;
    const float wide = t->size().x;
    EXPECT_FLOAT_EQ(t->size().y, 4.0f);
    // Fetches the glyphs anew on each call, because the alignment changes between the checks.
    auto lastGlyph = [&] { return t->glyphs().back(); };  // the 'I' of the second line
    EXPECT_FLOAT_EQ(lastGlyph().max.y, -2.0f);
    t->alignment = engine::TextAlignment::Left;
    EXPECT_NEAR(lastGlyph().min.x, 0.0f, 1e-4f);
    t->alignment = engine::TextAlignment::Right;
    EXPECT_NEAR(lastGlyph().max.x, wide, 1e-4f);
}

TEST_F(TextMeshTest, SpacesTakeRoomButNoQuadAndAccentedLettersHaveGlyphsOfTheirOwn) {
    engine::TextMesh* t = MakeText("A B");
    EXPECT_EQ(t->glyphs().size(), 2u);
    // A glyph's uvMin tells which atlas cell it uses. EXPECT does not stop the test, so an empty
    // list yields -1 instead of being indexed.
    const auto uvOfOnly = [&](const char* text) {
        t->text = text;
        EXPECT_EQ(t->glyphs().size(), 1u);
        return t->glyphs().empty() ? glm::vec2(-1.0f) : t->glyphs()[0].uvMin;
    };
    const glm::vec2 accented = uvOfOnly("\xC3\xA9");  // one two-byte character
    EXPECT_NE(accented, uvOfOnly("e"));
    EXPECT_NE(accented, uvOfOnly("?"));
    EXPECT_EQ(uvOfOnly("\xC3\xA9"), accented);
}

TEST_F(TextMeshTest, VisibleTextIsOneDrawWhateverItsLength) {
    MakeCamera({0.0f, 0.0f, -10.0f});
    MakeText("12345");
    MakeText("crash!");
    StepFrames(1);
    EXPECT_EQ(render->drawCalls(), 1);
}

}  // namespace
