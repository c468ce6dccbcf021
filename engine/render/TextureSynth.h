#pragma once

#include "engine/render/Image.h"
#include "engine/render/TextureRecipe.h"

namespace engine {

// Draws a recipe into pixels, the same pixels every time:
// - gradient: colors[0] at the top blending down to the last colour at the bottom;
// - noise: smooth value noise of `scale` cells across between colors[0] and colors[1];
// - softDisc: colors[0] fading to clear from the centre to the edge (glows, smoke, flares);
// - streak: a thin vertical line fading at both ends (rain);
// - flake: a small six-armed star (snow);
// - spark: a bright core with four rays (sparks, coin glints);
// - bricks: courses of colors[0] bricks with colors[1] mortar and, on a grid of `columns`
//   by `scale` rows, windows, a `lit` share of them colors[3] and the rest colors[2];
// - word: `text` in colors[0] on colors[1], centred (needs the system font; without it the
//   background alone is drawn and a warning logged).
class TextureSynth {
public:
    static Image Draw(const TextureRecipe& recipe);
};

}  // namespace engine
