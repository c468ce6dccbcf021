#pragma once

#include <cstdint>

#include "engine/render/gl/GlProgram.h"

namespace engine {

class EffectList;
class GlTextureCache;
struct RenderView;

// Draws a view's effect list after its meshes: the whole vertex stream uploaded into one
// streaming buffer, then one draw per batch, without writing depth; bent like the road and
// fogged as the surfaces are (additive light fades to nothing in fog rather than to its colour).
class GlEffectsPass {
public:
    explicit GlEffectsPass(GlTextureCache& textures);
    ~GlEffectsPass();
    GlEffectsPass(const GlEffectsPass&) = delete;
    GlEffectsPass& operator=(const GlEffectsPass&) = delete;

    void Draw(const RenderView& view);

private:
    GlProgram program_;
    GlTextureCache& textures_;
    int uView_, uProjection_, uQOffset_, uDist_, uTexture_, uFog_, uFogColor_, uFogStart_, uFogEnd_, uAdditive_;
    std::uint32_t vao_ = 0;
    std::uint32_t vbo_ = 0;
    std::size_t capacity_ = 0;  // bytes the buffer holds; grown, never shrunk
};

}  // namespace engine
