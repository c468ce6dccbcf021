/*
 * Turns sprite names into textures. Built-in recipes and those of the JSON file go through the
 * same Draw but are cached apart: the built-ins once for the program, the file's as one set per
 * data root. Find asks the built-ins first, so looking up one of their names does not read the
 * recipe file; the FieldCodec goes through Find and turns a miss into a data error. The caches own
 * the textures and callers hold plain pointers into them, so a cached set must not be dropped or
 * redrawn.
 */
#include "engine/ui/SpriteLibrary.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/data/DataValidator.h"
#include "engine/data/JsonExcerpt.h"
#include "engine/data/LoadContext.h"
#include "engine/data/Resources.h"
#include "engine/ui/SpriteRecipe.h"

namespace engine {

namespace {

SpriteRecipe BuiltIn(const char* name, SpriteRecipe::Shape shape, int width, int height, int border, float radius,
                     float bottomShade) {
    SpriteRecipe r;
    r.name = name;
    r.shape = shape;
    r.width = width;
    r.height = height;
    r.border = border;
    r.radius = radius;
    r.bottomShade = bottomShade;
    return r;
}

// These skip Parse and so its range checks: keep twice the border within the shorter side by hand,
// as "bar" does with 2 * 16 = 32 texels on its height of 32.
std::vector<SpriteRecipe> BuiltIns() {
    using Shape = SpriteRecipe::Shape;
    return {BuiltIn("white", Shape::RoundedBox, 4, 4, 0, 0.0f, 1.0f),
            BuiltIn("rounded", Shape::RoundedBox, 64, 64, 16, 16.0f, 1.0f),
            BuiltIn("circle", Shape::Circle, 128, 128, 0, 0.0f, 1.0f),
            BuiltIn("bar", Shape::Capsule, 64, 32, 16, 0.0f, 0.78f)};
}

// The file's recipes; a name given twice, or a built-in's name, fails at its second use.
std::vector<SpriteRecipe> ReadRecipes() {
    std::vector<SpriteRecipe> recipes;
    // No data root or no file means no recipes, not an error; the built-ins still work.
    if (Resources::root().empty() || !Resources::Exists(SpriteLibrary::kRecipeFile)) return recipes;
    const nlohmann::json j = Resources::LoadJson(SpriteLibrary::kRecipeFile);
    LoadContext ctx;
    ctx.file = SpriteLibrary::kRecipeFile;
    if (!j.is_array()) ctx.Fail("expected a list of sprite recipes, got " + JsonExcerpt::Of(j));
    const std::vector<SpriteRecipe> builtIns = BuiltIns();
    const auto taken = [&](const std::string& name) {
        const auto named = [&](const SpriteRecipe& r) { return r.name == name; };
        return std::any_of(builtIns.begin(), builtIns.end(), named) || std::any_of(recipes.begin(), recipes.end(), named);
    };
    for (std::size_t i = 0; i < j.size(); ++i) {
        const nlohmann::json& entry = j[i];
        // Errors name the entry by its name, or by its zero-based place when it has no usable one:
        // the third entry becomes "[2]".
        ctx.objectPath = entry.is_object() && entry.contains("name") && entry["name"].is_string()
                             ? entry["name"].get<std::string>()
                             : "[" + std::to_string(i) + "]";
        SpriteRecipe recipe = SpriteRecipe::Parse(entry, ctx);
        if (taken(recipe.name)) {
            ctx.field = "name";
            ctx.Fail("a sprite named \"" + recipe.name + "\" already exists");
        }
        recipes.push_back(std::move(recipe));
    }
    return recipes;
}

struct SpriteSet {
    std::vector<std::unique_ptr<SpriteTexture>> sprites;
    std::vector<std::string> names;  // the built-ins' too
};

std::vector<std::unique_ptr<SpriteTexture>> Draw(const std::vector<SpriteRecipe>& recipes) {
    std::vector<std::unique_ptr<SpriteTexture>> sprites;
    for (const SpriteRecipe& recipe : recipes) sprites.push_back(recipe.Draw(SpriteLibrary::kAtlas));
    return sprites;
}

const std::vector<std::unique_ptr<SpriteTexture>>& BuiltInSprites() {
    static const std::vector<std::unique_ptr<SpriteTexture>> sprites = Draw(BuiltIns());
    return sprites;
}

// Widgets keep the sprites they were given, so every data root's set, once drawn, lives as
// long as the program; a file that fails is read again at the next call.
const SpriteSet& RecipeSprites() {
    // Map nodes stay put when others are added, so references returned earlier still hold as more
    // roots are drawn.
    static std::map<std::filesystem::path, SpriteSet> sets;
    if (auto it = sets.find(Resources::root()); it != sets.end()) return it->second;
    SpriteSet set;
    // A throw here happens before the map is touched, so no half-made set is ever found in it.
    set.sprites = Draw(ReadRecipes());
    for (const auto& sprite : BuiltInSprites()) set.names.push_back(sprite->name());
    for (const auto& sprite : set.sprites) set.names.push_back(sprite->name());
    return sets.emplace(Resources::root(), std::move(set)).first->second;
}

const SpriteTexture* FindIn(const std::vector<std::unique_ptr<SpriteTexture>>& sprites, std::string_view name) {
    for (const auto& sprite : sprites)
        if (sprite->name() == name) return sprite.get();
    return nullptr;
}

// Parses without drawing; the first DataError ends the reading, so the list holds one message at
// most.
std::vector<std::string> CheckRecipeFile(const std::filesystem::path&) {
    try {
        ReadRecipes();
    } catch (const DataError& e) {
        return {e.what()};
    }
    return {};
}

// The comma expression runs the registration while this constant is initialised, then yields true;
// the value itself carries nothing.
const bool kRecipeCheckRegistered = (DataValidator::RegisterCheck("sprite recipes", CheckRecipeFile), true);

}  // namespace

const SpriteTexture* SpriteLibrary::Find(std::string_view name) {
    if (const SpriteTexture* builtIn = FindIn(BuiltInSprites(), name)) return builtIn;
    return FindIn(RecipeSprites().sprites, name);
}

const std::vector<std::string>& SpriteLibrary::names() { return RecipeSprites().names; }

void FieldCodec<const SpriteTexture*>::Read(const nlohmann::json& j, const SpriteTexture*& out, LoadContext& ctx) {
    if (j.is_null()) {
        out = nullptr;
        return;
    }
    if (!j.is_string()) ctx.Fail("expected a sprite name, got " + JsonExcerpt::Of(j));
    out = SpriteLibrary::Find(j.get_ref<const std::string&>());
    if (out) return;
    // The list of names is built for a miss alone; `out` is already null by then.
    std::string known;
    for (const std::string& name : SpriteLibrary::names()) known += (known.empty() ? "" : ", ") + name;
    ctx.Fail("unknown sprite " + JsonExcerpt::Of(j) + " (known: " + known + ")");
}

}  // namespace engine
