/*
 * Draws each view in turn: an optional blur of what is already there, the clear, the sky, the mesh
 * batches, the effects and then the view's overlay. DrawView fixes that order, and its helpers
 * rely on the GL state left by the steps before them. Meshes are uploaded on first use and kept,
 * while instance matrices are streamed anew for each view. One texture cache serves the surfaces,
 * sky, effects and overlay. Draw and DrawOverlay come before Present, which ends the frame.
 */
#include "engine/render/gl/GlRenderer.h"

#include <cmath>

#include <epoxy/gl.h>

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlShaderSources.h"

namespace engine {

namespace {

const glm::vec4 kWhite(1.0f);
constexpr int kSkyFaces = 6;
// The first sky's faces, then the second's, in the shader's face order.
constexpr const char* kSkyFaceNames[2][kSkyFaces] = {
    {"_FrontTex", "_BackTex", "_LeftTex", "_RightTex", "_UpTex", "_DownTex"},
    {"_FrontTex2", "_BackTex2", "_LeftTex2", "_RightTex2", "_UpTex2", "_DownTex2"}};

// Drops the alpha, for uniforms that take only three components.
void SetVec3(int location, const glm::vec4& v) { glUniform3f(location, v.r, v.g, v.b); }

// White leaves the colour unchanged when multiplied, so it serves for a null material or one
// without the property.
glm::vec4 ColorOf(const Material* m) { return m && m->HasProperty("_Color") ? m->GetColor("_Color") : kWhite; }

}  // namespace

// The window's GL context must be current, as the shader programs and buffers are created here.
GlRenderer::GlRenderer(Window& window)
    : window_(window),
      surface_(glsl::kSurfaceVertex, glsl::kSurfaceFragment),
      sky_(glsl::kSkyVertex, glsl::kSkyFragment),
      overlay_(textures_),
      effects_(textures_) {
    // The locations are assigned by position, so this list must keep the order of the fields in
    // the struct; the same holds for ku_ below.
    su_ = {surface_.Uniform("uView"),       surface_.Uniform("uProjection"),    surface_.Uniform("uQOffset"),
           surface_.Uniform("uDist"),
           surface_.Uniform("uColor"),      surface_.Uniform("uLit"),           surface_.Uniform("uBrightness"),
           surface_.Uniform("uLightDirection"), surface_.Uniform("uLightColor"), surface_.Uniform("uAmbient"),
           surface_.Uniform("uFog"),        surface_.Uniform("uFogColor"),      surface_.Uniform("uFogStart"),
           surface_.Uniform("uFogEnd"),     surface_.Uniform("uHasTex"),        surface_.Uniform("uMainTex"),
           surface_.Uniform("uTexST"),      surface_.Uniform("uEmission")};
    ku_ = {sky_.Uniform("uInverseViewProjection"), sky_.Uniform("uEye"),     sky_.Uniform("uTop"),
           sky_.Uniform("uBottom"),                sky_.Uniform("uTop2"),    sky_.Uniform("uBottom2"),
           sky_.Uniform("uBlend"),                 sky_.Uniform("uHasFaces"), sky_.Uniform("uHasFaces2")};
    // Sampler units are stored in the program, so setting them once is enough, but the program
    // must be in use. The first sky takes units 0 to 5 and the second 6 to 11, the same numbers
    // BindSkyFaces computes.
    sky_.Use();
    for (int i = 0; i < kSkyFaces; ++i) {
        glUniform1i(sky_.Uniform(fmt::format("uFaces[{}]", i).c_str()), i);
        glUniform1i(sky_.Uniform(fmt::format("uFaces2[{}]", i).c_str()), kSkyFaces + i);
    }
    // The core profile refuses to draw without a vertex array, even when the shader reads no
    // attributes, as for the sky.
    glGenVertexArrays(1, &emptyVao_);
    glGenBuffers(1, &instanceVbo_);
    Log::Debug("renderer: {} ({})", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
               reinterpret_cast<const char*>(glGetString(GL_VERSION)));
}

GlRenderer::~GlRenderer() {
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteVertexArrays(1, &emptyVao_);
}

// The mesh's address is the key. A new entry starts out null and is filled on first use; later
// calls return the same GlMesh, so changes made to the mesh after that are not uploaded.
const GlMesh& GlRenderer::Upload(const Mesh& mesh) {
    auto& slot = meshes_[&mesh];
    if (!slot) slot = std::make_unique<GlMesh>(mesh);
    return *slot;
}

// Each view's overlay is drawn before the next view starts, so a later view can cover it. With no
// views, nothing else would clear the window, so it is cleared to black here. Returns the
// overlay's draw calls only.
int GlRenderer::Draw(std::span<const RenderView> views) {
    glViewport(0, 0, window_.width(), window_.height());
    glDepthMask(GL_TRUE);
    if (views.empty()) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    int overlayCalls = 0;
    for (const RenderView& v : views) {
        DrawView(v);
        overlayCalls += overlay_.Draw(v.overlay, window_.width(), window_.height());
    }
    return overlayCalls;
}

void GlRenderer::Clear(const RenderView& view) {
    // Each camera draws into its own rectangle; the clear is kept to it too.
    const glm::vec4 r = view.camera->pixelRect();
    const auto x = static_cast<GLint>(std::lround(r.x)), y = static_cast<GLint>(std::lround(r.y));
    const auto w = static_cast<GLsizei>(std::lround(r.z)), h = static_cast<GLsizei>(std::lround(r.w));
    // The viewport does not limit glClear, which is why the scissor is set as well. The viewport
    // stays in place for the rest of the view, while the scissor is lifted again.
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    ClearRect(view);
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::ClearRect(const RenderView& view) {
    const glm::vec4 c = view.camera->clearColor();
    glClearColor(c.r, c.g, c.b, c.a);
    // Clearing depth obeys the depth mask, so writes must be on.
    glDepthMask(GL_TRUE);
    switch (view.camera->clearFlags()) {
        case Camera::ClearFlags::Skybox:
        case Camera::ClearFlags::SolidColor: glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); break;
        // Colours stay and depth starts afresh, so this view lies over the earlier ones whatever
        // their depth.
        case Camera::ClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case Camera::ClearFlags::Nothing: break;
    }
}

// Needs a skybox to be set, since the pointer is used unchecked; DrawView asks drawsSky() first.
void GlRenderer::DrawSky(const RenderView& view) {
    const Material& sky = *RenderSettings::skybox();
    sky_.Use();
    // The inverse leads from clip space back to world space, so the single triangle needs no
    // geometry of its own.
    glUniformMatrix4fv(ku_.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(glm::inverse(view.projection * view.view)));
    glUniform3fv(ku_.eye, 1, glm::value_ptr(view.eyePosition));
    SetVec3(ku_.top, sky.GetColor("_TopColor"));
    SetVec3(ku_.bottom, sky.GetColor("_BottomColor"));
    SetVec3(ku_.top2, sky.GetColor("_TopColor2"));
    SetVec3(ku_.bottom2, sky.GetColor("_BottomColor2"));
    glUniform1f(ku_.blend, sky.GetFloat("_Blend"));
    glUniform1i(ku_.hasFaces, BindSkyFaces(sky, 0) ? 1 : 0);
    glUniform1i(ku_.hasFaces2, BindSkyFaces(sky, 1) ? 1 : 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // The sky leaves no depth behind, so every mesh drawn afterwards can cover it.
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

// All six faces are looked up before any is bound, so an incomplete set binds nothing and returns
// false, which DrawSky passes to the shader. Face 2 of set 1 goes to unit 1 * 6 + 2 = 8.
bool GlRenderer::BindSkyFaces(const Material& sky, int set) {
    const Texture* faces[kSkyFaces];
    for (int i = 0; i < kSkyFaces; ++i) {
        faces[i] = sky.GetTexture(kSkyFaceNames[set][i]);
        if (!faces[i]) return false;
    }
    for (int i = 0; i < kSkyFaces; ++i) textures_.Bind(*faces[i], set * kSkyFaces + i);
    return true;
}

// Leaves the surface program in use, which DrawInstances counts on, so it must run after DrawSky
// has switched to the sky program.
void GlRenderer::SetFrameUniforms(const RenderView& view) {
    surface_.Use();
    glUniformMatrix4fv(su_.view, 1, GL_FALSE, glm::value_ptr(view.view));
    glUniformMatrix4fv(su_.projection, 1, GL_FALSE, glm::value_ptr(view.projection));
    const Light* light = Light::main();
    const glm::vec3 direction = light ? light->direction() : glm::vec3(0.0f, -1.0f, 0.0f);
    // Without a main light the colour is zero, so the downward direction is merely a valid
    // placeholder.
    const glm::vec4 lightColor = light ? light->color() * light->intensity() : glm::vec4(0.0f);
    glUniform3fv(su_.lightDirection, 1, glm::value_ptr(direction));
    SetVec3(su_.lightColor, lightColor);
    SetVec3(su_.ambient, RenderSettings::ambientLight());
    glUniform1i(su_.fog, RenderSettings::fog() ? 1 : 0);
    SetVec3(su_.fogColor, RenderSettings::fogColor());
    glUniform1f(su_.fogStart, RenderSettings::fogStartDistance());
    glUniform1f(su_.fogEnd, RenderSettings::fogEndDistance());
    glUniform1i(su_.mainTex, 0);
}

void GlRenderer::UploadInstances(const RenderView& view) {
    // The normal matrix once per instance here, not once per vertex in the shader.
    instanceData_.clear();
    // The inverse transpose keeps normals perpendicular to stretched surfaces: a scale of 2 along
    // x gives a factor of 0.5 for the normal's x. Entries keep the order of view.instances, so
    // batch.first can index them.
    for (const glm::mat4& model : view.instances)
        instanceData_.push_back({model, glm::transpose(glm::inverse(glm::mat3(model)))});
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(GlInstance)),
                 instanceData_.data(), GL_STREAM_DRAW);
}

// Sets the material's uniforms again for each batch, with defaults where the material is null or
// lacks a property, so nothing carries over from the batch before.
void GlRenderer::DrawInstances(const DrawBatch& batch) {
    const Material* m = batch.material;
    glUniform4fv(su_.color, 1, glm::value_ptr(ColorOf(m)));
    // Only a material whose shader is named "Unlit" turns lighting off; a batch without a material
    // is lit.
    glUniform1i(su_.lit, m && m->shader() == "Unlit" ? 0 : 1);
    glUniform1f(su_.brightness, Shader::ResolveFloat(m, "_Brightness", 1.0f));
    glUniform4fv(su_.qOffset, 1, glm::value_ptr(Shader::ResolveVector(m, "_QOffset", glm::vec4(0.0f))));
    glUniform1f(su_.dist, Shader::ResolveFloat(m, "_Dist", 0.0f));
    const Texture* texture = m ? m->GetTexture("_MainTex") : nullptr;
    glUniform1i(su_.hasTex, texture ? 1 : 0);
    if (texture) {
        textures_.Bind(*texture, 0);
        // A missing tiling falls back to 1, so the texture is laid once over its coordinates; zero
        // would shrink them all to a single point.
        const glm::vec4 tiling = m->HasProperty("_TexTiling") ? m->GetVector("_TexTiling") : glm::vec4(1.0f);
        const glm::vec4 offset = m->GetVector("_TexOffset");
        glUniform4f(su_.texST, tiling.x, tiling.y, offset.x, offset.y);
    }
    SetVec3(su_.emission, Shader::ResolveVector(m, "_EmissionColor", glm::vec4(0.0f)));
    // Meshes wind counter-clockwise in the left-handed world, which the eye-space mirror
    // turns clockwise; a mirroring scale turns it back.
    glFrontFace(batch.mirrored ? GL_CCW : GL_CW);
    // batch.first counts instances, while DrawInstanced wants bytes.
    Upload(*batch.mesh).DrawInstanced(instanceVbo_, batch.first * sizeof(GlInstance), static_cast<int>(batch.count));
}

void GlRenderer::DrawView(const RenderView& view) {
    // The blur reads what earlier views left in the back buffer, so it must run before Clear can
    // wipe it. Clear then replaces the viewport the blur has set.
    if (view.blurs) blur_.Apply(view.camera->pixelRect(), view.blurRadius, window_.width(), window_.height());
    Clear(view);
    if (view.drawsSky()) DrawSky(view);
    SetFrameUniforms(view);
    UploadInstances(view);
    // The state is set in full because the blur, the sky and the overlay of the view before may
    // have turned depth testing or culling off.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    bool blending = false;
    for (const DrawBatch& batch : view.batches) {
        // Blending goes on at the first see-through batch and stays on for the rest, so opaque
        // batches must come first in the list. One that came later would be drawn without writing
        // depth.
        if (batch.seeThrough && !blending) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // See-through surfaces are still tested against the opaque ones but do not hide what
            // is drawn behind them later.
            glDepthMask(GL_FALSE);
            blending = true;
        }
        DrawInstances(batch);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Effects come last, so they are tested against the depth of the opaque meshes, with the
    // viewport and depth function set above.
    effects_.Draw(view);
}

// Draws quads over the whole window, outside any view; like Draw, it returns the draw calls made.
int GlRenderer::DrawOverlay(std::span<const OverlayQuad> quads) {
    return overlay_.Draw(quads, window_.width(), window_.height());
}

void GlRenderer::Present() {
    // Once a frame, after every overlay pass: a texture only an earlier pass used stays.
    textures_.FreeUnused();
    window_.Present();
}

// Reads the back buffer, whose contents are undefined after a swap, so call it after drawing and
// before Present.
Image GlRenderer::ReadPixels() {
    Image image;
    image.width = window_.width();
    image.height = window_.height();
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    std::vector<std::uint8_t> bottomUp(stride * static_cast<std::size_t>(image.height));
    // Rows are packed without padding, as the stride of width * 4 bytes assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.rgba.resize(bottomUp.size());
    // GL returns the bottom row first and the image wants the top row first: with a height of 3,
    // row 0 is copied from row 2, row 1 from itself and row 2 from row 0.
    for (int y = 0; y < image.height; ++y)
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<std::size_t>(image.height - 1 - y)),
                    stride, image.rgba.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<std::size_t>(y)));
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;  // the window is opaque
    return image;
}

}  // namespace engine
