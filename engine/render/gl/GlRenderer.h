#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/gl/GlMesh.h"
#include "engine/render/gl/GlOverlayPass.h"
#include "engine/render/gl/GlProgram.h"

namespace engine {

class Material;
class Mesh;
class MeshRenderer;
class Window;

// OpenGL 3.3 core: per camera a clear, the sky gradient, the opaque renderers, then the
// see-through ones (alpha below 1) from far to near with blending; the overlay last.
class GlRenderer final : public RenderBackend {
public:
    // The window's context must be current and outlive the renderer.
    explicit GlRenderer(Window& window);
    ~GlRenderer() override;

    void Draw(std::span<const RenderView> views) override;
    void DrawOverlay(std::span<const OverlayQuad> quads) override;
    void Present() override;
    Image ReadPixels() override;

private:
    struct SurfaceUniforms {
        int model, view, projection, normalMatrix, qOffset, dist;
        int color, lit, brightness, lightDirection, lightColor, ambient;
        int fog, fogColor, fogStart, fogEnd;
    };
    struct SkyUniforms {
        int inverseViewProjection, eye, top, bottom, top2, bottom2, blend;
    };

    void DrawView(const RenderView& view);
    void Clear(const RenderView& view);
    void DrawSky(const RenderView& view);
    void SetFrameUniforms(const RenderView& view);
    void DrawRenderer(const MeshRenderer& renderer);
    const GlMesh& Upload(const Mesh& mesh);

    Window& window_;
    GlProgram surface_;
    GlProgram sky_;
    SurfaceUniforms su_{};
    SkyUniforms ku_{};
    std::uint32_t emptyVao_ = 0;  // core profile draws need a bound vertex array
    std::unordered_map<const Mesh*, std::unique_ptr<GlMesh>> meshes_;
    std::vector<std::pair<float, const MeshRenderer*>> seeThrough_;
    GlOverlayPass overlay_;
};

}  // namespace engine
