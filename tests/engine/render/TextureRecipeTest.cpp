/*
 * Covers textures made from recipes, from drawing them to naming them in data. The first tests
 * hand recipes straight to TextureSynth and look at the bytes; the later ones go through
 * TextureLibrary, which turns JSON into named textures, and through the material parser and the
 * field codec that look those names up. Bad data is expected to surface as a DataError that says
 * where it came from. The library is reached through static calls, so tests that load into it
 * directly clear it first.
 */
#include <gtest/gtest.h>

#include "engine/data/DataError.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/RenderFieldCodecs.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureLibrary.h"
#include "engine/render/TextureSynth.h"
#include "tests/engine/render/EffectsTestScene.h"

namespace {

using engine::TextureRecipe;
using Kind = engine::TextureRecipe::Kind;

int AlphaAt(const engine::Image& image, int x, int y) {
    // Rows follow one another from the top, four bytes to a pixel with alpha last. In a 32 wide
    // image, pixel (16, 16) has its alpha at (16 * 32 + 16) * 4 + 3 = 2115.
    return image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4 + 3];
}

// A 32 by 32 recipe going from a dark colour to a light one; the gradient check relies on that
// order.
TextureRecipe Recipe(Kind kind, std::uint32_t seed = 1) {
    TextureRecipe r;
    r.kind = kind;
    r.width = r.height = 32;
    r.seed = seed;
    r.colors = {{0.2f, 0.3f, 0.4f, 1.0f}, {0.9f, 0.8f, 0.7f, 1.0f}};
    return r;
}

TEST(TextureRecipeTest, EveryKindDrawsTheSamePixelsEveryTime) {
    for (Kind kind : {Kind::Gradient, Kind::Noise, Kind::SoftDisc, Kind::Streak, Kind::Flake, Kind::Spark, Kind::Bricks}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // Two separate draws of equal recipes must match byte for byte, so a draw may depend on
        // nothing but its recipe.
        const engine::Image a = engine::TextureSynth::Draw(Recipe(kind));
        const engine::Image b = engine::TextureSynth::Draw(Recipe(kind));
        ASSERT_EQ(a.width, 32);
        ASSERT_EQ(a.rgba.size(), 32u * 32u * 4u);
        EXPECT_EQ(a.rgba, b.rgba);
    }
}

TEST(TextureRecipeTest, TheSeedChangesNoiseAndWhichWindowsAreLit) {
    for (Kind kind : {Kind::Noise, Kind::Bricks}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // Only the seed differs between the two recipes, so any difference in the pixels comes
        // from it.
        EXPECT_NE(engine::TextureSynth::Draw(Recipe(kind, 1)).rgba, engine::TextureSynth::Draw(Recipe(kind, 2)).rgba);
    }
}

TEST(TextureRecipeTest, GlowShapesAreOpaqueInTheMiddleAndClearAtTheCorners) {
    for (Kind kind : {Kind::SoftDisc, Kind::Spark, Kind::Flake}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const engine::Image image = engine::TextureSynth::Draw(Recipe(kind));
        EXPECT_GT(AlphaAt(image, 16, 16), 200);
        EXPECT_EQ(AlphaAt(image, 0, 0), 0);
    }
    const engine::Image gradient = engine::TextureSynth::Draw(Recipe(Kind::Gradient));
    // Index 31 * 32 * 4 is the red byte of the first pixel in the last row, compared with that of
    // the top row: red goes from about 0.2 to 0.9.
    EXPECT_LT(gradient.rgba[0], gradient.rgba[(31u * 32u) * 4u]);  // first colour on top, darker here
}

// Adds nothing to the effects scene but a suite name of its own.
class TextureLibraryTest : public render_tests::EffectsTestScene {};

TEST_F(TextureLibraryTest, FilesUnderTexturesAreFoundByNameAndNamedByMaterials) {
    // Nothing here calls Load: writing the file under textures/ has to be enough for Find to know
    // its names.
    Write("textures/Street.json", R"({"textures": {
        "Bricks": {"kind": "bricks", "size": 64, "columns": 3, "lit": 0.3, "seed": 4, "repeat": true},
        "Glow": {"kind": "softDisc", "width": 16, "height": 8, "colors": [[1, 0.8, 0.4]]}}})");
    const auto bricks = engine::TextureLibrary::Find("Bricks");
    ASSERT_TRUE(bricks);
    EXPECT_TRUE(bricks->repeats());
    EXPECT_EQ(bricks->recipe().columns, 3);
    EXPECT_EQ(engine::TextureLibrary::Find("Glow")->width(), 16);
    EXPECT_EQ(engine::TextureLibrary::Find("Glow")->image().height, 8);
    EXPECT_EQ(engine::TextureLibrary::Find("Nothing"), nullptr);

    engine::LoadContext ctx;
    ctx.file = "inline";
    const auto material = engine::MaterialLibrary::Parse(nlohmann::json::parse(R"({"_MainTex": "Bricks", "_TexTiling": [2, 4, 0]})"), ctx);
    // Compares addresses: the material must refer to the library's own texture, not to a second
    // one drawn from the same recipe.
    EXPECT_EQ(material->GetTexture("_MainTex"), bricks.get());
    EXPECT_TRUE(material->HasProperty("_MainTex"));
    EXPECT_EQ(material->GetTexture("_FrontTex"), nullptr);
}

TEST_F(TextureLibraryTest, BadRecipesNameTheFileTheTextureAndTheField) {
    struct Case {
        const char* recipe;
        const char* field;
        const char* message;
    };
    // The field is the one to be blamed. A recipe without a kind is reported at kind though it is
    // absent, and a bad colour at its place in the list: the 2 in [1, 2, 0] gives colors[0].
    const Case cases[] = {
        {R"({"kind": "plaid"})", "kind", "unknown texture kind"},
        {R"({"size": 8})", "kind", "needs a kind"},
        {R"({"kind": "softDisc", "size": 0})", "size", "1..1024"},
        {R"({"kind": "noise", "text": "HI"})", "text", "unknown field"},
        {R"({"kind": "bricks", "lit": 2})", "lit", "0..1"},
        {R"({"kind": "word", "text": ""})", "text", "short word"},
        {R"({"kind": "gradient", "colors": [[1, 2, 0]]})", "colors[0]", "0..1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipe);
        // Each case begins with an empty library, so its outcome does not depend on the cases
        // before it.
        engine::TextureLibrary::Clear();
        try {
            // The recipe is spliced into a whole file: {"size": 8} becomes {"textures": {"Bad":
            // {"size": 8}}}.
            engine::TextureLibrary::Load(nlohmann::json::parse(std::string(R"({"textures": {"Bad": )") + c.recipe + "}}"),
                                         "textures/Bad.json");
            // Reached only if Load did not throw. ADD_FAILURE lets the remaining cases run, where
            // FAIL would leave the test.
            ADD_FAILURE() << "loaded";
        } catch (const engine::DataError& e) {
            EXPECT_EQ(e.file, "textures/Bad.json");
            EXPECT_EQ(e.objectPath, "texture 'Bad'");
            // The error writes the field with a leading dot, as in .colors[0].
            EXPECT_EQ(e.field, std::string(".") + c.field);
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST_F(TextureLibraryTest, ANameGivenTwiceIsRefusedAndTheFileAddsNothing) {
    engine::TextureLibrary::Clear();
    engine::TextureLibrary::Load(nlohmann::json::parse(R"({"textures": {"Glow": {"kind": "softDisc"}}})"), "textures/A.json");
    // Glow is already known from A.json, which refuses the whole of B.json: Spark, valid by
    // itself, must not appear, and Glow must still be the soft disc.
    EXPECT_THROW(engine::TextureLibrary::Load(
                     nlohmann::json::parse(R"({"textures": {"Spark": {"kind": "spark"}, "Glow": {"kind": "flake"}}})"),
                     "textures/B.json"),
                 engine::DataError);
    EXPECT_EQ(engine::TextureLibrary::Find("Spark"), nullptr);
    EXPECT_EQ(engine::TextureLibrary::Find("Glow")->recipe().kind, Kind::SoftDisc);
}

}  // namespace

namespace {

TEST_F(TextureLibraryTest, AComponentFieldNamesATextureByNameOrNoneAndAnUnknownNameIsAnError) {
    Write("textures/Sky.json", R"({"textures": {"Dusk": {"kind": "gradient", "colors": [[0, 0, 1], [1, 0.5, 0]]}}})");
    engine::LoadContext ctx;
    ctx.file = "scenes/Sky.json";
    ctx.field = "Sky.skyboxTexture";
    std::shared_ptr<engine::Texture> texture;
    engine::FieldCodec<std::shared_ptr<engine::Texture>>::Read(nlohmann::json("Dusk"), texture, ctx);
    EXPECT_EQ(texture, engine::TextureLibrary::Find("Dusk"));
    // The variable still holds Dusk here, so this shows that a JSON null clears a field rather
    // than leaving it as it was.
    engine::FieldCodec<std::shared_ptr<engine::Texture>>::Read(nlohmann::json(nullptr), texture, ctx);
    EXPECT_EQ(texture, nullptr);
    try {
        engine::FieldCodec<std::shared_ptr<engine::Texture>>::Read(nlohmann::json("Dawn"), texture, ctx);
        FAIL() << "an unknown texture was accepted";
    } catch (const engine::DataError& e) {
        // The message must carry the field set in the context above, so that the reader of the
        // error can find the entry in the scene.
        EXPECT_NE(std::string(e.what()).find("Sky.skyboxTexture"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("Dusk"), std::string::npos) << "lists the known names: " << e.what();
    }
    // A number is neither a name nor null, and must be refused rather than converted.
    EXPECT_THROW(engine::FieldCodec<std::shared_ptr<engine::Texture>>::Read(nlohmann::json(3), texture, ctx),
                 engine::DataError);
}

}  // namespace
