/*
 * Converts shapes in a widget's own space into textured quads in screen pixels and appends them to
 * a list the caller owns. A bordered sprite is cut into up to nine pieces that go through the same
 * path as a plain image. Each quad has its alpha folded in, gets the writer's clip and mask, and
 * has its corners transformed and its uvs mapped into the region. The writer keeps a reference to
 * the list, so the list must outlive it, and quads stand in the order of the calls.
 */
#include "engine/ui/UIQuadWriter.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/SpriteTexture.h"

namespace engine {

UIQuadWriter::UIQuadWriter(std::vector<OverlayQuad>& out, const glm::mat4& widgetToScreen, float alpha,
                           const glm::vec4& clip, const OverlayTexture* mask, const glm::vec4& maskRect)
    : out_(out), toScreen_(widgetToScreen), alpha_(alpha), clip_(clip), mask_(mask), maskRect_(maskRect) {}

void UIQuadWriter::Finish(OverlayQuad& quad) const {
    quad.clip = clip_;
    quad.mask = mask_;
    quad.maskRect = maskRect_;
}

// The length of the matrix's y column, so rotation does not change it; a column of (0, 1.5) gives
// 1.5.
float UIQuadWriter::pixelsPerUnit() const { return glm::length(glm::vec2(toScreen_[1])); }

glm::vec2 UIQuadWriter::ToScreen(glm::vec2 p) const { return glm::vec2(toScreen_ * glm::vec4(p, 0.0f, 1.0f)); }

void UIQuadWriter::AddSprite(const SpriteTexture& sprite, const UIRect& rect, const glm::vec4& color, bool mirrored) {
    const auto border = static_cast<float>(sprite.border());
    // Mirrored, each piece takes its uvs from the other side of the picture.
    const auto u = [mirrored](float at) { return mirrored ? 1.0f - at : at; };
    const TextureRegion& region = sprite.region();
    if (border <= 0.0f) {
        AddImage(region, rect, {{u(0.0f), 0.0f}, {u(1.0f), 1.0f}}, color);
        return;
    }
    // The corners shrink together when the rectangle is smaller than two borders.
    const float d = std::min({border, rect.width() * 0.5f, rect.height() * 0.5f});
    // The uv borders keep their full share even when d has shrunk, so small rectangles squeeze the
    // corners instead of cropping them. A border of 8 on a picture 32 wide gives bu 0.25; over a
    // rectangle 10 wide, d is at most 5.
    const float bu = border / static_cast<float>(sprite.image().width);
    const float bv = border / static_cast<float>(sprite.image().height);
    const float xs[4] = {rect.min.x, rect.min.x + d, rect.max.x - d, rect.max.x};
    const float ys[4] = {rect.min.y, rect.min.y + d, rect.max.y - d, rect.max.y};
    const float us[4] = {u(0.0f), u(bu), u(1.0f - bu), u(1.0f)};
    const float vs[4] = {0.0f, bv, 1.0f - bv, 1.0f};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const UIRect part{{xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}};
            // When d is half the width, the middle column has no width and is skipped.
            if (part.empty()) continue;
            AddImage(region, part, {{us[col], vs[row]}, {us[col + 1], vs[row + 1]}}, color);
        }
}

void UIQuadWriter::AddQuad(const TextureRegion& region, const std::array<glm::vec2, 4>& points,
                           const std::array<glm::vec2, 4>& uvs, const glm::vec4& color) {
    OverlayQuad quad;
    quad.color = {color.r, color.g, color.b, color.a * alpha_};
    if (quad.color.a <= 0.0f || !region.texture) return;
    quad.texture = region.texture;
    Finish(quad);
    for (std::size_t i = 0; i < 4; ++i) {
        quad.corners[i] = ToScreen(points[i]);
        quad.uv[i] = region.Map(uvs[i]);
    }
    out_.push_back(quad);
}

void UIQuadWriter::AddImage(const TextureRegion& region, const UIRect& rect, const UIRect& uv,
                            const glm::vec4& color, bool snapToPixels) {
    OverlayQuad quad;
    quad.color = {color.r, color.g, color.b, color.a * alpha_};
    if (quad.color.a <= 0.0f || rect.empty() || !region.texture) return;
    quad.texture = region.texture;
    Finish(quad);
    // Counter-clockwise from the bottom left; the uvs below must keep the same order.
    quad.corners = {ToScreen(rect.min), ToScreen({rect.max.x, rect.min.y}), ToScreen(rect.max),
                    ToScreen({rect.min.x, rect.max.y})};
    if (snapToPixels) {
        // One shift for all four corners keeps the quad's size: a first corner at x 10.3 moves
        // everything by -0.3.
        const glm::vec2 shift = glm::round(quad.corners[0]) - quad.corners[0];
        for (glm::vec2& c : quad.corners) c += shift;
    }
    quad.uv = {region.Map(uv.min), region.Map({uv.max.x, uv.min.y}), region.Map(uv.max),
               region.Map({uv.min.x, uv.max.y})};
    out_.push_back(quad);
}

}  // namespace engine
