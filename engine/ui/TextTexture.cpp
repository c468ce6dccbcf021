/*
 * Measures text as soon as a request changes it, but puts off rasterizing until image() finds that
 * the drawn version lags behind.
 */
#include "engine/ui/TextTexture.h"

#include "engine/render/Font.h"

namespace engine {

glm::ivec2 TextTexture::Request(const std::string& text, int pixelSize, TextAlignment alignment) {
    // Version 0 means nothing was requested yet, so even a first request equal to the initial
    // fields is measured.
    if (version_ == 0 || text != text_ || pixelSize != pixelSize_ || alignment != alignment_) {
        text_ = text;
        pixelSize_ = pixelSize;
        alignment_ = alignment;
        size_ = Font::Default().Measure(text_, pixelSize_);
        ++version_;
    }
    return size_;
}

const Image& TextTexture::image() const {
    if (drawnVersion_ != version_) {
        image_ = Font::Default().Rasterize(text_, pixelSize_, alignment_);
        drawnVersion_ = version_;
    }
    return image_;
}

}  // namespace engine
