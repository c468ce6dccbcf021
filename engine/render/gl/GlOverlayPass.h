#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/render/OverlayQuad.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlTextureCache.h"

namespace engine {

class OverlayTexture;

// The overlay in one orthographic pass over the whole window: quads in their order,
// textured and tinted, alpha blended, no depth test. Consecutive quads sharing a
// texture go in one draw call. Textures come from the renderer's shared cache.
class GlOverlayPass {
public:
    explicit GlOverlayPass(GlTextureCache& textures);
    ~GlOverlayPass();
    GlOverlayPass(const GlOverlayPass&) = delete;
    GlOverlayPass& operator=(const GlOverlayPass&) = delete;

    // Returns the draw calls made.
    int Draw(std::span<const OverlayQuad> quads, int width, int height);

private:
    void FillVertices(std::span<const OverlayQuad> quads);
    // Limits drawing to the quad's clip, or lifts the limit.
    static void Scissor(const OverlayQuad& quad);
    // Binds the quad's mask to unit 1, or draws unmasked.
    void Mask(const OverlayQuad& quad);

    GlProgram program_;
    int uScreen_ = -1;
    int uTexture_ = -1;
    int uMask_ = -1;
    int uHasMask_ = -1;
    int uMaskRect_ = -1;
    std::uint32_t vao_ = 0;
    std::uint32_t vbo_ = 0;
    std::vector<float> vertices_;  // reused frame to frame
    GlTextureCache& textures_;
};

}  // namespace engine
