#pragma once

#include <vector>

#include "engine/render/OverlayQuad.h"

namespace engine {

// Something drawn over the 3D views (the UI). The render system asks every registered
// source, in the order they registered, to append its quads; the back end draws them in
// that order with alpha blending, a source with an overlay camera right after that
// camera's view, the others after every camera. Headless, the quads are still
// collected, so sources run the same with and without a window.
class Camera;

class OverlaySource {
public:
    static const std::vector<OverlaySource*>& all();

    // The camera that draws this source after its own meshes, or null: drawn after every
    // camera.
    virtual const Camera* overlayCamera() const { return nullptr; }
    // Drawn after everything else, the cameras over the screen's UI included (what covers the
    // whole game, as an ad does); an overlay camera is then ignored.
    virtual bool overEverything() const { return false; }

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
