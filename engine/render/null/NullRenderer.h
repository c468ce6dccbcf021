#pragma once

#include "engine/render/RenderBackend.h"

namespace engine {

// Headless: the render system still runs its visibility pass and materials keep every
// value; only the pixels are missing.
class NullRenderer final : public RenderBackend {
public:
    void Draw(std::span<const RenderView>) override {}
    void DrawOverlay(std::span<const OverlayQuad>) override {}
    void Present() override {}
    Image ReadPixels() override { return {}; }
};

}  // namespace engine
