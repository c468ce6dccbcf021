/*
 * Checks the four built-in sprites by reading texels of their images: that they can be found by
 * name, have the right outline and carry the right shading. Sprites are looked up through static
 * calls on the library, so no scene or setup is needed. Row 0 is the top of an image.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/SpriteLibrary.h"
#include "tests/engine/ui/UITestScene.h"

namespace {

using engine::Image;
using engine::SpriteLibrary;

// Channels are in RGBA order. The brightness helper reads red alone, which is enough for grey or
// white sprites.
int AlphaAt(const Image& image, int x, int y) { return ui_tests::ChannelAt(image, x, y, 3); }
int BrightnessAt(const Image& image, int x, int y) { return ui_tests::ChannelAt(image, x, y, 0); }

TEST(SpriteLibraryTest, EveryNamedSpriteIsDrawnAtLoad) {
    for (const char* name : {"white", "rounded", "circle", "bar"}) {
        SCOPED_TRACE(name);
        const engine::SpriteTexture* sprite = SpriteLibrary::Find(name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->name(), name);
        const Image& image = sprite->image();
        ASSERT_FALSE(image.empty());
        EXPECT_EQ(image.rgba.size(), static_cast<std::size_t>(image.width * image.height * 4));
        EXPECT_EQ(AlphaAt(image, image.width / 2, image.height / 2), 255);  // the middle is solid
        // The borders on two opposite sides must fit into the shorter side without overlapping.
        EXPECT_LE(2 * sprite->border(), std::min(image.width, image.height));
    }
    EXPECT_EQ(SpriteLibrary::Find("nope"), nullptr);
    const std::vector<std::string>& names = SpriteLibrary::names();
    ASSERT_GE(names.size(), 4u);
    // Only the first four names are compared, so further sprites may follow the built-in ones.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
              (std::vector<std::string>{"white", "rounded", "circle", "bar"}));
}

TEST(SpriteLibraryTest, ShapesAreCutOutOfTheirSquares) {
    struct Case {
        const char* name;
        int cornerAlpha;  // at texel (0, 0)
    };
    const Case cases[] = {{"white", 255}, {"rounded", 0}, {"circle", 0}, {"bar", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Image& image = SpriteLibrary::Find(c.name)->image();
        EXPECT_EQ(AlphaAt(image, 0, 0), c.cornerAlpha);
        EXPECT_GE(AlphaAt(image, image.width / 2, 0), 250);  // the middle of an edge is (all but) solid
    }
    // Round, not a rounded square: three quarters of the way to a corner is already outside.
    const Image& circle = SpriteLibrary::Find("circle")->image();
    // An eighth in on both axes is 0.375 * 1.41 = 0.53 widths from the centre, just beyond the
    // radius of 0.5.
    EXPECT_EQ(AlphaAt(circle, circle.width / 8, circle.height / 8), 0);
}

TEST(SpriteLibraryTest, TheBarIsLitFromAbove) {
    const Image& bar = SpriteLibrary::Find("bar")->image();
    // One row in from the top and from the bottom, which keeps clear of the outermost rows.
    EXPECT_GT(BrightnessAt(bar, bar.width / 2, 1), BrightnessAt(bar, bar.width / 2, bar.height - 2));
    EXPECT_EQ(BrightnessAt(SpriteLibrary::Find("rounded")->image(), 32, 60), 255);  // the others are plain white
}

}  // namespace
