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
// `clip` (min x, min y, max x, max y in screen pixels) is the part of the screen the quad may
// touch; kNoClip lets it touch everything. A `mask` picture stretched over `maskRect` (the
// same form) multiplies the quad's alpha by its own, where it lies.
struct OverlayQuad {
    static constexpr glm::vec4 kNoClip{-1e9f, -1e9f, 1e9f, 1e9f};

    std::array<glm::vec2, 4> corners{};
    std::array<glm::vec2, 4> uv{};
    glm::vec4 color{1.0f};  // multiplies the texture; straight alpha
    const OverlayTexture* texture = nullptr;  // required
    glm::vec4 clip = kNoClip;
    const OverlayTexture* mask = nullptr;
    glm::vec4 maskRect{0.0f};

    bool clipped() const { return clip != kNoClip; }
};

// The end of the run of quads from `first` on that share its texture, clip and mask: one
// draw call, in every back end.
inline std::size_t EndOfTextureRun(std::span<const OverlayQuad> quads, std::size_t first) {
    const OverlayQuad& a = quads[first];
    std::size_t end = first + 1;
    while (end < quads.size() && quads[end].texture == a.texture && quads[end].clip == a.clip &&
           quads[end].mask == a.mask && (!a.mask || quads[end].maskRect == a.maskRect))
        ++end;
    return end;
}

// The draw calls `quads` take: one per run.
inline int CountOverlayRuns(std::span<const OverlayQuad> quads) {
    int runs = 0;
    for (std::size_t first = 0; first < quads.size(); first = EndOfTextureRun(quads, first)) ++runs;
    return runs;
}

}  // namespace engine
