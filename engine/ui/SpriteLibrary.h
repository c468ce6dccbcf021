#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/data/FieldCodec.h"
#include "engine/ui/SpriteTexture.h"

namespace engine {

// The named sprites, all drawn in code the first time asked for, into one atlas
// (`kAtlas`). Built in:
//   "white"    a plain square, for solid colours
//   "rounded"  a rectangle with corners of radius 16 (nine-sliced)
//   "circle"   a disc; stretched, an ellipse
//   "bar"      a capsule shaded lighter at the top, for tracks and fills (nine-sliced)
// and then the recipes of data/ui/sprites.json (see SpriteRecipe) under the data root in use,
// drawn the first time that root is asked; a recipe may not take a built-in's name.
class SpriteLibrary {
public:
    static constexpr const char* kAtlas = "UI";
    static constexpr const char* kRecipeFile = "ui/sprites.json";

    // Null for an unknown name.
    static const SpriteTexture* Find(std::string_view name);
    static const std::vector<std::string>& names();
};

// In data a sprite is its name ("rounded"), or null for none; an unknown name fails
// listing the known ones.
template <>
struct FieldCodec<const SpriteTexture*> {
    static void Read(const nlohmann::json& j, const SpriteTexture*& out, LoadContext& ctx);
    static void Copy(const SpriteTexture* const& src, const SpriteTexture*& dst, CopyContext&) { dst = src; }
};

}  // namespace engine
