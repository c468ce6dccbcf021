#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/render/OverlayQuad.h"
#include "engine/render/gl/GlProgram.h"

namespace engine {

class OverlayTexture;

// The overlay in one orthographic pass over the whole window: quads in their order,
// textured and tinted, alpha blended, no depth test. Consecutive quads sharing a
// texture go in one draw call. Each texture is uploaded once and again when its
// version changes; uploads no quad used in a frame are freed.
class GlOverlayPass {
public:
    GlOverlayPass();
    ~GlOverlayPass();
    GlOverlayPass(const GlOverlayPass&) = delete;
    GlOverlayPass& operator=(const GlOverlayPass&) = delete;

    void Draw(std::span<const OverlayQuad> quads, int width, int height);

private:
    struct Upload {
        std::uint32_t texture = 0;
        std::uint64_t version = 0;
        std::uint64_t frame = 0;  // last frame a quad used it
    };

    void FillVertices(std::span<const OverlayQuad> quads);
    void Bind(const OverlayTexture& texture);
    void FreeUnused();

    GlProgram program_;
    int uScreen_ = -1;
    int uTexture_ = -1;
    std::uint32_t vao_ = 0;
    std::uint32_t vbo_ = 0;
    std::vector<float> vertices_;  // reused frame to frame
    std::unordered_map<std::uint64_t, Upload> uploads_;
    std::uint64_t frame_ = 0;
};

}  // namespace engine
