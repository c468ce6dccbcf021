/*
 * Streams the view's effect vertices to the GPU and draws them batch by batch in list order. The
 * constructor records the vertex layout once; Draw refills the buffer, sets the uniforms shared by
 * the view, then switches texture, blending, depth test, fog and bend for each batch. Draw expects
 * the viewport and depth function to be set already, and ends with blending off and depth test and
 * depth writes on.
 */
#include "engine/render/gl/GlEffectsPass.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/RenderSettings.h"
#include "engine/render/RenderView.h"
#include "engine/render/gl/GlTextureCache.h"

namespace engine {

namespace {

// The bend grows with the square of the distance: at view z = -50 with uDist = 100 the factor is
// -0.5, so a quarter of uQOffset is added. A uDist of 0 or less means no bend and also avoids the
// division. The fog depth is taken after the bend.
constexpr const char* kEffectsVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec4 uQOffset;
uniform float uDist;
out vec2 vUv;
out vec4 vColor;
out float vDepth;
void main() {
    vec4 viewPos = uView * vec4(aPosition, 1.0);
    if (uDist > 0.0) {
        float bend = viewPos.z / uDist;
        viewPos.xyz += uQOffset.xyz * bend * bend;
    }
    vUv = aUv;
    vColor = aColor;
    vDepth = -viewPos.z;
    gl_Position = uProjection * viewPos;
}
)";

// With fog from 10 to 110, a depth of 60 leaves half of the colour visible. The lower bound of
// 0.0001 keeps equal start and end distances from dividing by zero. Additive colour is only
// dimmed, since mixing in the fog colour would add that colour to the screen.
constexpr const char* kEffectsFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vDepth;
uniform sampler2D uTexture;
uniform bool uFog;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform bool uAdditive;
out vec4 fragColor;
void main() {
    vec4 color = texture(uTexture, vUv) * vColor;
    if (uFog) {
        float visible = clamp((uFogEnd - vDepth) / max(uFogEnd - uFogStart, 0.0001), 0.0, 1.0);
        if (uAdditive) color.rgb *= visible;
        else color.rgb = mix(uFogColor, color.rgb, visible);
    }
    fragColor = color;
}
)";

// The attribute remembers the buffer bound to GL_ARRAY_BUFFER at this call, so vbo_ and vao_ must
// be bound first.
void SetAttribute(GLuint index, int size, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(EffectList::Vertex), reinterpret_cast<const void*>(offset));
}

}  // namespace

GlEffectsPass::GlEffectsPass(GlTextureCache& textures)
    : program_(kEffectsVertex, kEffectsFragment),
      textures_(textures),
      uView_(program_.Uniform("uView")),
      uProjection_(program_.Uniform("uProjection")),
      uQOffset_(program_.Uniform("uQOffset")),
      uDist_(program_.Uniform("uDist")),
      uTexture_(program_.Uniform("uTexture")),
      uFog_(program_.Uniform("uFog")),
      uFogColor_(program_.Uniform("uFogColor")),
      uFogStart_(program_.Uniform("uFogStart")),
      uFogEnd_(program_.Uniform("uFogEnd")),
      uAdditive_(program_.Uniform("uAdditive")) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    SetAttribute(0, 3, offsetof(EffectList::Vertex, position));
    SetAttribute(1, 2, offsetof(EffectList::Vertex, uv));
    SetAttribute(2, 4, offsetof(EffectList::Vertex, color));
    glBindVertexArray(0);
}

GlEffectsPass::~GlEffectsPass() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void GlEffectsPass::Draw(const RenderView& view) {
    const EffectList& list = view.effects;
    if (list.batches.empty()) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const std::size_t bytes = list.vertices.size() * sizeof(EffectList::Vertex);
    // The buffer is made twice as large as needed: a list of 1000 bytes allocates 2000, and a
    // later one of 1500 fits without a new allocation.
    if (bytes > capacity_) {
        capacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), list.vertices.data());

    program_.Use();
    glUniformMatrix4fv(uView_, 1, GL_FALSE, glm::value_ptr(view.view));
    glUniformMatrix4fv(uProjection_, 1, GL_FALSE, glm::value_ptr(view.projection));
    const glm::vec4 fogColor = RenderSettings::fogColor();
    glUniform3f(uFogColor_, fogColor.r, fogColor.g, fogColor.b);
    glUniform1f(uFogStart_, RenderSettings::fogStartDistance());
    glUniform1f(uFogEnd_, RenderSettings::fogEndDistance());
    glUniform1i(uTexture_, 0);
    glDisable(GL_CULL_FACE);
    // Effects do not write depth, so one never hides another drawn later; their order in the list
    // decides what lies on top.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    for (const EffectList::Batch& b : list.batches) {
        textures_.Bind(*b.texture, 0);
        if (b.depthTest) glEnable(GL_DEPTH_TEST);
        else glDisable(GL_DEPTH_TEST);
        if (b.blend == EffectBlend::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Uniforms keep their values between draws, so each batch sets its own again rather than
        // inheriting those of the batch before.
        glUniform1i(uAdditive_, b.blend == EffectBlend::Additive ? 1 : 0);
        glUniform1i(uFog_, b.fog && RenderSettings::fog() ? 1 : 0);
        glUniform4fv(uQOffset_, 1, glm::value_ptr(b.qOffset));
        glUniform1f(uDist_, b.dist);
        glDrawArrays(GL_TRIANGLES, b.firstVertex, b.vertexCount);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

}  // namespace engine
