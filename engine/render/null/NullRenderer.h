#pragma once

#include "engine/render/RenderBackend.h"

namespace engine {

// Headless: the render system still runs its visibility pass and materials keep every
// value; only the pixels are missing. Overlay quads are batched as the GL pass batches them,
// so the draw calls counted headless are the ones a window would make.
class NullRenderer final : public RenderBackend {
public:
    int Draw(std::span<const RenderView> views) override {
        int calls = 0;
        for (const RenderView& view : views) calls += CountOverlayRuns(view.overlay);
        return calls;
    }
    int DrawOverlay(std::span<const OverlayQuad> quads) override { return CountOverlayRuns(quads); }
    void Present() override {}
    Image ReadPixels() override { return {}; }
};

}  // namespace engine
