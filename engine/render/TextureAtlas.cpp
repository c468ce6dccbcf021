/*
 * Packs pictures and font glyphs into one square texture. Place and FindGlyph reserve room on
 * shelves, queue the drawing and raise version_, but touch no texels; image() later draws whatever
 * is queued. Glyph entries are cached by character and size, measured first and placed when
 * FindGlyph asks for them, and both they and the line metrics are dropped when the font generation
 * changes.
 */
#include "engine/render/TextureAtlas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Font.h"

namespace engine {

namespace {

// A shelf takes items up to this much shorter than itself, so a tall sprite's row is not
// filled with small glyphs that would leave most of it empty.
constexpr float kShelfSlack = 1.5f;

// 0.6 of the size, rounded: 48 pixels gives 29. The floor of 2 keeps the mark from vanishing at
// tiny sizes.
int MissingAdvance(int pixelSize) { return std::max(2, static_cast<int>(std::lround(static_cast<float>(pixelSize) * 0.6f))); }

bool IsBlank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u00A0'; }

// The character sits above the low 16 bits, which hold the size: 'A' (0x41) at 48 pixels is
// 0x410030. EntryFor clamps sizes to 0xFFFF so that two of them cannot share a key.
std::uint64_t GlyphKey(char32_t c, int pixelSize) {
    return (static_cast<std::uint64_t>(c) << 16) | static_cast<std::uint64_t>(pixelSize & 0xFFFF);
}

std::size_t TexelIndex(int width, int x, int y) {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
}

// `image` with `by` more texels on each side, copies of its nearest edge texels.
Image Extruded(const Image& image, int by) {
    Image out;
    out.width = image.width + 2 * by;
    out.height = image.height + 2 * by;
    out.rgba.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // Clamping repeats the edges: a 4-wide image extruded by 2 reads columns 0 0 0 1 2 3 3
            // 3.
            const int sx = std::clamp(x - by, 0, image.width - 1), sy = std::clamp(y - by, 0, image.height - 1);
            std::copy_n(image.rgba.begin() + static_cast<std::ptrdiff_t>(TexelIndex(image.width, sx, sy)), 4,
                        out.rgba.begin() + static_cast<std::ptrdiff_t>(TexelIndex(out.width, x, y)));
        }
    return out;
}

// The missing-glyph mark: an open box across the middle of the cell.
void DrawMissingMark(Image& atlas, glm::ivec2 at, glm::ivec2 size) {
    // In a cell of 29 by 60 the stroke is 3 and the box spans x from 3 up to 26 and y from 12 up
    // to 48, upper ends excluded.
    const int stroke = std::max(1, size.y / 16);
    const int x0 = std::max(1, size.x / 8), x1 = size.x - x0;
    const int y0 = size.y / 5, y1 = size.y - size.y / 5;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const bool edge = x < x0 + stroke || x >= x1 - stroke || y < y0 + stroke || y >= y1 - stroke;
            // Writes alpha alone, since image() has already made the colour white.
            if (edge) atlas.rgba[TexelIndex(atlas.width, at.x + x, at.y + y) + 3] = 255;
        }
}

}  // namespace

TextureAtlas& TextureAtlas::Shared() {
    static TextureAtlas atlas;
    return atlas;
}

// Takes the first shelf that suits, else opens a new one below the last. A shelf 60 high accepts
// heights from 40 to 60. On failure `at` is left untouched.
bool TextureAtlas::Reserve(glm::ivec2 size, glm::ivec2& at) {
    if (size.x > kSize || size.y > kSize) return false;
    for (Shelf& shelf : shelves_)
        if (size.y <= shelf.height && static_cast<float>(shelf.height) <= static_cast<float>(size.y) * kShelfSlack &&
            shelf.x + size.x <= kSize) {
            at = {shelf.x, shelf.y};
            shelf.x += size.x;
            return true;
        }
    const int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
    if (top + size.y > kSize) return false;
    // The new shelf's fill position starts at size.x because this item already holds its left end.
    shelves_.push_back({top, size.y, size.x});
    at = {0, top};
    return true;
}

TextureRegion TextureAtlas::RegionAt(glm::ivec2 at, glm::ivec2 size) const {
    // `at` is the corner of the padded cell, so the region starts kPadding further in and leaves
    // the border out.
    const glm::vec2 min(at + glm::ivec2(kPadding));
    return {this, min / static_cast<float>(kSize), (min + glm::vec2(size)) / static_cast<float>(kSize)};
}

TextureRegion TextureAtlas::Place(const Image& image) {
    if (image.empty()) return {};
    const glm::ivec2 size(image.width, image.height);
    glm::ivec2 at;
    // Room is asked for with padding on both sides, matching the size Extruded produces.
    if (!Reserve(size + 2 * kPadding, at)) {
        if (!fullLogged_) Log::Error("TextureAtlas: no room left for a {}x{} picture; it draws nothing", size.x, size.y);
        fullLogged_ = true;
        return {};
    }
    pending_.push_back({at, Extruded(image, kPadding), size});
    ++version_;
    return RegionAt(at, size);
}

void TextureAtlas::FollowFont() {
    if (fontGeneration_ == Font::generation()) return;
    fontGeneration_ = Font::generation();
    // Entries are measured and placed afresh for the new font; the shelf room the old glyphs took
    // stays taken.
    glyphs_.clear();
    lines_.clear();
}

const TextureAtlas::LineMetrics& TextureAtlas::Lines(int pixelSize) {
    FollowFont();
    auto it = lines_.find(pixelSize);
    if (it == lines_.end()) {
        Font& font = Font::Default();
        it = lines_.emplace(pixelSize, LineMetrics{static_cast<float>(font.LineSkip(pixelSize)),
                                                   static_cast<float>(font.LineHeight(pixelSize))}).first;
    }
    return it->second;
}

float TextureAtlas::LineSkip(int pixelSize) { return Lines(std::max(1, pixelSize)).skip; }
float TextureAtlas::LineHeight(int pixelSize) { return Lines(std::max(1, pixelSize)).height; }

TextureAtlas::Entry TextureAtlas::Measure(char32_t c, int pixelSize) {
    Font::GlyphMetrics metrics = Font::Default().Glyph(c, pixelSize);
    Entry entry;
    entry.missing = !metrics.provided;
    if (entry.missing) {
        // Warns once per character, whatever sizes it is asked for at.
        if (missingLogged_.insert(c).second)
            Log::Warn("Font: no glyph for U+{:04X}; it shows the missing-glyph mark", static_cast<std::uint32_t>(c));
        metrics.advance = MissingAdvance(pixelSize);
        metrics.left = 0;
        metrics.width = metrics.advance;
    }
    entry.glyph.advance = static_cast<float>(metrics.advance);
    entry.glyph.left = static_cast<float>(metrics.left);
    // The cell is as tall as the whole line, not the glyph's ink, so every quad in a line shares
    // its top and bottom; TextMesh::Layout builds its quads on that.
    entry.glyph.size = {static_cast<float>(metrics.width), LineHeight(pixelSize)};
    return entry;
}

void TextureAtlas::PlaceGlyph(char32_t c, int pixelSize, Entry& entry) {
    // Set before anything can fail, so a blank or a glyph without room is not tried again on every
    // FindGlyph.
    entry.placed = true;
    const glm::ivec2 cell(entry.glyph.size);
    if (IsBlank(c) || cell.x <= 0 || cell.y <= 0) return;
    glm::ivec2 at;
    if (!Reserve(cell + 2 * kPadding, at)) {
        if (!fullLogged_) Log::Error("TextureAtlas: no room left for glyphs at {} px; they draw nothing", pixelSize);
        fullLogged_ = true;
        return;
    }
    // The empty image marks this entry as a glyph, which DrawPending rasterizes when the pixels
    // are wanted.
    pending_.push_back({at, {}, cell, c, pixelSize, entry.missing});
    ++version_;
    ++glyphsPlaced_;
    entry.glyph.region = RegionAt(at, cell);
}

TextureAtlas::Entry& TextureAtlas::EntryFor(char32_t c, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 0xFFFF);
    // Must come before the lookup, or an entry measured with the previous font could be returned.
    FollowFont();
    const std::uint64_t key = GlyphKey(c, pixelSize);
    if (const auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    return glyphs_.emplace(key, Measure(c, pixelSize)).first->second;
}

const TextureAtlas::Glyph& TextureAtlas::MeasureGlyph(char32_t c, int pixelSize) { return EntryFor(c, pixelSize).glyph; }

const TextureAtlas::Glyph& TextureAtlas::FindGlyph(char32_t c, int pixelSize) {
    Entry& entry = EntryFor(c, pixelSize);
    // Uses the same clamp as EntryFor, so the glyph is drawn at the size it was measured and
    // cached for.
    if (!entry.placed) PlaceGlyph(c, std::clamp(pixelSize, 1, 0xFFFF), entry);
    return entry.glyph;
}

void TextureAtlas::DrawPending(const Pending& p) const {
    // A picture already carries its extruded border, so its rows go to p.at itself; glyphs start
    // kPadding further in.
    if (!p.pixels.empty()) {
        for (int y = 0; y < p.pixels.height; ++y)
            std::copy_n(p.pixels.rgba.begin() + static_cast<std::ptrdiff_t>(TexelIndex(p.pixels.width, 0, y)),
                        static_cast<std::size_t>(p.pixels.width) * 4,
                        image_.rgba.begin() + static_cast<std::ptrdiff_t>(TexelIndex(kSize, p.at.x, p.at.y + y)));
        return;
    }
    ++glyphsRasterized_;
    const glm::ivec2 origin = p.at + glm::ivec2(kPadding);
    if (p.missingMark) return DrawMissingMark(image_, origin, p.cell);
    const Image glyph = Font::Default().RasterizeGlyph(p.character, p.pixelSize);
    // Clipped to the reserved cell, so a bitmap larger than its metrics cannot spill into a
    // neighbour.
    for (int y = 0; y < std::min(glyph.height, p.cell.y); ++y)
        for (int x = 0; x < std::min(glyph.width, p.cell.x); ++x)
            image_.rgba[TexelIndex(kSize, origin.x + x, origin.y + y) + 3] = glyph.rgba[TexelIndex(glyph.width, x, y) + 3];
}

const Image& TextureAtlas::image() const {
    if (image_.empty()) {
        image_.width = image_.height = kSize;
        // Starts as white with zero alpha, so glyphs and missing marks need to write only their
        // alpha.
        image_.rgba.assign(static_cast<std::size_t>(kSize) * kSize * 4, 255);
        for (std::size_t i = 3; i < image_.rgba.size(); i += 4) image_.rgba[i] = 0;
    }
    for (const Pending& p : pending_) DrawPending(p);
    // Each queued item is drawn once; with nothing new placed, the next call returns the image as
    // it stands.
    pending_.clear();
    return image_;
}

}  // namespace engine
