/*
 * Checks sprite recipes from JSON text to finished picture, and the errors that bad ones raise.
 * Good recipes are parsed, drawn and probed at single texels or by counting runs of ink. Bad ones
 * must raise a DataError that names the file, object and field, first straight from the parser and
 * then through the data check over a file on disk. The last test loads the shipped recipes and
 * expects them in the same atlas as the built-in sprites.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/data/DataError.h"
#include "engine/data/DataValidator.h"
#include "engine/data/LoadContext.h"
#include "engine/render/Font.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/SpriteRecipe.h"
#include "tests/engine/ui/UITestScene.h"
#include "tests/support/DataRoot.h"

namespace {

using engine::SpriteRecipe;

// Stands in for the loader's position in a data file. The same file and object path must come back
// in every DataError of the bad recipe test.
engine::LoadContext Context() {
    engine::LoadContext ctx;
    ctx.file = "ui/sprites.json";
    ctx.objectPath = "probe";
    return ctx;
}

// Parses and draws in one go. A recipe that does not parse throws out of here, so the callers pass
// valid ones only.
std::unique_ptr<engine::SpriteTexture> DrawFrom(const char* json) {
    engine::LoadContext ctx = Context();
    return SpriteRecipe::Parse(nlohmann::json::parse(json), ctx).Draw("atlas");
}

struct Probe {
    // Must stay below 1, as 1.0 times the width would be one texel past the edge. On the 4 texel
    // wide gradient 0.99 gives 3.96, cut to texel 3, the last one.
    float x, y;  // 0..1 across and down the square
    bool solid;
};

TEST(SpriteRecipeTest, EachShapeCoversWhereItShould) {
    struct Case {
        const char* json;
        std::vector<Probe> probes;
    };
    // Probes sit on both sides of an outline where they can. For the 64 texel ring of thickness 8
    // the band runs from 24 to 32 texels out from the centre: 0.05 down is row 3, about 28 out and
    // solid, while 0.4 down is row 25, about 6 out and in the hole.
    const Case cases[] = {
        {R"({"name": "p", "shape": "RoundedBox", "size": [64, 64], "radius": 16})",
         {{0.5f, 0.5f, true}, {0.01f, 0.01f, false}, {0.01f, 0.5f, true}}},
        {R"({"name": "p", "shape": "Circle", "size": [64, 64]})", {{0.5f, 0.5f, true}, {0.12f, 0.12f, false}}},
        {R"({"name": "p", "shape": "Ring", "size": [64, 64], "thickness": 8})",
         {{0.5f, 0.5f, false}, {0.5f, 0.05f, true}, {0.5f, 0.4f, false}}},
        {R"({"name": "p", "shape": "Capsule", "size": [96, 32]})",
         {{0.5f, 0.02f, true}, {0.01f, 0.05f, false}, {0.02f, 0.5f, true}}},
        {R"({"name": "p", "shape": "Arrow", "size": [64, 64]})",
         {{0.97f, 0.5f, true}, {0.1f, 0.5f, true}, {0.1f, 0.1f, false}, {0.6f, 0.15f, true}, {0.1f, 0.9f, false}}},
        {R"({"name": "p", "shape": "Star", "size": [64, 64], "points": 5, "innerRadius": 0.4})",
         {{0.5f, 0.5f, true}, {0.5f, 0.12f, true}, {0.2f, 0.2f, false}, {0.5f, 0.97f, false}}},
        {R"({"name": "p", "shape": "Polygon", "size": [64, 64], "points": 4})",
         {{0.5f, 0.5f, true}, {0.5f, 0.03f, true}, {0.05f, 0.05f, false}}},
        {R"({"name": "p", "shape": "Gradient", "size": [4, 32]})", {{0.0f, 0.0f, true}, {0.99f, 0.99f, true}}},
        {R"({"name": "p", "shape": "Outline", "size": [64, 64], "radius": 8, "thickness": 4})",
         {{0.5f, 0.5f, false}, {0.5f, 0.02f, true}, {0.02f, 0.5f, true}, {0.5f, 0.2f, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto sprite = DrawFrom(c.json);
        const engine::Image& image = sprite->image();
        for (const Probe& p : c.probes) {
            const int x = static_cast<int>(p.x * static_cast<float>(image.width));
            const int y = static_cast<int>(p.y * static_cast<float>(image.height));
            SCOPED_TRACE(testing::Message() << "texel " << x << ", " << y);
            const int alpha = ui_tests::ChannelAt(image, x, y, 3);
            // A solid texel may fall a little short of 255, but one outside the shape must be
            // fully clear.
            if (p.solid) EXPECT_GE(alpha, 250);
            else EXPECT_EQ(alpha, 0);
        }
    }
}

// Runs of ink along a row of the picture, and the first and last rows holding any.
struct InkLayout {
    int runsAcrossMiddle = 0;
    // Both stay -1 when the picture holds no ink at all.
    int firstRow = -1, lastRow = -1;
};

InkLayout LayoutOf(const engine::Image& image) {
    InkLayout layout;
    bool inRun = false;
    for (int x = 0; x < image.width; ++x) {
        // Faint edge texels count as gaps here, so soft edges do not join two strokes into one
        // run. The row search below takes any ink above 0, because there the faintest edge still
        // belongs to the glyph.
        const bool ink = ui_tests::ChannelAt(image, x, image.height / 2, 3) > 128;
        // A run is counted at its first ink texel only: ink, ink, gap, ink makes 2.
        if (ink && !inRun) ++layout.runsAcrossMiddle;
        inRun = ink;
    }
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (ui_tests::ChannelAt(image, x, y, 3) > 0) {
                // Rows are visited from the top, so the first hit fixes firstRow while lastRow
                // keeps moving down.
                if (layout.firstRow < 0) layout.firstRow = y;
                layout.lastRow = y;
            }
    return layout;
}

TEST(SpriteRecipeTest, AGlyphIsDrawnFromTheFontFittedToTheSquareAndAMissingOneIsAnError) {
    // The glyph shapes come from a font, so without one there is nothing to compare.
    if (!engine::Font::Default().available()) GTEST_SKIP() << "no font file on this machine";
    struct Case {
        const char* json;
        int runs;
    };
    const Case cases[] = {
        {R"({"name": "i", "shape": "Glyph", "size": [64, 64], "glyph": "I"})", 1},
        {R"({"name": "o", "shape": "Glyph", "size": [64, 64], "glyph": "O"})", 2},
        {R"({"name": "n", "shape": "Glyph", "size": [48, 48], "glyph": "\u00d1"})", 3},  // a Spanish capital: its stems and diagonal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const auto sprite = DrawFrom(c.json);
        const InkLayout layout = LayoutOf(sprite->image());
        EXPECT_EQ(layout.runsAcrossMiddle, c.runs);
        // Taller than wide: the ink spans the square's height, one texel of margin each way.
        EXPECT_LE(layout.firstRow, 1);
        // For a 64 texel square the lowest ink must be in row 62 or 63.
        EXPECT_GE(layout.lastRow, sprite->image().height - 2);
    }
    engine::LoadContext ctx = Context();
    try {
        // The two escapes are a surrogate pair: 0x10000 + 0x3FF * 0x400 + 0x3FD = 0x10FFFD, the
        // code point named in the message. Only Parse is called, so the missing glyph has to be
        // found before anything is drawn.
        SpriteRecipe::Parse(nlohmann::json::parse(R"({"name": "p", "shape": "Glyph", "glyph": "\udbff\udffd"})"), ctx);
        ADD_FAILURE() << "a character the font lacks was accepted";
    } catch (const engine::DataError& e) {
        EXPECT_EQ(e.field, "glyph");
        EXPECT_NE(e.reason.find("no glyph for U+10FFFD"), std::string::npos) << e.reason;
    }
}

TEST(SpriteRecipeTest, ShadeRunsFromTopToBottomAndBorderAndAtlasAreKept) {
    const auto sprite = DrawFrom(R"({"name": "g", "shape": "Gradient", "size": [4, 64], "shade": [1, 0.2], "border": 2})");
    const engine::Image& image = sprite->image();
    EXPECT_GE(ui_tests::ChannelAt(image, 1, 0, 0), 250);
    // A shade of 0.2 is 51 out of 255 at the bottom; the limit of 60 leaves room for a last row
    // that has not quite reached it.
    EXPECT_LE(ui_tests::ChannelAt(image, 1, 63, 0), 60);
    EXPECT_EQ(sprite->name(), "g");
    EXPECT_EQ(sprite->border(), 2);
    EXPECT_EQ(sprite->atlas(), "atlas");
}

TEST(SpriteRecipeTest, BadRecipesNameTheirField) {
    struct Case {
        const char* json;
        const char* field;
        const char* reason;  // a part of it
    };
    // Limits are tried just outside the allowed range: with a side of 32 the half is 16, so 17
    // fails, and points fail at 2 and at 65. A bad element of a list is named with its index, as
    // in size[1], while a list of the wrong length is reported on the field as a whole.
    const Case cases[] = {
        {R"({"shape": "Circle"})", "name", "needs a name"},
        {R"({"name": "p"})", "shape", "needs a shape"},
        {R"({"name": "p", "shape": "Blob"})", "shape", "known: RoundedBox"},
        {R"({"name": "p", "shape": "Circle", "size": [0, 8]})", "size", "1 to 1024"},
        {R"({"name": "p", "shape": "Circle", "size": [8, 4096]})", "size", "1 to 1024"},
        {R"({"name": "p", "shape": "Circle", "size": [8]})", "size", "two numbers"},
        {R"({"name": "p", "shape": "Circle", "size": [8, 1.5]})", "size[1]", "whole number"},
        {R"({"name": "p", "shape": "RoundedBox", "size": [32, 32], "border": 17})", "border", "half"},
        {R"({"name": "p", "shape": "RoundedBox", "size": [32, 32], "border": -1})", "border", "half"},
        {R"({"name": "p", "shape": "RoundedBox", "size": [32, 32], "radius": 17})", "radius", "half"},
        {R"({"name": "p", "shape": "Ring", "size": [32, 32], "thickness": 0})", "thickness", "above 0"},
        {R"({"name": "p", "shape": "Outline", "size": [32, 32], "thickness": 17})", "thickness", "half"},
        {R"({"name": "p", "shape": "Star", "points": 2})", "points", "3 to 64"},
        {R"({"name": "p", "shape": "Polygon", "points": 65})", "points", "3 to 64"},
        {R"({"name": "p", "shape": "Star", "innerRadius": 1})", "innerRadius", "between 0 and 1"},
        {R"({"name": "p", "shape": "Gradient", "shade": [1, 1.5]})", "shade", "0..1"},
        {R"({"name": "p", "shape": "Circle", "colour": 1})", "colour", "unknown recipe field"},
        {R"({"name": "p", "shape": "Circle", "radius": "big"})", "radius", "expected a number"},
        {R"({"name": "p", "shape": "Glyph"})", "glyph", "needs the character"},
        {R"({"name": "p", "shape": "Glyph", "glyph": "ab"})", "glyph", "exactly one character"},
        {R"({"name": "p", "shape": "Glyph", "glyph": ""})", "glyph", "exactly one character"},
        {R"({"name": "p", "shape": "Glyph", "glyph": 5})", "glyph", "one character as text"},
        {R"({"name": "p", "shape": "Glyph", "size": [64, 2], "glyph": "I"})", "size", "at least 8 texels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        engine::LoadContext ctx = Context();
        try {
            SpriteRecipe::Parse(nlohmann::json::parse(c.json), ctx);
            // Reached only when Parse did not throw. The failure is not fatal, so the remaining
            // rows still run.
            ADD_FAILURE() << "accepted";
        } catch (const engine::DataError& e) {
            EXPECT_EQ(e.file, "ui/sprites.json");
            EXPECT_EQ(e.objectPath, "probe");
            EXPECT_EQ(e.field, c.field);
            EXPECT_NE(e.reason.find(c.reason), std::string::npos) << e.reason;
        }
    }
}

// Replaces the recipe file, runs the whole data check and returns the lines that mention this
// file. Other findings are dropped, so the counts below depend on the recipes alone. The check
// reads from the Resources root, which therefore has to be the folder that root writes to.
std::vector<std::string> RecipeErrors(const testing_support::DataRoot& root, const std::string& text) {
    root.Write("ui/sprites.json", text);
    std::vector<std::string> lines;
    for (std::string& line : engine::DataValidator::ValidateAll(engine::Resources::root()))
        if (line.find("ui/sprites.json") != std::string::npos) lines.push_back(std::move(line));
    return lines;
}

TEST(SpriteRecipeTest, TheDataCheckNamesFileObjectAndField) {
    // Lives for the whole test, and each row overwrites the same file in it.
    const testing_support::DataRoot root;
    struct Case {
        const char* text;
        const char* expected;  // empty: no error
    };
    // A name must be unique both within the file and against the built-in sprites, which is why
    // "circle" is refused. An entry that is no object has no name to report, so its index [0]
    // takes that place.
    const Case cases[] = {
        {R"([{"name": "hint", "shape": "Arrow", "size": [32, 32]}])", ""},
        {R"([{"name": "hint", "shape": "Star", "points": 1}])", "ui/sprites.json: hint: field 'points'"},
        {R"([{"name": "circle", "shape": "Circle"}])", "ui/sprites.json: circle: field 'name'"},
        {R"([{"name": "a", "shape": "Circle"}, {"name": "a", "shape": "Ring"}])", "a: field 'name'"},
        {R"([7])", "ui/sprites.json: [0]"},
        {R"({"name": "a"})", "list of sprite recipes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<std::string> errors = RecipeErrors(root, c.text);
        if (std::string(c.expected).empty()) {
            // The message is evaluated only when the expectation fails, and then errors holds at
            // least one line for front() to return.
            EXPECT_TRUE(errors.empty()) << errors.front();
            continue;
        }
        // Has to be an ASSERT, since errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << errors[0];
    }
}

TEST(SpriteRecipeTest, ShippedRecipesArePackedWithTheBuiltInsInOneAtlas) {
    // Looked up before the root changes, so the comparison below can tell whether the sprite kept
    // its address; a new object would leave older pointers dangling.
    const engine::SpriteTexture* builtIn = engine::SpriteLibrary::Find("white");
    engine::Resources::SetRoot(BRACKENVOLT_DATA_DIR);
    EXPECT_EQ(engine::SpriteLibrary::Find("white"), builtIn);  // kept by widgets made before the root was set
    for (const char* name : {"white", "bar", "arrow", "ring", "star", "gradient", "outline", "iconMail", "iconGear"}) {
        SCOPED_TRACE(name);
        const engine::SpriteTexture* sprite = engine::SpriteLibrary::Find(name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->atlas(), engine::SpriteLibrary::kAtlas);
    }
    // The root is set through a static call and would otherwise stay in force for tests that run
    // later in this process.
    engine::Resources::SetRoot({});
}

}  // namespace
