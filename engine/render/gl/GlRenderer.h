#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/gl/GlBlurPass.h"
#include "engine/render/gl/GlEffectsPass.h"
#include "engine/render/gl/GlMesh.h"
#include "engine/render/gl/GlOverlayPass.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlTextureCache.h"

namespace engine {

class Material;
class Mesh;
class MeshRenderer;
class Window;

// OpenGL 3.3 core: per camera its blur of what earlier cameras drew (BlurEffect), a clear, the sky, the view's batches (one instanced call each:
// the opaque ones, then the see-through ones from far to near with blending), then the
// view's effects (particles, 3D text, flares); the overlay last.
class GlRenderer final : public RenderBackend {
public:
    // The window's context must be current and outlive the renderer.
    explicit GlRenderer(Window& window);
    ~GlRenderer() override;

    int Draw(std::span<const RenderView> views) override;
    int DrawOverlay(std::span<const OverlayQuad> quads) override;
    void Present() override;
    Image ReadPixels() override;

private:
    struct SurfaceUniforms {
        int view, projection, qOffset, dist;
        int color, lit, brightness, lightDirection, lightColor, ambient;
        int fog, fogColor, fogStart, fogEnd;
        int hasTex, mainTex, texST, emission;
    };
    struct SkyUniforms {
        int inverseViewProjection, eye, top, bottom, top2, bottom2, blend;
        int hasFaces, hasFaces2;
    };

    void DrawView(const RenderView& view);
    // Sets the viewport to the camera's rectangle and clears it.
    void Clear(const RenderView& view);
    void ClearRect(const RenderView& view);
    void DrawSky(const RenderView& view);
    void SetFrameUniforms(const RenderView& view);
    void UploadInstances(const RenderView& view);
    void DrawInstances(const DrawBatch& batch);
    // Binds the face pictures of sky `set` (0: "_FrontTex" ..., 1: "_FrontTex2" ...) to its six
    // texture units; false when the sky lacks any of them.
    bool BindSkyFaces(const Material& sky, int set);
    const GlMesh& Upload(const Mesh& mesh);

    Window& window_;
    GlProgram surface_;
    GlProgram sky_;
    SurfaceUniforms su_{};
    SkyUniforms ku_{};
    std::uint32_t emptyVao_ = 0;  // core profile draws need a bound vertex array
    std::uint32_t instanceVbo_ = 0;  // the view's instances, batch after batch
    std::vector<GlInstance> instanceData_;  // reused frame to frame
    std::unordered_map<const Mesh*, std::unique_ptr<GlMesh>> meshes_;
    GlTextureCache textures_;  // before the passes that share it
    GlOverlayPass overlay_;
    GlEffectsPass effects_;
    GlBlurPass blur_;
};

}  // namespace engine
