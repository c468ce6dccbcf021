/*
 * Blurs part of the window in place: Apply copies the rectangle from the back buffer into a
 * texture, then draws it back through the Gaussian shader, which could not sample the buffer it
 * draws to. FitCopy keeps the texture at window size, so a pixel has the same coordinates in both.
 * Apply ends with its own viewport set and with depth testing, culling and blending off, so the
 * caller sets what it needs next.
 */
#include "engine/render/gl/GlBlurPass.h"

#include <cmath>

#include <epoxy/gl.h>

namespace engine {

namespace {

// One triangle over the whole viewport, from the vertex index alone.
constexpr const char* kBlurVertex = R"(#version 330 core
void main() {
    vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Taps 2 steps either side of the pixel in both directions, weighted by a Gaussian whose
// sigma is one step; the linear filter between texels smooths the gaps of large radii.
constexpr const char* kBlurFragment = R"(#version 330 core
uniform sampler2D uSource;
uniform vec2 uScreen;
uniform vec4 uRect;  // min x, min y, max x, max y in window pixels
uniform float uStep;
out vec4 fragColor;
void main() {
    vec2 lo = uRect.xy + 0.5;
    vec2 hi = uRect.zw - 0.5;
    vec4 sum = vec4(0.0);
    float total = 0.0;
    for (int y = -2; y <= 2; ++y) {
        for (int x = -2; x <= 2; ++x) {
            float w = exp(-float(x * x + y * y) / 2.0);
            vec2 at = clamp(gl_FragCoord.xy + vec2(x, y) * uStep, lo, hi);
            sum += texture(uSource, at / uScreen) * w;
            total += w;
        }
    }
    fragColor = sum / total;
}
)";

}  // namespace

GlBlurPass::GlBlurPass() : program_(kBlurVertex, kBlurFragment) {
    uSource_ = program_.Uniform("uSource");
    uScreen_ = program_.Uniform("uScreen");
    uRect_ = program_.Uniform("uRect");
    uStep_ = program_.Uniform("uStep");
    glGenVertexArrays(1, &vao_);
}

GlBlurPass::~GlBlurPass() {
    glDeleteTextures(1, &copy_);
    glDeleteVertexArrays(1, &vao_);
}

// Binds the texture to whichever unit is active, so Apply selects unit 0 before the call. When the
// size is unchanged it returns without binding.
void GlBlurPass::FitCopy(int width, int height) {
    if (copy_ != 0 && copyWidth_ == width && copyHeight_ == height) return;
    if (copy_ == 0) glGenTextures(1, &copy_);
    glBindTexture(GL_TEXTURE_2D, copy_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps; with level 0 alone the texture would count as
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    copyWidth_ = width;
    copyHeight_ = height;
}

void GlBlurPass::Apply(const glm::vec4& rect, float radius, int width, int height) {
    const auto x = static_cast<GLint>(std::lround(rect.x)), y = static_cast<GLint>(std::lround(rect.y));
    const auto w = static_cast<GLsizei>(std::lround(rect.z)), h = static_cast<GLsizei>(std::lround(rect.w));
    if (w <= 0 || h <= 0) return;
    glActiveTexture(GL_TEXTURE0);
    FitCopy(width, height);
    glBindTexture(GL_TEXTURE_2D, copy_);
    glReadBuffer(GL_BACK);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, x, y, x, y, w, h);
    glViewport(x, y, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    program_.Use();
    glUniform1i(uSource_, 0);
    glUniform2f(uScreen_, static_cast<float>(width), static_cast<float>(height));
    // With x = 100 and w = 50 the shader clamps its taps to 100.5 to 149.5, the centres of the
    // outermost pixels, where linear filtering takes in no neighbour from outside.
    glUniform4f(uRect_, static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + w),
                static_cast<float>(y + h));
    // The outer taps lie two steps out, so radius 8 gives a step of 4 and taps at -8, -4, 0, 4 and
    // 8.
    glUniform1f(uStep_, radius / 2.0f);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

}  // namespace engine
