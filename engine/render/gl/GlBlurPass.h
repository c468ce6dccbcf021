#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/render/gl/GlProgram.h"

namespace engine {

// Blurs what the back buffer holds inside a rectangle: the rectangle is copied into a texture
// of the window's size, then drawn back through a Gaussian over 5 x 5 taps spread across the
// radius, in one draw call. Samples stay inside the rectangle, so nothing beside it bleeds in.
class GlBlurPass {
public:
    GlBlurPass();
    ~GlBlurPass();
    GlBlurPass(const GlBlurPass&) = delete;
    GlBlurPass& operator=(const GlBlurPass&) = delete;

    // `rect` in window pixels: x, y from the bottom-left, width, height.
    void Apply(const glm::vec4& rect, float radius, int width, int height);

private:
    // The copy texture at the window's size (made again when the window resizes).
    void FitCopy(int width, int height);

    GlProgram program_;
    int uSource_ = -1;
    int uScreen_ = -1;
    int uRect_ = -1;
    int uStep_ = -1;
    std::uint32_t vao_ = 0;
    std::uint32_t copy_ = 0;
    int copyWidth_ = 0;
    int copyHeight_ = 0;
};

}  // namespace engine
