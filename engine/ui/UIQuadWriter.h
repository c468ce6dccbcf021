#pragma once

#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "engine/render/OverlayQuad.h"
#include "engine/render/TextureRegion.h"
#include "engine/ui/UIRect.h"

namespace engine {

class OverlayTexture;
class SpriteTexture;

// What a widget draws with: turns rectangles in the widget's own space (UI units, y up)
// into overlay quads in screen pixels, with the widget's inherited alpha applied.
// Invisible quads (alpha 0) and quads of a region without a texture are left out. Pictures
// are regions (TextureRegion): uvs given 0..1 across the region, y up.
class UIQuadWriter {
public:
    // `clip`: the screen rectangle the quads may touch (OverlayQuad::clip); `mask` over
    // `maskRect`: the picture whose alpha they are masked by (OverlayQuad::mask).
    UIQuadWriter(std::vector<OverlayQuad>& out, const glm::mat4& widgetToScreen, float alpha,
                 const glm::vec4& clip = OverlayQuad::kNoClip, const OverlayTexture* mask = nullptr,
                 const glm::vec4& maskRect = glm::vec4(0.0f));

    // Screen pixels per widget unit, up the widget's y axis: text is drawn at this scale.
    float pixelsPerUnit() const;

    // `sprite` stretched over `rect`, its borders at their size (nine-slice); `mirrored`
    // shows it flipped left to right.
    void AddSprite(const SpriteTexture& sprite, const UIRect& rect, const glm::vec4& color, bool mirrored = false);
    // Any four points of the widget's space (counter-clockwise; a triangle repeats its last)
    // with their uvs (0..1 across the picture, y up).
    void AddQuad(const TextureRegion& region, const std::array<glm::vec2, 4>& points,
                 const std::array<glm::vec2, 4>& uvs, const glm::vec4& color);
    // The part `uv` of `region` over `rect`; uv runs 0..1 across the region, y up like
    // the widget. `snapToPixels` moves the quad by under a pixel so its texels meet the
    // screen's (crisp text drawn at one texel per pixel).
    void AddImage(const TextureRegion& region, const UIRect& rect, const UIRect& uv, const glm::vec4& color,
                  bool snapToPixels = false);

private:
    glm::vec2 ToScreen(glm::vec2 p) const;

    std::vector<OverlayQuad>& out_;
    glm::mat4 toScreen_;
    float alpha_;
    glm::vec4 clip_;
    const OverlayTexture* mask_;
    glm::vec4 maskRect_;

    void Finish(OverlayQuad& quad) const;
};

}  // namespace engine
