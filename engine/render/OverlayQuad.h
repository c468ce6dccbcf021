#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <glm/glm.hpp>

namespace engine {

class OverlayTexture;

// One textured, tinted quad of the overlay, in screen pixels from the bottom-left corner.
// Corners run bottom-left, bottom-right, top-right, top-left (as the quad appears on
// screen); uv gives each corner's texture coordinate, v = 0 at the image's top row.
struct OverlayQuad {
    std::array<glm::vec2, 4> corners{};
    std::array<glm::vec2, 4> uv{};
    glm::vec4 color{1.0f};  // multiplies the texture; straight alpha
    const OverlayTexture* texture = nullptr;  // required
};

// The end of the run of quads from `first` on that share its texture: one draw call.
inline std::size_t EndOfTextureRun(std::span<const OverlayQuad> quads, std::size_t first) {
    std::size_t end = first + 1;
    while (end < quads.size() && quads[end].texture == quads[first].texture) ++end;
    return end;
}

}  // namespace engine
