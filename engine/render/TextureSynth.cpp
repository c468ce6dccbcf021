/*
 * Turns a recipe into an RGBA image by evaluating a colour formula at each texel. Draw picks the
 * formula by kind and hands it to Fill, which supplies centred coordinates and stores the result
 * through Put. The disc, streak, flake and spark shapes are products and maxima of SoftEdge
 * falloffs applied to the alpha of the first colour. Noise and Bricks draw their random values
 * from the seed before filling, so the result does not depend on texel order, while Word fills a
 * background and then blends font coverage over it.
 */
#include "engine/render/TextureSynth.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/EffectRandom.h"
#include "engine/render/Font.h"

namespace engine {

namespace {

// Recipes may list fewer colours than a kind uses; each missing one takes the caller's fallback.
glm::vec4 ColorAt(const TextureRecipe& r, std::size_t i, const glm::vec4& fallback) {
    return i < r.colors.size() ? r.colors[i] : fallback;
}

Image Blank(const TextureRecipe& r) {
    Image image;
    image.width = r.width;
    image.height = r.height;
    // Four zero bytes per texel, which is fully transparent black. Widening to size_t before
    // multiplying keeps the byte count out of int arithmetic.
    image.rgba.assign(static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height) * 4, 0);
    return image;
}

// Does no bounds check: x and y must lie inside the image. Channels are clamped and rounded to the
// nearest byte, so 0.5 gives 127.5 and is stored as 128.
void Put(Image& image, int x, int y, const glm::vec4& c) {
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 4;
    for (int i = 0; i < 4; ++i)
        image.rgba[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255.0f));
}

// Calls f(u, v) -> colour for every texel, u and v in -1..1 from the centre, v up.
template <class F>
Image Fill(const TextureRecipe& r, F&& f) {
    Image image = Blank(r);
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            // The half texel samples at texel centres, which keeps shapes symmetric. With a width
            // of 64, u runs from -0.984 at x = 0 to 0.984 at x = 63. v is flipped because row 0 is
            // the top of the image.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(r.width) * 2.0f - 1.0f;
            const float v = 1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(r.height) * 2.0f;
            Put(image, x, y, f(u, v));
        }
    return image;
}

// Only alpha fades; the colour stays the same down to zero coverage, so no black is mixed into
// soft edges when the texture is filtered.
glm::vec4 Faded(const glm::vec4& c, float coverage) { return {c.r, c.g, c.b, c.a * std::clamp(coverage, 0.0f, 1.0f)}; }

float SoftEdge(float distance) {
    const float t = std::clamp(1.0f - distance, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Value noise on a lattice that wraps, so the texture tiles.
class LatticeNoise {
public:
    LatticeNoise(int cells, std::uint32_t seed) : cells_(std::max(cells, 1)) {
        EffectRandom random(seed);
        values_.resize(static_cast<std::size_t>(cells_ * cells_));
        // Filled in a fixed order, so the same seed and cell count give the same lattice.
        for (float& v : values_) v = random.Next01();
    }
    float At(float x, float y) const {
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
        // Smoothstep weights flatten the slope at lattice points, which would show as creases with
        // plain linear blending.
        const float sx = fx * fx * (3.0f - 2.0f * fx), sy = fy * fy * (3.0f - 2.0f * fy);
        const float top = std::lerp(Value(x0, y0), Value(x0 + 1, y0), sx);
        const float bottom = std::lerp(Value(x0, y0 + 1), Value(x0 + 1, y0 + 1), sx);
        return std::lerp(top, bottom, sy);
    }

private:
    float Value(int x, int y) const {
        // The second modulo handles negative coordinates, whose remainder is negative in C++: with
        // 8 cells, -1 gives -1, then 7. At the far edge, x = 8 wraps to 0, so the last cell blends
        // back into the first and the tile closes.
        const int wx = ((x % cells_) + cells_) % cells_, wy = ((y % cells_) + cells_) % cells_;
        return values_[static_cast<std::size_t>(wy * cells_ + wx)];
    }
    int cells_;
    std::vector<float> values_;
};

Image Noise(const TextureRecipe& r) {
    // Cut down to a whole number, because the pattern only closes on itself when a whole number of
    // cells spans the texture: a scale of 8.7 gives 8 cells.
    const int cells = std::max(1, static_cast<int>(r.scale));
    // The fine layer has four times the cells, so it wraps at the same edges. Its different seed
    // keeps it from starting with the same values as the coarse one.
    const LatticeNoise coarse(cells, r.seed), fine(cells * 4, r.seed + 1);
    const glm::vec4 a = ColorAt(r, 0, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f)), b = ColorAt(r, 1, glm::vec4(1.0f));
    return Fill(r, [&](float u, float v) {
        const float x = (u + 1.0f) * 0.5f, y = (1.0f - v) * 0.5f;
        // The weights add up to 1, so n stays within the range of the lattice values.
        const float n = 0.7f * coarse.At(x * static_cast<float>(cells), y * static_cast<float>(cells)) +
                        0.3f * fine.At(x * static_cast<float>(cells * 4), y * static_cast<float>(cells * 4));
        return glm::mix(a, b, n);
    });
}

Image Bricks(const TextureRecipe& r) {
    const glm::vec4 brick = ColorAt(r, 0, {0.55f, 0.3f, 0.22f, 1.0f}), mortar = ColorAt(r, 1, {0.7f, 0.68f, 0.64f, 1.0f});
    const glm::vec4 dark = ColorAt(r, 2, {0.1f, 0.12f, 0.16f, 1.0f}), lit = ColorAt(r, 3, {1.0f, 0.86f, 0.5f, 1.0f});
    const int rows = std::max(1, static_cast<int>(r.scale)), columns = std::max(1, r.columns);
    EffectRandom random(r.seed);
    std::vector<bool> windowLit(static_cast<std::size_t>(rows * columns));
    // Each window is decided once, ahead of the fill, so all its texels agree. A share of 0.5 is a
    // chance per window, not an exact count.
    for (std::size_t i = 0; i < windowLit.size(); ++i) windowLit[i] = random.Next01() < r.lit;
    // Four courses of brick per window row. The count is even, so the half-brick shift still
    // alternates where the texture repeats vertically.
    const float courses = static_cast<float>(rows) * 4.0f;
    return Fill(r, [&](float u, float v) {
        const float x = (u + 1.0f) * 0.5f, y = (1.0f - v) * 0.5f;
        const float cellX = x * static_cast<float>(columns), cellY = y * static_cast<float>(rows);
        const float inX = cellX - std::floor(cellX), inY = cellY - std::floor(cellY);
        // The window takes the middle half of its cell across and from 0.2 to 0.7 down it; the
        // rest is wall.
        if (inX > 0.25f && inX < 0.75f && inY > 0.2f && inY < 0.7f) {
            const auto index = static_cast<std::size_t>(static_cast<int>(cellY) * columns + static_cast<int>(cellX));
            // The min keeps the index inside the list should rounding push a coordinate onto the
            // far edge.
            return windowLit[std::min(index, windowLit.size() - 1)] ? lit : dark;
        }
        const float course = y * courses;
        const float offset = static_cast<int>(course) % 2 == 0 ? 0.0f : 0.5f;
        // A brick is two courses long, and every other course shifts by half a brick. With 8 rows
        // there are 32 courses and 16 bricks across, a whole number, so the joints meet when the
        // texture repeats.
        const float along = x * courses * 0.5f + offset;
        const bool joint = course - std::floor(course) < 0.12f || along - std::floor(along) < 0.06f;
        return joint ? mortar : brick;
    });
}

Image Word(const TextureRecipe& r) {
    const glm::vec4 ink = ColorAt(r, 0, glm::vec4(1.0f)), background = ColorAt(r, 1, glm::vec4(0.0f));
    Image image = Fill(r, [&](float, float) { return background; });
    Font& font = Font::Default();
    if (!font.available() || r.text.empty()) {
        if (!r.text.empty()) Log::Warn("texture word '{}': no font to draw it with, background only", r.text);
        return image;
    }
    const int pixelSize = std::max(4, r.height * 7 / 10);
    const Image glyphs = font.Rasterize(r.text, pixelSize, TextAlignment::Center);
    // Shrunk to fit the width when the word is long.
    const float fit = std::min(1.0f, static_cast<float>(r.width) * 0.9f / static_cast<float>(std::max(glyphs.width, 1)));
    const int w = static_cast<int>(static_cast<float>(glyphs.width) * fit), h = static_cast<int>(static_cast<float>(glyphs.height) * fit);
    const int left = (r.width - w) / 2, top = (r.height - h) / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Maps back to the nearest source texel; the min guards against rounding past the last
            // one. Only the glyph image's alpha byte is read, as coverage.
            const int gx = std::min(glyphs.width - 1, static_cast<int>(static_cast<float>(x) / fit));
            const int gy = std::min(glyphs.height - 1, static_cast<int>(static_cast<float>(y) / fit));
            const float coverage = glyphs.rgba[(static_cast<std::size_t>(gy) * static_cast<std::size_t>(glyphs.width) + static_cast<std::size_t>(gx)) * 4 + 3] / 255.0f;
            const int px = left + x, py = top + y;
            // Only the width was fitted, so a text image taller than the texture has a negative
            // top and its outer rows are cut off here.
            if (px < 0 || py < 0 || px >= r.width || py >= r.height) continue;
            Put(image, px, py, glm::mix(background, glm::vec4(glm::vec3(ink), 1.0f), coverage * ink.a));
        }
    return image;
}

}  // namespace

Image TextureSynth::Draw(const TextureRecipe& r) {
    const glm::vec4 first = ColorAt(r, 0, glm::vec4(1.0f));
    switch (r.kind) {
        case TextureRecipe::Kind::Gradient: {
            // A single colour serves as both ends, and an empty list gives plain white. Colours
            // between the first and the last are not used.
            const glm::vec4 last = r.colors.empty() ? first : r.colors.back();
            return Fill(r, [&](float, float v) { return glm::mix(last, first, (v + 1.0f) * 0.5f); });
        }
        case TextureRecipe::Kind::Noise: return Noise(r);
        case TextureRecipe::Kind::SoftDisc:
            return Fill(r, [&](float u, float v) { return Faded(first, SoftEdge(std::sqrt(u * u + v * v))); });
        case TextureRecipe::Kind::Streak:
            // Doubling |u| makes the streak end at u = 0.5, so it covers the middle half of the
            // width, while v fades over the full height.
            return Fill(r, [&](float u, float v) { return Faded(first, SoftEdge(std::abs(u) * 2.0f) * SoftEdge(std::abs(v))); });
        case TextureRecipe::Kind::Flake:
            return Fill(r, [&](float u, float v) {
                const float d = std::sqrt(u * u + v * v);
                const float a = std::atan2(v, u);
                const float arm = std::abs(std::sin(a * 3.0f)) * d;  // 0 along the six arms
                // The outer factor brings the arms to zero at the rim; the max joins them to a
                // round core with a radius of one third.
                return Faded(first, SoftEdge(d) * std::max(SoftEdge(arm * 6.0f), SoftEdge(d * 3.0f)));
            });
        case TextureRecipe::Kind::Spark:
            return Fill(r, [&](float u, float v) {
                const float d = std::sqrt(u * u + v * v);
                // Each ray fades out at 1/12 either side of its axis, and the factor in d ends it
                // at the rim.
                const float rays = std::max(SoftEdge(std::abs(u) * 12.0f), SoftEdge(std::abs(v) * 12.0f)) * SoftEdge(d);
                return Faded(first, std::max(SoftEdge(d * 3.0f), rays));
            });
        case TextureRecipe::Kind::Bricks: return Bricks(r);
        case TextureRecipe::Kind::Word: return Word(r);
    }
    return Blank(r);
}

}  // namespace engine
