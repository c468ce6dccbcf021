#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/ui/SpriteTexture.h"

namespace engine {

class LoadContext;

// How a named sprite is drawn in code: a shape on a `width` x `height` texel square, white
// where the shape is, shaded from `topShade` to `bottomShade` down the square. In data
// (data/ui/sprites.json, a list of these):
//   {"name": "hintArrow", "shape": "Arrow", "size": [64, 64], "border": 0}
// Shapes: RoundedBox (`radius`), Circle, Ring (`thickness`), Capsule, Arrow (pointing right),
// Star (`points`, `innerRadius` 0..1 of the outer), Polygon (`points` sides), Gradient (a solid
// square shaded top to bottom), Outline (a rounded box's edge: `radius`, `thickness`), Glyph (one
// character of the shared font, `glyph` in UTF-8, its ink scaled to fit the square and centred:
// {"name": "iconMail", "shape": "Glyph", "size": [64, 64], "glyph": "\u2709"}). A glyph the font
// lacks is a data error; without the font file (headless) it draws nothing, logged once.
class SpriteRecipe {
public:
    enum class Shape { RoundedBox, Circle, Ring, Capsule, Arrow, Star, Polygon, Gradient, Outline, Glyph };

    std::string name;
    Shape shape = Shape::RoundedBox;
    int width = 64;
    int height = 64;
    int border = 0;  // nine-slice border in texels
    float radius = 0.0f;
    float thickness = 4.0f;
    int points = 5;
    float innerRadius = 0.5f;
    float topShade = 1.0f;
    float bottomShade = 1.0f;
    char32_t glyph = 0;

    // Throws DataError (through ctx, naming the field) for a malformed or impossible recipe.
    static SpriteRecipe Parse(const nlohmann::json& j, LoadContext& ctx);
    std::unique_ptr<SpriteTexture> Draw(const std::string& atlas) const;
};

}  // namespace engine
