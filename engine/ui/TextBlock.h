#pragma once

#include <glm/glm.hpp>
#include <string_view>

#include "engine/render/TextAlignment.h"
#include "engine/ui/UIRect.h"

namespace engine {

class UIQuadWriter;

// Lines of UTF-8 text set from the shared TextureAtlas's glyphs: measured at a pixel size
// and drawn as one quad per glyph. What UILabel and UIImmediate share.
class TextBlock {
public:
    // The widest line by the lines' height, in pixels ('\n' breaks lines; no kerning).
    static glm::vec2 Measure(std::string_view text, int pixelSize);
    // Draws `text` with glyphs of `pixelSize` into `block` (its top-left is the first line's
    // start), `unit` writer units to an atlas pixel, each line placed across the block by
    // `alignment`. With `cut`, glyphs are cut at that rectangle. `snap` moves each quad onto
    // whole pixels (crisp text at one texel per pixel).
    static void Draw(UIQuadWriter& writer, std::string_view text, int pixelSize, const UIRect& block, float unit,
                     TextAlignment alignment, const UIRect* cut, const glm::vec4& color, bool snap);
};

}  // namespace engine
