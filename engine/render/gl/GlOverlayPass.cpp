/*
 * Turns overlay quads into triangles and draws them in order, in as few calls as the texture runs
 * allow. Draw expands all quads into one vertex array through FillVertices and uploads it, then
 * walks the runs; for each it binds the texture and lets Mask and Scissor set the state from the
 * run's first quad. Window pixels with a bottom-left origin are used throughout, for positions,
 * clips and mask rectangles.
 */
#include "engine/render/gl/GlOverlayPass.h"

#include <algorithm>

#include <epoxy/gl.h>

#include "engine/render/OverlayTexture.h"

namespace engine {

namespace {

// Pixels from the bottom-left corner to clip space; the texture tinted by the quad's colour.
constexpr const char* kOverlayVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The mask only scales alpha, never the colour. For a mask rectangle from y = 100 to 200, a pixel
// at y = 175 has a share of 0.75 and reads the mask at 0.25.
constexpr const char* kOverlayFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform sampler2D uMask;
uniform bool uHasMask;
uniform vec4 uMaskRect;  // min x, min y, max x, max y in window pixels
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
    if (uHasMask) {
        vec2 share = (gl_FragCoord.xy - uMaskRect.xy) / (uMaskRect.zw - uMaskRect.xy);
        fragColor.a *= texture(uMask, vec2(share.x, 1.0 - share.y)).a;  // the picture's rows run top down
    }
}
)";

// FillVertices and the SetAttribute calls in the constructor both depend on this layout and must
// change together with it.
constexpr int kFloatsPerVertex = 8;  // position 2, uv 2, colour 4
constexpr int kVerticesPerQuad = 6;
// Two triangles over the corners bottom-left, bottom-right, top-right, top-left.
constexpr int kCornerOrder[kVerticesPerQuad] = {0, 1, 2, 0, 2, 3};

// Here the offset counts floats, not bytes: the colour's offset of 4 becomes 16 bytes within a
// stride of 32.
void SetAttribute(GLuint index, int size, int offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, kFloatsPerVertex * sizeof(float),
                          reinterpret_cast<const void*>(static_cast<std::size_t>(offset) * sizeof(float)));
}

}  // namespace

GlOverlayPass::GlOverlayPass(GlTextureCache& textures)
    : program_(kOverlayVertex, kOverlayFragment), textures_(textures) {
    uScreen_ = program_.Uniform("uScreen");
    uTexture_ = program_.Uniform("uTexture");
    uMask_ = program_.Uniform("uMask");
    uHasMask_ = program_.Uniform("uHasMask");
    uMaskRect_ = program_.Uniform("uMaskRect");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    SetAttribute(0, 2, 0);
    SetAttribute(1, 2, 2);
    SetAttribute(2, 4, 4);
    glBindVertexArray(0);
}

GlOverlayPass::~GlOverlayPass() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

// Writes six vertices per quad in quad order, so quad i starts at vertex 6 * i, which Draw uses to
// find a run. Clearing the vector keeps its memory for the next call.
void GlOverlayPass::FillVertices(std::span<const OverlayQuad> quads) {
    vertices_.clear();
    for (const OverlayQuad& q : quads)
        for (const int c : kCornerOrder)
            vertices_.insert(vertices_.end(), {q.corners[c].x, q.corners[c].y, q.uv[c].x, q.uv[c].y, q.color.r,
                                               q.color.g, q.color.b, q.color.a});
}

// The clip holds min x, min y, max x, max y. Rounding outwards keeps pixels that are only partly
// inside: 10.3 to 20.2 becomes 10 to 21, a width of 11.
void GlOverlayPass::Scissor(const OverlayQuad& quad) {
    if (!quad.clipped()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const glm::ivec2 lo(glm::floor(glm::vec2(quad.clip.x, quad.clip.y)));
    const glm::ivec2 hi(glm::ceil(glm::vec2(quad.clip.z, quad.clip.w)));
    glEnable(GL_SCISSOR_TEST);
    // A negative size would be a GL error and leave the former scissor in force; at 0 an inverted
    // clip draws nothing.
    glScissor(lo.x, lo.y, std::max(hi.x - lo.x, 0), std::max(hi.y - lo.y, 0));
}

// The flag is set for unmasked quads too, or they would inherit the mask of the run before. The
// rectangle can then stay stale, as the shader ignores it.
void GlOverlayPass::Mask(const OverlayQuad& quad) {
    glUniform1i(uHasMask_, quad.mask ? 1 : 0);
    if (!quad.mask) return;
    textures_.Bind(*quad.mask, 1);
    glUniform4f(uMaskRect_, quad.maskRect.x, quad.maskRect.y, quad.maskRect.z, quad.maskRect.w);
}

// Without quads it returns 0 and leaves the GL state untouched.
int GlOverlayPass::Draw(std::span<const OverlayQuad> quads, int width, int height) {
    int calls = 0;
    if (!quads.empty()) {
        FillVertices(quads);
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        // Destination alpha accumulates coverage: a see-through quad never thins what lies below.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        program_.Use();
        glUniform2f(uScreen_, static_cast<float>(width), static_cast<float>(height));
        glUniform1i(uTexture_, 0);
        glUniform1i(uMask_, 1);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        // Replacing the whole store lets the driver give fresh memory while earlier draws still
        // read the old contents, as Draw may run several times a frame.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                     GL_STREAM_DRAW);
        std::size_t first = 0;
        while (first < quads.size()) {
            // If quads 0 and 1 form a run and quad 2 stands alone, the calls draw vertices 0 to 11
            // and 12 to 17, and the count is 2.
            const std::size_t end = EndOfTextureRun(quads, first);
            textures_.Bind(*quads[first].texture);
            Mask(quads[first]);
            Scissor(quads[first]);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first * kVerticesPerQuad),
                         static_cast<GLsizei>((end - first) * kVerticesPerQuad));
            ++calls;
            first = end;
        }
        glBindVertexArray(0);
        // The scissor also limits glClear, so a clip left on would cut later clears.
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    return calls;
}

}  // namespace engine
