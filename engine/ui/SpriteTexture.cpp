#include "engine/ui/SpriteTexture.h"

#include <utility>

namespace engine {

SpriteTexture::SpriteTexture(std::string name, std::string atlas, Image image, int border)
    : name_(std::move(name)), atlas_(std::move(atlas)), image_(std::move(image)), border_(border) {}

}  // namespace engine
