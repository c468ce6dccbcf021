#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/render/EffectBatcher.h"
#include "engine/render/Frustum.h"
#include "engine/render/OverlayQuad.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderView.h"

namespace engine {

class Camera;
class MeshRenderer;
class StaticMeshGroup;
class OverlaySource;
class Window;

// The render stage of the frame, the same with and without a window: for every enabled
// camera (by depth) it finds the enabled renderers whose world bounds touch the view
// volume; a renderer that starts being seen by any camera raises OnBecameVisible on
// every component of its object, one no camera sees any more (or disabled, or on an
// inactive object) raises OnBecameInvisible. Only live renderers and static groups are
// visited (see MeshRenderer::live). What each view sees is then batched: renderers that
// share a mesh, material and winding are drawn instanced in one call. Then the back end
// draws the views, each followed by the quads of the OverlaySources (UI roots) that camera
// draws, and over them the quads of the other sources, collected headless too. Particles advance by the frame's game time first, and every view batches
// the effects it sees, headless as well, so counts and draw figures are the same with and
// without a window.
// A new render system starts from default render settings, shader globals and freshly
// loaded material files.
class RenderSystem final : public Subsystem {
public:
    explicit RenderSystem(std::unique_ptr<RenderBackend> backend);
    ~RenderSystem() override;

    // No pixels: only the visibility pass.
    static std::unique_ptr<RenderSystem> Headless();
    // OpenGL into the window's context, which must outlive the render system.
    static std::unique_ptr<RenderSystem> ForWindow(Window& window);

    void Render() override;
    // Draws the current state once more and writes it as PNG; false (logged) without pixels.
    bool SaveScreenshot(const std::string& path);
    // Draws the current state once more and reads it back; empty without pixels.
    Image Capture();

    // Every draw call of the last frame: batches of each view, the sky, the effects and the
    // overlay's runs as the back end drew them (headless, as a window would).
    int drawCalls() const { return drawCalls_; }
    int visibleRenderers() const { return visibleRenderers_; }
    // Views of the last frame whose camera blurred what was drawn before it (BlurEffect); the
    // same headless, where the pass draws nothing.
    int blurPasses() const { return blurPasses_; }
    // The last frame's views, by camera depth (those over the screen's UI last): what each saw
    // and its batches.
    std::span<const RenderView> views() const { return {views_.data(), viewCount_}; }
    // Overlay quads of the last frame.
    int overlayQuads() const { return static_cast<int>(overlay_.size()); }

private:
    struct Change {
        MeshRenderer* renderer;
        bool visible;
    };

    void PrepareViews();
    // Fills every view with the renderers it sees; with `trackChanges`, also updates
    // each renderer's visibility and records the changes to raise.
    void CollectViews(bool trackChanges);
    // A static group's pieces each camera sees (culled by the combined box first); whether any is.
    bool CollectGroup(const StaticMeshGroup& group);
    void ForgetLeft();
    void RaiseChanges();
    // The overlay quads, each view's in its span, the rest in lastOverlay_.
    void CollectOverlay();
    bool DrawnByAView(const Camera* camera) const;
    // Flares look for what hides them in the first view; every view batches its effects.
    void CollectEffects(float deltaTime);
    // Every view's batches; the draw calls they take.
    int BuildBatches();
    // The views under the screen's UI, that UI, the views over it, then what covers everything;
    // the overlay draw calls.
    int DrawFrame();

    std::unique_ptr<RenderBackend> backend_;
    // Reused frame to frame: a steady frame allocates nothing.
    std::vector<Camera*> cameras_;
    std::vector<RenderView> views_;
    std::vector<Frustum> frustums_;
    std::vector<char> groupInView_;
    std::size_t viewCount_ = 0;
    std::size_t viewsUnderScreenUI_ = 0;  // the first views; the rest draw after the screen's UI
    std::vector<Change> changes_;
    std::vector<OverlayQuad> overlay_;
    std::vector<std::size_t> viewOverlayEnds_;
    std::vector<OverlaySource*> sources_;
    std::span<const OverlayQuad> lastOverlay_;
    std::span<const OverlayQuad> topOverlay_;
    EffectBatcher effects_;
    int drawCalls_ = 0;
    int visibleRenderers_ = 0;
    int blurPasses_ = 0;
};

}  // namespace engine
