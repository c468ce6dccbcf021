#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

// How a texture is drawn at load; see TextureSynth for what each kind makes of the fields.
struct TextureRecipe {
    enum class Kind { Gradient, Noise, SoftDisc, Streak, Flake, Spark, Bricks, Word };

    Kind kind = Kind::SoftDisc;
    int width = 64;
    int height = 64;
    std::vector<glm::vec4> colors;  // the kind's palette, first to last
    float scale = 8.0f;             // noise cells across; bricks (rows) per texture
    int columns = 4;                // bricks: windows across
    float lit = 0.5f;               // bricks: share of windows lit
    std::uint32_t seed = 1;
    std::string text;               // word
    bool repeat = false;            // tiles when sampled past 0..1
};

}  // namespace engine
