#pragma once

#include <vector>

#include "engine/render/OverlayQuad.h"

namespace engine {

// Something drawn over the 3D views (the UI). After the cameras, the render system asks
// every registered source, in the order they registered, to append its quads; the back
// end draws them in that order with alpha blending. Headless, the quads are still
// collected, so sources run the same with and without a window.
class OverlaySource {
public:
    static const std::vector<OverlaySource*>& all();

    // Appends this frame's quads, back to front.
    virtual void CollectOverlay(std::vector<OverlayQuad>& out) = 0;

protected:
    OverlaySource() = default;
    ~OverlaySource();
    OverlaySource(const OverlaySource&) = delete;
    OverlaySource& operator=(const OverlaySource&) = delete;

    // Registering twice keeps the first place.
    void RegisterOverlay();
    void UnregisterOverlay();
};

}  // namespace engine
