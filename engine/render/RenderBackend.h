#pragma once

#include <span>

#include "engine/render/Image.h"
#include "engine/render/OverlayQuad.h"
#include "engine/render/RenderView.h"

namespace engine {

// Turns the frame's views into pixels (GL) or into nothing at all (headless).
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Draws the views in order into the back buffer, each view's overlay quads after its
    // meshes and effects; returns the draw calls those quads took.
    virtual int Draw(std::span<const RenderView> views) = 0;
    // Draws the quads in order over what Draw drew, alpha blended, without depth; returns
    // the draw calls they took. Every back end batches by EndOfTextureRun. A frame may
    // interleave several Draw and DrawOverlay calls.
    virtual int DrawOverlay(std::span<const OverlayQuad> quads) = 0;
    // Shows what Draw drew.
    virtual void Present() = 0;
    // The back buffer as drawn by the last Draw; empty when there are no pixels.
    virtual Image ReadPixels() = 0;
};

}  // namespace engine
