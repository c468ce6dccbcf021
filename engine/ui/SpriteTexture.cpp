/*
 * Keeps a sprite's pixels and finds their atlas region on demand.
 */
#include "engine/ui/SpriteTexture.h"

#include <utility>

#include "engine/render/TextureAtlas.h"

namespace engine {

SpriteTexture::SpriteTexture(std::string name, std::string atlas, Image image, int border)
    : name_(std::move(name)), atlas_(std::move(atlas)), image_(std::move(image)), border_(border) {}

const TextureRegion& SpriteTexture::region() const {
    if (!placed_) {
        region_ = TextureAtlas::Shared().Place(image_);
        // Set after Place returns, so a call that throws is tried again.
        placed_ = true;
    }
    return region_;
}

}  // namespace engine
