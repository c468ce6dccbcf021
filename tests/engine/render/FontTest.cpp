/*
 * Checks where the font file is looked for, how text is measured and rasterized with it, and what
 * happens when the file is absent or unreadable. The search tests set up directory trees in a
 * temporary folder and point the search at them. The measuring and drawing tests need DejaVu Sans
 * installed and fail with an install hint otherwise. The last two cover the fallback: measuring
 * still works without a usable font, while rasterizing throws.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/render/Font.h"
#include "tests/engine/ui/UITestScene.h"
#include "tests/support/TempDir.h"
#include "tests/support/LogCapture.h"

namespace fs = std::filesystem;

namespace {

using engine::Image;
using engine::TextAlignment;
using engine::Font;

// The ink of a column range of an image's rows [top, bottom).
int Ink(const Image& image, int left, int right, int top, int bottom) {
    // Channel 3 is alpha. The colour bytes are white even where nothing is drawn, so alpha alone
    // tells ink from background, and a sum of 0 means an empty area.
    int sum = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            sum += ui_tests::ChannelAt(image, x, y, 3);
    return sum;
}

class FontTest : public ::testing::Test {
protected:
    std::string Touch(const std::string& relative, const std::string& content = "") {
        const fs::path path = dir_ / relative;
        // An output stream does not create directories, so the parents come first. The unnamed
        // stream on the next line closes at the end of its statement, which puts the content on
        // disk before the path is returned.
        fs::create_directories(path.parent_path());
        std::ofstream(path) << content;
        return path.string();
    }

    testing_support::TempDir temp_;
    // Initialised from temp_, so it must stay declared after it.
    const fs::path dir_ = temp_.path();
};

TEST_F(FontTest, TheFontIsLookedForUnderEachDataDirectoryInTurn) {
    const std::string first = (dir_ / "first").string();
    const std::string second = (dir_ / "second").string();
    // The double colon leaves an empty entry in the middle. Two real directories with three
    // candidate places each make the six paths; counting the empty entry would make nine.
    ui_tests::FontSearchDirs dirs(first + "::" + second);
    EXPECT_EQ(Font::Locate(), "");
    const std::vector<std::string> paths = Font::SearchPaths();
    ASSERT_EQ(paths.size(), 6u);  // empty entries are skipped
    EXPECT_EQ(paths.front(), first + "/fonts/truetype/dejavu/DejaVuSans.ttf");
    EXPECT_EQ(paths.back(), second + "/fonts/dejavu/DejaVuSans.ttf");
    const std::string inSecond = Touch("second/fonts/TTF/DejaVuSans.ttf");
    EXPECT_EQ(Font::Locate(), inSecond);
    // The file in the second directory was already found, yet this one now wins: Locate searches
    // again on each call, and the order of directories decides.
    const std::string inFirst = Touch("first/fonts/dejavu/DejaVuSans.ttf");
    EXPECT_EQ(Font::Locate(), inFirst);
}

TEST_F(FontTest, TheSystemFontMeasuresProportionally) {
    Font& font = Font::Default();
    ASSERT_TRUE(font.available()) << "install fonts-dejavu-core";
    const glm::ivec2 wide = font.Measure("WWWW", 20);
    const glm::ivec2 narrow = font.Measure("iiii", 20);
    EXPECT_GT(wide.x, 2 * narrow.x);
    EXPECT_EQ(wide.y, narrow.y);
    const glm::ivec2 twice = font.Measure("WWWW", 40);
    // Sizes come back in whole pixels, so doubling the point size is checked as a ratio with some
    // slack and not as an exact double.
    EXPECT_NEAR(static_cast<float>(twice.x) / static_cast<float>(wide.x), 2.0f, 0.15f);
    const glm::ivec2 lines = font.Measure("WWWW\nii", 20);
    EXPECT_EQ(lines.x, wide.x);  // the widest line
    EXPECT_GT(lines.y, wide.y + wide.y / 2);
}

TEST_F(FontTest, RasterizedTextIsWhiteInkOfTheMeasuredSizePlacedPerLine) {
    Font& font = Font::Default();
    ASSERT_TRUE(font.available()) << "install fonts-dejavu-core";
    // The second line is one W against eight, about an eighth of the width. Left puts it inside
    // the left quarter, Right inside the right quarter, and Center around the middle, in neither.
    const std::string text = "WWWWWWWW\nW";
    const glm::ivec2 size = font.Measure(text, 24);
    struct Case {
        TextAlignment alignment;
        bool inkLeft, inkRight;  // on the short second line
    };
    const Case cases[] = {
        {TextAlignment::Left, true, false},
        {TextAlignment::Center, false, false},
        {TextAlignment::Right, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        const Image image = font.Rasterize(text, 24, c.alignment);
        ASSERT_EQ(glm::ivec2(image.width, image.height), size);
        const int quarter = image.width / 4;
        // Starts two rows below the middle so that ink of the first line near the boundary is not
        // taken for the second.
        const int secondLine = image.height / 2 + 2;
        EXPECT_GT(Ink(image, 0, image.width, 0, image.height / 2), 0);
        EXPECT_EQ(Ink(image, 0, quarter, secondLine, image.height) > 0, c.inkLeft);
        EXPECT_EQ(Ink(image, image.width - quarter, image.width, secondLine, image.height) > 0, c.inkRight);
        EXPECT_EQ(image.rgba[0], 255);  // colour comes from the tint
    }
}

TEST_F(FontTest, WithoutTheFontTextIsMeasuredWithAFixedAdvanceAndCannotBeDrawn) {
    ui_tests::FontSearchDirs none("/nonexistent");
    testing_support::LogCapture log;
    Font& font = Font::Default();
    EXPECT_FALSE(font.available());
    EXPECT_EQ(font.Measure("abc", 20), glm::ivec2(36, 24));
    EXPECT_EQ(font.Measure("d\xC3\xA9j\xC3\xA0", 10), glm::ivec2(24, 12));  // characters, not bytes
    EXPECT_EQ(font.Measure("ab\nc", 10), glm::ivec2(12, 24));
    // One message in total, although the font has been asked several times by now.
    EXPECT_EQ(log.Lines().size(), 1u) << log.Text();
    EXPECT_TRUE(log.Contains("fonts-dejavu-core"));
    try {
        font.Rasterize("abc", 20, TextAlignment::Left);
        FAIL() << "drew without a font";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("DejaVuSans.ttf was not found"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("fonts-dejavu-core"), std::string::npos) << e.what();
    }
}

TEST_F(FontTest, AFileThatIsNoFontIsReportedByItsPath) {
    const std::string path = Touch("Broken.ttf", "not a font");
    testing_support::LogCapture log;
    // Building a font from a bad file does not throw; it logs the path and leaves the font
    // unavailable, and the exception comes when something is drawn.
    Font font(path);
    EXPECT_FALSE(font.available());
    EXPECT_TRUE(log.Contains(path)) << log.Text();
    EXPECT_THROW(font.Rasterize("abc", 20, TextAlignment::Left), std::runtime_error);
}

}  // namespace
