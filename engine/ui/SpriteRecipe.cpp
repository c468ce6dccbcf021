/*
 * Parses a JSON sprite recipe and rasterises it into an RGBA image on the CPU. Parse reads the
 * fields in whatever order they come, then has CheckRanges judge them together before Draw gets to
 * see the recipe. Draw first prepares what the shape needs, a polygon or a glyph's ink, and then
 * asks one coverage function about each texel centre: polygons are sampled, round shapes use a
 * distance to their edge, glyphs look into the font's bitmap. Coverage goes to alpha alone,
 * shading to the colour channels. Coordinates are in texels, with y pointing down.
 */
#include "engine/ui/SpriteRecipe.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/JsonExcerpt.h"
#include "engine/data/LoadContext.h"
#include "engine/render/Font.h"
#include "engine/render/Utf8.h"

namespace engine {

namespace {

constexpr int kMaxSide = 1024;
constexpr int kSamples = 4;  // per texel side, for shapes with straight edges
constexpr int kMinGlyphSide = 8;

using Shape = SpriteRecipe::Shape;
const std::array<std::pair<const char*, Shape>, 10> kShapeNames{{{"RoundedBox", Shape::RoundedBox},
                                                                 {"Circle", Shape::Circle},
                                                                 {"Ring", Shape::Ring},
                                                                 {"Capsule", Shape::Capsule},
                                                                 {"Arrow", Shape::Arrow},
                                                                 {"Star", Shape::Star},
                                                                 {"Polygon", Shape::Polygon},
                                                                 {"Gradient", Shape::Gradient},
                                                                 {"Outline", Shape::Outline},
                                                                 {"Glyph", Shape::Glyph}}};

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Signed distance from a rounded box centred at `centre` (negative inside).
float RoundedBoxDistance(glm::vec2 p, glm::vec2 centre, glm::vec2 halfSize, float radius) {
    // q is measured from the inner box left after taking the radius off each side. Outside that
    // box the length gives the rounded corners; inside it the max term gives the depth. For a 64 x
    // 64 box of radius 16, p = (0.5, 32) gives q = (15.5, -16), so 15.5 + 0 - 16 = -0.5: half a
    // texel inside.
    const glm::vec2 q = glm::abs(p - centre) - halfSize + glm::vec2(radius);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Anti-aliased over about one texel.
float CoverageAt(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// Even-odd rule.
bool Inside(const std::vector<glm::vec2>& polygon, glm::vec2 p) {
    bool inside = false;
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const glm::vec2 a = polygon[i], b = polygon[j];
        // The y test also guards the division: an edge passes it only if a.y and b.y differ. It
        // counts one end of an edge and not the other, so a ray through a shared corner does not
        // cross twice there.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// Tests a 4 x 4 grid at offsets -0.375, -0.125, 0.125 and 0.375 from the centre on each axis, so
// there are 17 possible levels; 8 hits of 16 give 0.5.
float PolygonCoverage(const std::vector<glm::vec2>& polygon, glm::vec2 texelCentre) {
    int hits = 0;
    for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
            const glm::vec2 offset((static_cast<float>(sx) + 0.5f) / kSamples - 0.5f,
                                   (static_cast<float>(sy) + 0.5f) / kSamples - 0.5f);
            if (Inside(polygon, texelCentre + offset)) ++hits;
        }
    return static_cast<float>(hits) / (kSamples * kSamples);
}

// Corners around the square's middle, the first straight up (y down), at `radii` in turn.
std::vector<glm::vec2> Spokes(glm::vec2 half, int count, std::initializer_list<float> radii) {
    std::vector<glm::vec2> corners;
    // A star of 5 points has two radii and so 10 corners, 36 degrees apart: even ones at radius 1,
    // odd ones at innerRadius. Multiplying by `half` per axis stretches the figure when width and
    // height differ.
    const int steps = count * static_cast<int>(radii.size());
    for (int i = 0; i < steps; ++i) {
        const float r = *(radii.begin() + i % static_cast<int>(radii.size()));
        const float angle = 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(steps);
        corners.push_back(half + glm::vec2(std::sin(angle), -std::cos(angle)) * half * r);
    }
    return corners;
}

std::vector<glm::vec2> ArrowOutline(glm::vec2 size) {
    const std::array<glm::vec2, 7> unit{{{0.0f, 0.35f}, {0.55f, 0.35f}, {0.55f, 0.0f}, {1.0f, 0.5f},
                                         {0.55f, 1.0f}, {0.55f, 0.65f}, {0.0f, 0.65f}}};
    std::vector<glm::vec2> corners;
    for (const glm::vec2 c : unit) corners.push_back(c * size);
    return corners;
}

// The caller builds the message even when `ok` is true, so its text must be computable for good
// values too. ctx.Fail throws, so code after a failed Check does not run.
void Check(bool ok, LoadContext& ctx, const std::string& field, const std::string& what) {
    if (ok) return;
    LoadContext::SubField sub(ctx, field);
    ctx.Fail(what);
}

template <class T>
T Read(const nlohmann::json& value, LoadContext& ctx, const std::string& key) {
    // Whole-number fields refuse 4.0, since the parser stores it as a float; float fields accept 4
    // as well as 4.5.
    const bool ok = std::is_integral_v<T> ? value.is_number_integer() : value.is_number();
    Check(ok, ctx, key, std::string("expected ") + (std::is_integral_v<T> ? "a whole number" : "a number") +
                            ", got " + JsonExcerpt::Of(value));
    return value.get<T>();
}

Shape ReadShape(const nlohmann::json& value, LoadContext& ctx) {
    if (value.is_string())
        for (const auto& [name, shape] : kShapeNames)
            if (value == name) return shape;
    std::string known;
    for (const auto& entry : kShapeNames) known += (known.empty() ? "" : ", ") + std::string(entry.first);
    Check(false, ctx, "shape", "unknown shape " + JsonExcerpt::Of(value) + " (known: " + known + ")");
    return Shape::RoundedBox;
}

// T follows the targets, so "size" takes whole numbers and "shade" takes any number. A bad element
// is reported under its own key, such as size[1].
void ReadPair(const nlohmann::json& value, LoadContext& ctx, const std::string& key, auto& first, auto& second) {
    using T = std::remove_reference_t<decltype(first)>;
    Check(value.is_array() && value.size() == 2, ctx, key, "expected two numbers, got " + JsonExcerpt::Of(value));
    first = Read<T>(value[0], ctx, key + "[0]");
    second = Read<T>(value[1], ctx, key + "[1]");
}

char32_t ReadGlyph(const nlohmann::json& value, LoadContext& ctx) {
    Check(value.is_string(), ctx, "glyph", "expected one character as text, got " + JsonExcerpt::Of(value));
    const std::string& text = value.get_ref<const std::string&>();
    std::size_t at = 0;
    const char32_t c = text.empty() ? 0 : Utf8::Next(text, at);
    // `at` must have reached the end of the text: for "AB" it stops after the A, and the value is
    // refused.
    Check(!text.empty() && at == text.size() && c != Utf8::kReplacement, ctx, "glyph",
          "expected exactly one character, got " + JsonExcerpt::Of(value));
    return c;
}

// The glyph's ink: its cell at a size near the square's, trimmed to the covered texels.
struct Ink {
    Image cell;
    glm::ivec2 min{0}, max{-1};  // inclusive; empty when max < min
};

Ink GlyphInk(char32_t c, int side) {
    Ink ink;
    ink.cell = Font::Default().RasterizeGlyph(c, std::max(8, side));
    // Starts past the last texel while max starts at -1, so the first covered texel sets both; a
    // blank cell keeps max below min, which InkCoverage reads as no ink.
    ink.min = {ink.cell.width, ink.cell.height};
    for (int y = 0; y < ink.cell.height; ++y)
        for (int x = 0; x < ink.cell.width; ++x) {
            if (ink.cell.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(ink.cell.width) +
                               static_cast<std::size_t>(x)) * 4 + 3] == 0)
                continue;
            ink.min = glm::min(ink.min, glm::ivec2(x, y));
            ink.max = glm::max(ink.max, glm::ivec2(x, y));
        }
    return ink;
}

// The ink's coverage at a texel of a `size` square it is fitted into, one texel of margin around.
float InkCoverage(const Ink& ink, glm::vec2 size, glm::vec2 p) {
    if (ink.max.x < ink.min.x) return 0.0f;
    const glm::vec2 inkSize = glm::vec2(ink.max - ink.min + 1);
    // The smaller ratio keeps the glyph's proportions: ink of 31 x 40 on a 64 x 64 square gives
    // min(62 / 31, 62 / 40) = 1.55, so it is drawn 62 texels high and about 48 wide.
    const float scale = std::min((size.x - 2.0f) / inkSize.x, (size.y - 2.0f) / inkSize.y);
    const glm::vec2 source = (p - size * 0.5f) / scale + glm::vec2(ink.min) + inkSize * 0.5f;
    const glm::ivec2 texel(glm::floor(source));
    if (texel.x < ink.min.x || texel.y < ink.min.y || texel.x > ink.max.x || texel.y > ink.max.y) return 0.0f;
    const std::size_t at =
        (static_cast<std::size_t>(texel.y) * static_cast<std::size_t>(ink.cell.width) + static_cast<std::size_t>(texel.x)) * 4 + 3;
    return static_cast<float>(ink.cell.rgba[at]) / 255.0f;
}

// Runs once the whole recipe is read, since some limits depend on other fields: border, radius and
// thickness on the size, others on the shape. A 64 x 32 recipe takes a border of up to 16.
void CheckRanges(const SpriteRecipe& r, LoadContext& ctx) {
    const std::string sides = "1 to " + std::to_string(kMaxSide);
    Check(r.width >= 1 && r.width <= kMaxSide && r.height >= 1 && r.height <= kMaxSide, ctx, "size",
          "each side must be " + sides + " texels");
    const int shortSide = std::min(r.width, r.height);
    Check(r.border >= 0 && 2 * r.border <= shortSide, ctx, "border", "must be 0 to half the shorter side");
    Check(r.radius >= 0.0f && 2.0f * r.radius <= static_cast<float>(shortSide), ctx, "radius",
          "must be 0 to half the shorter side");
    // Only the shapes that draw with a field judge it: a gradient's side may be thinner than the default thickness.
    if (r.shape == Shape::Ring || r.shape == Shape::Outline)
        Check(r.thickness > 0.0f && 2.0f * r.thickness <= static_cast<float>(shortSide), ctx, "thickness",
              "must be above 0 and at most half the shorter side");
    if (r.shape == Shape::Star || r.shape == Shape::Polygon)
        Check(r.points >= 3 && r.points <= 64, ctx, "points", "must be 3 to 64");
    if (r.shape == Shape::Star)
        Check(r.innerRadius > 0.0f && r.innerRadius < 1.0f, ctx, "innerRadius", "must lie between 0 and 1");
    if (r.shape == Shape::Glyph) {
        Check(r.glyph != 0, ctx, "glyph", "a Glyph recipe needs the character to draw");
        // The ink is fitted inside a texel of margin: a smaller square leaves it no room.
        Check(std::min(r.width, r.height) >= kMinGlyphSide, ctx, "size",
              "a glyph needs at least " + std::to_string(kMinGlyphSide) + " texels a side");
        Font& font = Font::Default();
        // Without a font the character cannot be judged, so it passes here and Draw warns instead.
        Check(!font.available() || font.Glyph(r.glyph, 32).provided, ctx, "glyph",
              "the font has no glyph for U+" + fmt::format("{:04X}", static_cast<std::uint32_t>(r.glyph)));
    }
    Check(r.topShade >= 0.0f && r.topShade <= 1.0f && r.bottomShade >= 0.0f && r.bottomShade <= 1.0f, ctx, "shade",
          "must lie in 0..1");
}

}  // namespace

SpriteRecipe SpriteRecipe::Parse(const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("expected a sprite recipe object, got " + JsonExcerpt::Of(j));
    Check(j.contains("name") && j["name"].is_string() && !j["name"].get_ref<const std::string&>().empty(), ctx,
          "name", "a recipe needs a name");
    Check(j.contains("shape"), ctx, "shape", "a recipe needs a shape");
    SpriteRecipe r;
    // nlohmann::json walks its keys in sorted order, so "border" arrives before "size"; the
    // readers check type and form, and leave the limits to CheckRanges.
    for (const auto& [key, value] : j.items()) {
        if (key == "name") r.name = value.get<std::string>();
        else if (key == "shape") r.shape = ReadShape(value, ctx);
        else if (key == "size") ReadPair(value, ctx, key, r.width, r.height);
        else if (key == "border") r.border = Read<int>(value, ctx, key);
        else if (key == "radius") r.radius = Read<float>(value, ctx, key);
        else if (key == "thickness") r.thickness = Read<float>(value, ctx, key);
        else if (key == "points") r.points = Read<int>(value, ctx, key);
        else if (key == "innerRadius") r.innerRadius = Read<float>(value, ctx, key);
        else if (key == "shade") ReadPair(value, ctx, key, r.topShade, r.bottomShade);
        else if (key == "glyph") r.glyph = ReadGlyph(value, ctx);
        else Check(false, ctx, key, "unknown recipe field");
    }
    CheckRanges(r, ctx);
    return r;
}

std::unique_ptr<SpriteTexture> SpriteRecipe::Draw(const std::string& atlas) const {
    const glm::vec2 size(static_cast<float>(width), static_cast<float>(height));
    const glm::vec2 half = size * 0.5f;
    const float shortHalf = std::min(half.x, half.y);
    std::vector<glm::vec2> polygon;
    if (shape == Shape::Arrow) polygon = ArrowOutline(size);
    if (shape == Shape::Star) polygon = Spokes(half, points, {1.0f, innerRadius});
    if (shape == Shape::Polygon) polygon = Spokes(half, points, {1.0f});
    Ink ink;
    if (shape == Shape::Glyph) {
        if (Font::Default().available())
            ink = GlyphInk(glyph, std::max(width, height));
        else
            Log::Warn("sprite '{}': no font to draw its glyph with; it draws nothing", name);
    }
    const std::function<float(glm::vec2)> coverage = [&](glm::vec2 p) -> float {
        switch (shape) {
            case Shape::RoundedBox: return CoverageAt(RoundedBoxDistance(p, half, half, radius));
            // Dividing by `half` maps the ellipse to a circle of radius 1; multiplying by
            // shortHalf turns that back into texels, true to scale along the shorter side. On a
            // 128 x 64 sprite the soft edge is therefore two texels wide at the left and right
            // ends.
            case Shape::Circle: return CoverageAt(glm::length((p - half) / half) * shortHalf - shortHalf);
            case Shape::Ring: {
                const float d = glm::length((p - half) / half) * shortHalf;
                // The lower of two coverages, the outer disc's and that of everything outside the
                // hole: with shortHalf 32 and thickness 4, d = 30 gives 1, d = 28 or 32 gives 0.5,
                // and d = 20 gives 0.
                return std::min(CoverageAt(d - shortHalf), CoverageAt(shortHalf - thickness - d));
            }
            case Shape::Capsule: return CoverageAt(RoundedBoxDistance(p, half, half, shortHalf));
            case Shape::Gradient: return 1.0f;
            case Shape::Glyph: return InkCoverage(ink, size, p);
            case Shape::Outline: {
                const float d = RoundedBoxDistance(p, half, half, radius);
                return std::min(CoverageAt(d), CoverageAt(-thickness - d));
            }
            // Arrow, Star and Polygon land here, and so would a shape added without a case: its
            // empty polygon covers nothing.
            default: return PolygonCoverage(polygon, p);
        }
    };
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    std::size_t i = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const glm::vec2 centre(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            // Taken at texel centres, so it stops just short of both shades: the 32 texel high
            // "bar", shaded 1 to 0.78, runs from 254 in its first row to 200 in its last.
            const std::uint8_t level = ToByte(topShade + (bottomShade - topShade) * centre.y / size.y);
            // The colour is written outside the shape too, so filtering across its edge does not
            // blend in black from empty texels.
            image.rgba[i++] = level;
            image.rgba[i++] = level;
            image.rgba[i++] = level;
            image.rgba[i++] = ToByte(coverage(centre));
        }
    return std::make_unique<SpriteTexture>(name, atlas, std::move(image), border);
}

}  // namespace engine
