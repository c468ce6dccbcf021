#pragma once

#include <glm/glm.hpp>

namespace engine {

class OverlayTexture;

// A part of a picture that is drawn as if it were the whole picture: a sprite or a glyph in
// the shared atlas, or a whole texture. `uvMin` is its top-left corner in the picture, `uvMax`
// its bottom-right (v = 0 at the picture's top row). No texture: nothing to draw.
struct TextureRegion {
    const OverlayTexture* texture = nullptr;
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{1.0f};

    static TextureRegion Whole(const OverlayTexture& texture) { return {&texture, glm::vec2(0.0f), glm::vec2(1.0f)}; }

    // A point of the region given 0..1 across it with y up (as widgets lay pictures out)
    // to the picture's uv, rows top down.
    glm::vec2 Map(glm::vec2 unitUp) const {
        return {uvMin.x + unitUp.x * (uvMax.x - uvMin.x), uvMax.y - unitUp.y * (uvMax.y - uvMin.y)};
    }
};

}  // namespace engine
