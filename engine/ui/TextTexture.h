#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/render/OverlayTexture.h"
#include "engine/render/TextAlignment.h"

namespace engine {

// A label's text as a picture, drawn with the default Font when a back end first asks
// for it after the text, the pixel size or the alignment changed. Colour is left to the
// tint, so a new colour draws nothing again.
class TextTexture final : public OverlayTexture {
public:
    // Asks for `text` at `pixelSize`; returns the picture's size in pixels.
    glm::ivec2 Request(const std::string& text, int pixelSize, TextAlignment alignment);

    glm::ivec2 size() const { return size_; }
    std::uint64_t version() const override { return version_; }
    const Image& image() const override;

private:
    std::string text_;
    int pixelSize_ = 0;
    TextAlignment alignment_ = TextAlignment::Center;
    glm::ivec2 size_{0};
    std::uint64_t version_ = 0;
    mutable Image image_;
    mutable std::uint64_t drawnVersion_ = 0;
};

}  // namespace engine
