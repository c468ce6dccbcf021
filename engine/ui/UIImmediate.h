#pragma once

#include <glm/glm.hpp>
#include <string_view>

#include "engine/render/TextAlignment.h"

namespace engine {

// Immediate-mode drawing for a behaviour's OnGUI hook: what is asked for during a frame is
// drawn at that frame's end over everything else (every camera and every UI root), in the
// order asked, and forgotten by the next frame. Rectangles are in screen pixels from the
// top-left corner, y down; text is UTF-8 from the shared atlas at `fontSize` pixels, its
// lines from the rectangle's top, each placed across by `alignment`, cut at the rectangle.
class UIImmediate {
public:
    static void Label(const glm::vec4& rect, std::string_view text, int fontSize, const glm::vec4& color,
                      TextAlignment alignment = TextAlignment::Left);
};

}  // namespace engine
