/*
 * Exercises the atlas that packs glyphs and sprites into one square picture. FindGlyph and Place
 * reserve room and hand back uv regions, while glyph pixels are drawn later, when image() is
 * called; the counters and the version let the tests tell these two steps apart. Each test has its
 * own atlas but shares the default font, and pixel checks turn uv back into texels. A region with
 * a null texture means that nothing is to be drawn.
 */
#include "engine/render/TextureAtlas.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "engine/render/Font.h"
#include "tests/engine/ui/UITestScene.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::Image;
using engine::TextureAtlas;
using engine::TextureRegion;

class TextureAtlasTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so a missing font gives this one
    // hint instead of a row of confusing failures.
    void SetUp() override { ASSERT_TRUE(engine::Font::Default().available()) << "install fonts-dejavu-core"; }

    // The texel of the atlas's picture at `uv`, moved by `offset` texels.
    static glm::ivec2 TexelAt(glm::vec2 uv, glm::ivec2 offset = glm::ivec2(0)) {
        // uv runs from 0 to 1 over kSize texels, so scaling gives the texel. The offset may be
        // negative, which is how the tests reach into the padding around a region.
        return glm::ivec2(uv * static_cast<float>(TextureAtlas::kSize)) + offset;
    }
    // The alpha the region's cell has at `share` (0..1 across, rows top down).
    int AlphaIn(const TextureRegion& region, glm::vec2 share) {
        // A share of {0.5, 0.5} is the middle of the cell. The call to image() below also draws
        // any glyph still waiting, so callers need not do so first.
        const glm::ivec2 texel = TexelAt(region.uvMin + share * (region.uvMax - region.uvMin));
        return ui_tests::ChannelAt(atlas.image(), texel.x, texel.y, 3);
    }

    TextureAtlas atlas;  // a fresh one, so counts start at zero
};

TEST_F(TextureAtlasTest, SpanishLettersHaveGlyphsOfTheirOwnAndNoMark) {
    testing_support::LogCapture log(spdlog::level::warn);
    std::set<std::pair<float, float>> places;
    for (const char32_t c : {U'e', U'é', U'á', U'í', U'ó', U'ú', U'ü', U'ñ', U'Ñ', U'¿', U'¡', U'?'}) {
        const TextureAtlas::Glyph& g = atlas.FindGlyph(c, 30);
        ASSERT_EQ(g.region.texture, &atlas);
        // insert reports false when the place is already taken, so two characters sharing a cell,
        // as they would if both fell back to the same mark, fail here.
        EXPECT_TRUE(places.insert({g.region.uvMin.x, g.region.uvMin.y}).second) << static_cast<int>(c);
        EXPECT_GT(g.advance, 0.0f);
    }
    EXPECT_EQ(log.Text(), "");
    // Rasterised, each has ink: 'ñ' is not the empty box of a lacking glyph.
    const TextureAtlas::Glyph& enye = atlas.FindGlyph(U'ñ', 30);
    int ink = 0;
    // Sums the alpha over a grid of points inside the cell; a single inked sample is enough.
    for (float y = 0.05f; y < 1.0f; y += 0.05f)
        for (float x = 0.05f; x < 1.0f; x += 0.05f) ink += AlphaIn(enye.region, {x, y});
    EXPECT_GT(ink, 0);
}

TEST_F(TextureAtlasTest, ACharacterTheFontLacksDrawsTheOpenBoxMarkLoggedOnce) {
    testing_support::LogCapture log(spdlog::level::warn);
    const char32_t lacking = U'\U0001F697';  // outside the font's ranges
    ASSERT_FALSE(engine::Font::Default().Glyph(lacking, 40).provided);
    // Kept as a copy, so the checks below do not depend on where the atlas stores its glyphs
    // during the later lookups.
    const TextureAtlas::Glyph mark = atlas.FindGlyph(lacking, 40);
    // Another size and a repeat of the first must add no line to the log: the warning is given per
    // character, not per size or per lookup.
    atlas.FindGlyph(lacking, 20);
    atlas.FindGlyph(lacking, 40);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Text().find("U+1F697"), std::string::npos);
    ASSERT_EQ(mark.region.texture, &atlas);
    EXPECT_GT(mark.advance, 0.0f);
    // Its outline is inked, its middle clear.
    EXPECT_EQ(AlphaIn(mark.region, {0.5f, 0.5f}), 0);
    // An eighth of the width in and halfway down falls on the left stroke of the box, which must
    // be fully opaque.
    const glm::ivec2 left = TexelAt(mark.region.uvMin) + glm::ivec2(static_cast<int>(mark.size.x) / 8, static_cast<int>(mark.size.y) / 2);
    EXPECT_EQ(ui_tests::ChannelAt(atlas.image(), left.x, left.y, 3), 255);
}

TEST_F(TextureAtlasTest, PlacingNeedsNoPixelsAndOnlyNewGlyphsAreRasterised) {
    const auto version = atlas.version();
    // The second '4' at the same size finds the first one's place, so three lookups place two
    // glyphs.
    for (const char32_t c : {U'4', U'2', U'4'}) atlas.FindGlyph(c, 24);
    EXPECT_EQ(atlas.glyphsPlaced(), 2u);
    EXPECT_EQ(atlas.glyphsRasterized(), 0u);
    EXPECT_GT(atlas.version(), version);
    // Asking for the picture is what rasterises the waiting glyphs, taking the count from 0 to 2.
    atlas.image();
    EXPECT_EQ(atlas.glyphsRasterized(), 2u);
    // Read after image(), so that only the calls below could still change it.
    const auto drawn = atlas.version();
    atlas.FindGlyph(U'2', 24);
    atlas.MeasureGlyph(U'7', 24);  // measured, not placed
    atlas.FindGlyph(U' ', 24);     // blank: room taken in the line, none in the picture
    atlas.image();
    EXPECT_EQ(atlas.glyphsPlaced(), 2u);
    EXPECT_EQ(atlas.glyphsRasterized(), 2u);
    EXPECT_EQ(atlas.version(), drawn);
    // Measuring '7' reserved nothing, so this is its first placing, and the next image() draws it
    // as the third glyph.
    atlas.FindGlyph(U'7', 24);
    atlas.image();
    EXPECT_EQ(atlas.glyphsRasterized(), 3u);
}

TEST_F(TextureAtlasTest, ASpriteKeepsItsPixelsAndRepeatsItsEdgesIntoThePadding) {
    Image image;
    image.width = 2;
    image.height = 1;
    image.rgba = {255, 0, 0, 255, 0, 0, 255, 128};  // red, then half see-through blue
    const TextureRegion region = atlas.Place(image);
    ASSERT_EQ(region.texture, &atlas);
    const Image& pixels = atlas.image();
    const glm::ivec2 topLeft = TexelAt(region.uvMin);
    struct Case {
        glm::ivec2 offset;
        int red, blue, alpha;
    };
    // Texels just outside the sprite must repeat the nearest edge pixel, so filtering at the
    // border blends in no foreign colour. Offset {2, 0} lies one past the right edge and so
    // repeats the blue pixel at {1, 0}.
    const Case cases[] = {
        {{0, 0}, 255, 0, 255},   {{1, 0}, 0, 255, 128},  // inside
        {{-1, 0}, 255, 0, 255},  {{2, 0}, 0, 255, 128},  // left and right of it
        {{0, -1}, 255, 0, 255},  {{1, 1}, 0, 255, 128},  // above and below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << "," << c.offset.y);
        const glm::ivec2 at = topLeft + c.offset;
        EXPECT_EQ(ui_tests::ChannelAt(pixels, at.x, at.y, 0), c.red);
        EXPECT_EQ(ui_tests::ChannelAt(pixels, at.x, at.y, 2), c.blue);
        EXPECT_EQ(ui_tests::ChannelAt(pixels, at.x, at.y, 3), c.alpha);
    }
    // The region covers the 2 sprite texels only; the padding is not part of its uv.
    EXPECT_NEAR((region.uvMax.x - region.uvMin.x) * TextureAtlas::kSize, 2.0f, 1e-3f);
}

TEST_F(TextureAtlasTest, WhatDoesNotFitDrawsNothingAndIsLoggedOnce) {
    testing_support::LogCapture log(spdlog::level::warn);
    Image big;
    // With padding on both sides the sprite is exactly kSize wide and high, so the first one fits
    // and leaves no room for anything else.
    big.width = big.height = TextureAtlas::kSize - 2 * TextureAtlas::kPadding;
    big.rgba.assign(static_cast<std::size_t>(big.width) * static_cast<std::size_t>(big.height) * 4, 255);
    ASSERT_EQ(atlas.Place(big).texture, &atlas);
    EXPECT_EQ(atlas.Place(big).texture, nullptr);
    EXPECT_EQ(atlas.FindGlyph(U'A', 30).region.texture, nullptr);
    EXPECT_GT(atlas.FindGlyph(U'A', 30).advance, 0.0f);  // text still lays out
    EXPECT_EQ(log.Lines().size(), 1u);
    // An empty image also gets no region. It comes after the log count, so this test does not
    // settle whether it logs.
    EXPECT_EQ(atlas.Place(Image{}).texture, nullptr);
}

TEST_F(TextureAtlasTest, ShelvesPackGlyphsOfOneSizeSideBySide) {
    const TextureAtlas::Glyph a = atlas.FindGlyph(U'a', 30), b = atlas.FindGlyph(U'b', 30);
    EXPECT_FLOAT_EQ(a.region.uvMin.y, b.region.uvMin.y);
    // Neighbours are at least two paddings apart, one belonging to each glyph; the small allowance
    // is for float rounding.
    EXPECT_GE(b.region.uvMin.x, a.region.uvMax.x + 2.0f * TextureAtlas::kPadding / TextureAtlas::kSize - 1e-6f);
}

}  // namespace
